#pragma once
// Interface strings of the conduit core (interface-language library).
#define IDS_CLIENT_EXPORT_MISSING 1377
#define IDS_DELETE_DB_QUESTION 1480
#define IDS_PRODUCT_NAME 3000
#define IDS_LOG_FOLDER_ADDRESS 3022
#define IDS_LOG_FOLDER_OTHER 3024
#define IDS_OS_TOO_OLD 3050
#define IDS_CONFIGURATION_READ 3111
