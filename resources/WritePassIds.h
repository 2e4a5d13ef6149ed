#pragma once
// Interface strings of the handheld write passes.
#define IDS_WRITE_PUTTING 3130
#define IDS_WRITE_RESOLVING 3151
// Shared with the GroupWise update pass, whose table holds its text.
#define IDS_WRITE_UPDATING 3051
