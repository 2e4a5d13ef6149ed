/*
 * Gives the Folders and Search pages of the options sheet the numbers of their templates, images,
 * texts and controls. The page code and the dialog templates meet only through these numbers, so
 * both sides have to change together. Control numbers need to be unique within one dialog alone,
 * which is why 1165 is the status label on both pages. The texts shown when a filter or the client
 * list overrides a page come from the included header.
 */
#pragma once
// Resources of the options sheet's Folders and Search pages (interface-language library).

// The texts shared by the pages whose choices a filter or the client list overrides.
#include "OptionsMapFilterItemsIds.h"

// Folders page (template 6004)
#define IDS_FOLDERS_ITEM_READ_FAILED   1225
// The client library's large-list question has the same number, 1486, in its own header.
#define IDS_FOLDERS_LARGE_LIST         1486
#define IDS_FOLDERS_APPLY              3069
#define IDB_FOLDERS_IMAGES_OLD         10007
#define IDB_FOLDERS_IMAGES             14093
#define IDD_OPT_FOLDERS                6004
#define IDC_FOLDERS_TREE               103
#define IDC_FOLDERS_REMOVE             1159
// Has to stay 1165, the label number the shared override texts are meant for.
#define IDC_FOLDERS_STATUS             1165
#define IDC_FOLDERS_LABEL              1181
#define IDC_FOLDERS_REFRESH            1247
#define IDC_FOLDERS_OPTION             1292
#define IDC_FOLDERS_SELECT_ALL         4003
#define IDC_FOLDERS_CLEAR_ALL          4006

// Search page (template 7703)
#define IDS_SEARCH_ALL_CATEGORIES      1463
#define IDS_SEARCH_SOME_CATEGORIES     1464
#define IDS_SEARCH_NEVER_CONNECTED     3066
#define IDS_SEARCH_APPLY               3068
#define IDB_SEARCH_CALENDAR            167
#define IDB_SEARCH_CATEGORIES          12014
// 7703 is also the prompt control of the folder-browse dialog; templates and controls are looked
// up separately, so the two do not clash.
#define IDD_OPT_SEARCH                 7703
// The four retrieve choices run 1166, 1167, 1023, 1024, so code cannot step from one to the next
// by adding one.
#define IDC_SEARCH_RETRIEVE_NONE       1166
#define IDC_SEARCH_RETRIEVE_LAST_SYNC  1167
#define IDC_SEARCH_RETRIEVE_TODAY      1023
#define IDC_SEARCH_RETRIEVE_DATES      1024
#define IDC_SEARCH_START_DATE          1057
#define IDC_SEARCH_START_CALENDAR      1090
#define IDC_SEARCH_END_LABEL           1105
#define IDC_SEARCH_END_DATE            1092
#define IDC_SEARCH_END_CALENDAR        1094
#define IDC_SEARCH_AFTER               1104
#define IDC_SEARCH_AFTER_UNIT          1040
#define IDC_SEARCH_AFTER_SPIN          1065
#define IDC_SEARCH_AFTER_DAYS          1070
#define IDC_SEARCH_AFTER_WEEKS         1074
#define IDC_SEARCH_AFTER_MONTHS        1084
#define IDC_SEARCH_AFTER_YEARS         1088
#define IDC_SEARCH_BEFORE              1101
#define IDC_SEARCH_BEFORE_UNIT         1036
#define IDC_SEARCH_BEFORE_SPIN         1043
#define IDC_SEARCH_BEFORE_DAYS         1045
#define IDC_SEARCH_BEFORE_WEEKS        1049
#define IDC_SEARCH_BEFORE_MONTHS       1054
#define IDC_SEARCH_BEFORE_YEARS        1061
#define IDC_SEARCH_CATEGORIES          3037
#define IDC_SEARCH_CATEGORY_TEXT       1195
#define IDC_SEARCH_LAST_CONNECTION     1163
#define IDC_SEARCH_LAST_LABEL          1179
#define IDC_SEARCH_STATUS              1165
#define IDC_SEARCH_REMOVE_OLD          4011
#define IDC_SEARCH_REMOVE_VALUE        1041
#define IDC_SEARCH_REMOVE_SPIN         1066
#define IDC_SEARCH_REMOVE_DAYS         1071
#define IDC_SEARCH_REMOVE_WEEKS        1075
#define IDC_SEARCH_REMOVE_MONTHS       1085
#define IDC_SEARCH_REMOVE_YEARS        1089
// The calendar popups: window ids and the commands they send when they close.
#define IDC_SEARCH_START_POPUP         1010
// Window 1010 reports through command 2029 and window 1011 through 2030, which lets the page tell
// the two calendars apart.
#define IDC_SEARCH_END_POPUP           1011
#define IDC_SEARCH_START_PICKED        2029
#define IDC_SEARCH_END_PICKED          2030
