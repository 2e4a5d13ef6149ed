#pragma once
// Interface strings of the client-synchronization library (KWCLNTUS).
// Unit word of the client's yes/no question countdown.
#define IDS_CLIENT_QUESTION_UNIT 7
// Status line of the folder walk.
#define IDS_CLIENT_STATUS_FOLDERS 1353
// Status line of the user-database step.
#define IDS_CLIENT_STATUS_USER_DB 1354
// The user preference record belongs to another GroupWise user.
#define IDS_CLIENT_USER_MISMATCH 1358
// The handheld client's database version is not supported.
#define IDS_CLIENT_BAD_DB_VERSION 1359
// The GroupWise session could not be started.
#define IDS_CLIENT_NO_GROUPWISE 1374
// Notice appended to a message text cut to its size limit.
#define IDS_CLIENT_TEXT_CUT 1407
// No folders chosen: synchronize the whole folder list?
#define IDS_CLIENT_LARGE_FOLDER_LIST 1486
// A database of the handheld client is missing.
#define IDS_CLIENT_NO_DATABASE 1488
// Status line of the login.
#define IDS_CLIENT_STATUS_LOGIN 3037
