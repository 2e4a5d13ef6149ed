#pragma once
// Strings of each deliverable's own string table.
#define IDS_APP_NAME 57344
