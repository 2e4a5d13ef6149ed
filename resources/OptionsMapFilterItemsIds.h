/*
 * Numbers the Field Mapping, Filter and Items pages of the options sheet, with the two override
 * texts they share with the Folders and Search pages. The header for those two pages includes this
 * one to get the shared texts, so a renamed constant here reaches their code too. Each page finds
 * its controls by the numbers under its template, and the same number may stand for something else
 * on another page.
 */
#pragma once
// Resources of the Field Mapping, Filter and Items pages of the options sheet
// (interface-language library).

// Texts that several pages show in their label 1165.
#define IDS_OPT_CLIENT_LIST_IN_USE   3072
#define IDS_OPT_FILTER_IN_USE        3073

// Field Mapping page (template 6012). The column titles are strings 3101 and 3102, the
// field that brings the notice is string 3118 ("Organization"), defined with the conflict
// lists' strings.
#define IDS_FMAP_NOTICE              1482
#define IDS_FMAP_NOTICE_FIELD        3118
#define IDD_OPT_FIELD_MAPPING        6012
#define IDC_FMAP_EDIT                200
#define IDC_FMAP_LIST                203
#define IDC_FMAP_UNDO                1121
#define IDC_FMAP_DEFAULTS            1125
#define IDC_FMAP_CLEAR_ALL           1221
#define IDC_FMAP_CLEAR               4011
#define IDC_FMAP_LABEL               1300

// Filter page (template 6006)
#define IDS_FILTER_NONE              3003
#define IDS_FILTER_STATUS            3070
#define IDS_FILTER_HINT              3071
#define IDD_OPT_FILTER               6006
#define IDC_FILTER_DIALOG            1145
#define IDC_FILTER_STATUS            1165
// 1167 is the last-synchronization choice on the Search page, and 1169 and 1171 also recur on
// other pages, so these numbers mean the hint and labels only inside template 6006.
#define IDC_FILTER_HINT              1167
#define IDC_FILTER_LABEL             1169
#define IDC_FILTER_TEXT_LABEL        1171
#define IDC_FILTER_REFRESH           1247
#define IDC_FILTER_TEXT              2073
#define IDC_FILTER_LIST              2075

// Items page (template 1162)
#define IDS_ITEMS_ALL                3060
#define IDS_ITEMS_NONE               3061
#define IDS_ITEMS_ACCEPTED           3062
#define IDS_ITEMS_NOT_ACCEPTED       3063
#define IDS_ITEMS_COMPLETED          3064
#define IDS_ITEMS_NOT_COMPLETED      3065
#define IDS_ITEMS_STATUS             3067
#define IDD_OPT_ITEMS                1162
// Opened and unopened boxes follow no pattern across the kinds: mail has 43 and 46, appointments
// 49 and 51, tasks 52 and 20, notes 22 and 23. Name the constant instead of computing it.
#define IDC_ITEMS_TASK_UNOPENED      20
#define IDC_ITEMS_NOTE_OPENED        22
#define IDC_ITEMS_NOTE_UNOPENED      23
#define IDC_ITEMS_INCOMING           41
#define IDC_ITEMS_MAIL_OPENED        43
#define IDC_ITEMS_OUTGOING           44
#define IDC_ITEMS_MAIL_UNOPENED      46
#define IDC_ITEMS_POSTED             47
#define IDC_ITEMS_DRAFT              48
#define IDC_ITEMS_APPT_OPENED        49
#define IDC_ITEMS_APPT_UNOPENED      51
#define IDC_ITEMS_TASK_OPENED        52
#define IDC_ITEMS_MAIL_KIND          1069
#define IDC_ITEMS_APPT_KIND          1073
// The task kind box is 1077, between the private choices 1076, 1078 and 1079. A range call from
// 1076 to 1079 would change that box too.
#define IDC_ITEMS_PRIVATE_ONLY       1076
#define IDC_ITEMS_PRIVATE_ALSO       1078
#define IDC_ITEMS_PRIVATE_NONE       1079
#define IDC_ITEMS_TASK_KIND          1077
#define IDC_ITEMS_NOTE_KIND          1080
#define IDC_ITEMS_USE_CLIENT_LIST    1115
#define IDC_ITEMS_CREATE_ALARMS      1116
#define IDC_ITEMS_HH_TASK_WINS       1117
#define IDC_ITEMS_CLIENT_LIST_LABEL  1118
#define IDC_ITEMS_CLIENT_LIST_ONLY   1120
#define IDC_ITEMS_CLIENT_LIST_ADDED  1121
#define IDC_ITEMS_STATUS             1165
#define IDC_ITEMS_BOXES_GROUP        1173
#define IDC_ITEMS_PRIVATE_GROUP      1174
#define IDC_ITEMS_KINDS_GROUP        1175
#define IDC_ITEMS_MAIL_LABEL         1183
#define IDC_ITEMS_APPT_LABEL         1184
#define IDC_ITEMS_TASK_LABEL         1185
#define IDC_ITEMS_NOTE_LABEL         1187
#define IDC_ITEMS_CLIENT_LIST_BOX    1189
#define IDC_ITEMS_CLIENT_LIST_PROMPT 1202
