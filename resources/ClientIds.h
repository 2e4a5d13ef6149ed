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
// Status line of reading "KWMsgDB".
#define IDS_CLIENT_STATUS_READ_MESSAGES 1355
// Status line of the record sort, writing.
#define IDS_CLIENT_STATUS_SORT_WRITE 1361
// Status line of the old-message removal.
#define IDS_CLIENT_STATUS_REMOVE_OLD 3044
// Status line of the record sort, reading.
#define IDS_CLIENT_STATUS_SORT_READ 3045
// Title of the timed notice.
#define IDS_CLIENT_NOTICE_TITLE 1487
// Timed notice dialog and its controls.
#define IDD_CLIENT_TIMED_NOTICE 12058
#define IDC_NOTICE_TEXT 1160
#define IDC_NOTICE_ICON 1161
// Status lines of the query run.
#define IDS_CLIENT_STATUS_QUERY 1356
#define IDS_CLIENT_ITEMS_FOUND 1357
#define IDS_CLIENT_STATUS_ITEMS 3041
#define IDS_CLIENT_STATUS_QUERY_AGAIN 3042
// The size question of the query run.
#define IDS_CLIENT_SIZE_QUESTION 1467
#define IDS_CLIENT_SIZE_FOUND 3088
#define IDS_CLIENT_SIZE_LIMIT 3089
// Status line of the handheld changes.
#define IDS_CLIENT_STATUS_PDA_RECORDS 3043
