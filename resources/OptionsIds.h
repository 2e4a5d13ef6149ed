/*
 * Holds the numbers by which the options sheet and its pages find their texts, pictures, dialog
 * templates and controls in the interface-language library. A page is created from its template
 * number, then reaches its controls by the numbers listed under that template. Strings, bitmaps,
 * icons, templates and controls are separate number spaces, so one value may occur in several of
 * them. Within one dialog a control number has to be unique, while different pages reuse numbers
 * such as 1159, 1165, 1221 and 4011 for controls of their own. A changed number has to be changed
 * in the resource script as well.
 */
#pragma once
// Resources of the options sheet and its pages (interface-language library).

// Texts
#define IDS_OPT_BUTTON_OK            1
#define IDS_OPT_BUTTON_CANCEL        2
#define IDS_OPT_UNIT_SECONDS         7
// The conduit core names string 3000 as its product name, so a new text for the title changes that
// name too.
#define IDS_OPT_TITLE                3000
// The type names are not numbered in one run: 3019, 3022, 3024 and 3026, for instance, are left
// out here. A type therefore needs its own constant and cannot be turned into a string number by
// adding an index.
#define IDS_OPT_TYPE_CONTACT_MANAGER 3007
#define IDS_OPT_TYPE_TODO            3014
#define IDS_OPT_TYPE_ADDRESS_BOOK    3015
#define IDS_OPT_TYPE_MEMO            3016
#define IDS_OPT_TYPE_DATE_BOOK       3017
#define IDS_OPT_TYPE_EXPENSES        3018
#define IDS_OPT_TYPE_DOCUMENTS       3020
#define IDS_OPT_TYPE_NOTES           3021
#define IDS_OPT_TYPE_APPOINTMENTS    3023
#define IDS_OPT_TYPE_TASKS           3025
#define IDS_OPT_TYPE_EMAIL           3027
#define IDS_OPT_TYPE_KW_ADDRESS_BOOK 3028
#define IDS_OPT_TYPE_MAIL            3029
#define IDS_OPT_TYPE_GW_CLIENT       3057
// AB and CM each have three texts, one per direction and one for both. The two texts for both
// directions, 3122 and 3123, lie apart from the 309x group, so the direction cannot be added to a
// base number.
#define IDS_ENV_AB_GW_TO_HH          3094
#define IDS_ENV_AB_HH_TO_GW          3095
#define IDS_ENV_CM_GW_TO_HH          3097
#define IDS_ENV_CM_HH_TO_GW          3098
#define IDS_ENV_AB_BOTH              3122
#define IDS_ENV_CM_BOTH              3123

// Bitmaps and icons
#define IDI_OPT_GROUPWISE_OLD        128
#define IDB_OPT_LOGO                 130
#define IDB_ENV_MEMORY               132
#define IDB_ENV_PROMPT               133
#define IDB_ENV_SAVE                 134
#define IDB_ENV_SYNC                 135
#define IDI_OPT_GROUPWISE            166

// Environment page (template 6002)
#define IDD_OPT_ENVIRONMENT          6002
// The four choices lie in two distant ranges, 35 and 36, then 1012 and 1025. A first-to-last range
// over them would take in other controls of the sheet's numbering.
#define IDC_ENV_SYNC_GW_TO_HH        35
#define IDC_ENV_SYNC_HH_TO_GW        36
#define IDC_ENV_SYNC_BOTH            1012
#define IDC_ENV_SYNC_NONE            1025
#define IDC_ENV_PROMPT_YES           1027
#define IDC_ENV_PROMPT_NO            1029
#define IDC_ENV_SAVE_DEFAULT         1030
#define IDC_ENV_SYNC_SPOT            1135
#define IDC_ENV_PROMPT_SPOT          1138
#define IDC_ENV_SAVE_SPOT            1139
#define IDC_ENV_MEMORY_SPOT          1141
#define IDC_ENV_SYNC_GROUP           1148
#define IDC_ENV_MIN_MEMORY           1169
#define IDC_ENV_MIN_MEMORY_SPIN      1170
#define IDC_ENV_GW_ICON              1218

// Texts of the pages
#define IDS_OPT_DELETE_DB_QUESTION   1476
#define IDS_OPT_KILOBYTES            2058
#define IDS_ACT_GW_WINS_AB           3110

#define IDB_LOGIN_BROWSE             119
#define IDB_ABOUT_LOGO               14084

// Login page (template 6014)
#define IDD_OPT_LOGIN                6014
// The numbers 204 to 209 are contiguous, but the address (205) and its port (208) are not
// neighbours, so walking the range does not give related fields side by side.
#define IDC_LOGIN_USER_ID            204
#define IDC_LOGIN_IP_ADDRESS         205
#define IDC_LOGIN_CACHING_PATH       206
#define IDC_LOGIN_OTHER              207
#define IDC_LOGIN_IP_PORT            208
#define IDC_LOGIN_PASSWORD           209
#define IDC_LOGIN_BROWSE             1004

// About page (template 6016)
#define IDD_OPT_ABOUT                6016
#define IDC_ABOUT_MEMORY             700
#define IDC_ABOUT_MEMORY_LOAD        701
#define IDC_ABOUT_USER_ID            704
#define IDC_ABOUT_IP_ADDRESS         705
#define IDC_ABOUT_IP_PORT            706
#define IDC_ABOUT_PO_PATH            707
#define IDC_ABOUT_API_VERSION        710
// Captions have numbers far from their values, here 1048 for value 707. Code that hides or moves a
// value has to name its caption separately.
#define IDC_ABOUT_PO_PATH_LABEL      1048
#define IDC_ABOUT_API_LABEL          1053
#define IDC_ABOUT_IP_ADDRESS_LABEL   1064
#define IDC_ABOUT_IP_PORT_LABEL      1068
#define IDC_ABOUT_ENABLE_LOGGING     1099
#define IDC_ABOUT_USER_LABEL         1275
#define IDC_ABOUT_LINK               3019
#define IDC_ABOUT_RELEASE            3022
#define IDC_ABOUT_VERSION            3024
#define IDC_ABOUT_LANGUAGE           3026

// Actions page (template 6009)
#define IDD_OPT_ACTIONS              6009
// The confirm box 1009 lies between the choices 1006 and 1020, so a call that takes a first and
// last id, such as CheckRadioButton, would also reach the box.
#define IDC_ACT_ADD_ALL              1006
#define IDC_ACT_IGNORE_ALL           1007
#define IDC_ACT_PROMPT               1017
#define IDC_ACT_HH_WINS              1019
#define IDC_ACT_GW_WINS              1020
#define IDC_ACT_CONFIRM_DELETE       1009
#define IDC_ACT_CONFIRM_ADD          1021
#define IDC_ACT_IGNORE_SYSTEM_AB     1171
// The four item-limit controls have the same numbers, 1193 to 1200, on the Advanced page, so code
// for them can serve both pages.
#define IDC_ACT_LIMIT_ITEMS          1193
#define IDC_ACT_LIMIT_NUMBER         1196
#define IDC_ACT_LIMIT_LABEL          1198
#define IDC_ACT_LIMIT_SPIN           1200

// Advanced page (template 1295)
#define IDD_OPT_ADVANCED             1295
// The size choices skip 44, so they are not three consecutive numbers.
#define IDC_ADV_SIZE_NONE            42
#define IDC_ADV_SIZE_DEFAULT         43
#define IDC_ADV_SIZE_LIMITS          45
#define IDC_ADV_DELETE_ON_HH_NO      254
#define IDC_ADV_DELETE_ON_HH_YES     255
#define IDC_ADV_MESSAGE_SIZE         1140
#define IDC_ADV_MESSAGE_SPIN         1142
#define IDC_ADV_RECIPIENTS           1144
#define IDC_ADV_RECIPIENTS_SPIN      1147
#define IDC_ADV_MESSAGE_LABEL        1150
#define IDC_ADV_MESSAGE_UNIT         1151
#define IDC_ADV_RECIPIENTS_UNIT      1153
#define IDC_ADV_RECIPIENTS_LABEL     1155
#define IDC_ADV_DELETE_DB            1160
#define IDC_ADV_LIMIT_ITEMS          1193
#define IDC_ADV_LIMIT_NUMBER         1196
#define IDC_ADV_LIMIT_LABEL          1198
#define IDC_ADV_LIMIT_SPIN           1200

// Advanced address-book page (template 12048)
#define IDD_OPT_ADVANCED_AB          12048
// Numbers on this page recur elsewhere: 1015 is the unlink control of the Utility page too, and
// 1041 is the removal value on the Search page. A handler has to be bound to its own page.
#define IDC_ADVAB_FIRST_LAST         1244
#define IDC_ADVAB_LAST_FIRST         1245
#define IDC_ADVAB_UNLINK             1015
#define IDC_ADVAB_RESYNC_GW          1033
#define IDC_ADVAB_RESYNC_PDA         1037
#define IDC_ADVAB_RESOLVE            1041
#define IDC_ADVAB_REMOVE_ALL         1221
#define IDC_ADVAB_REMOVE             4011

// Utility page (template 12034), set by no sheet
#define IDD_OPT_UTILITY              12034
// Actions come with a confirm control each: 1128 with 1130, 1123 with 1127, 1015 with 1038. The
// distance differs from pair to pair, so one number cannot be computed from the other.
#define IDC_UTIL_DELETE_GW           1128
#define IDC_UTIL_CONFIRM_DELETE_GW   1130
#define IDC_UTIL_DELETE_PDA          1123
#define IDC_UTIL_CONFIRM_DELETE_PDA  1127
#define IDC_UTIL_UNLINK_GW           1015
#define IDC_UTIL_CONFIRM_UNLINK_GW   1038

// Contact Manager folder-mapping page (template 10020), set by no sheet
#define IDD_OPT_CM_FOLDER_MAPPING    10020
#define IDC_CMFM_ADD                 1117
#define IDC_CMFM_LIST                1159
#define IDC_CMFM_MENU                1160
#define IDC_CMFM_REMOVE              2045

// Address Book Map page (template 12039) and its dialogs (12038, 12050)
#define IDS_ABMAP_PLACEHOLDER        1477
#define IDS_ABMAP_NO_FREE_SLOT       1483
#define IDS_ABMAP_CREATE_FAILED      1490
#define IDS_ABMAP_NAME_EXISTS        1491
#define IDS_ABMAP_NAME_TOO_LONG      1492
#define IDS_ABMAP_NOTICE             3093
#define IDS_ABMAP_BLOCKED            3100
// The Field Mapping page and the field map control use the same two strings, so a new column title
// here appears there as well.
#define IDS_ABMAP_GW_COLUMN          3101
#define IDS_ABMAP_PDA_COLUMN         3102
#define IDS_ABMAP_SELECT_PROMPT      3113
#define IDS_ABMAP_RESET_QUESTION     3114
#define IDB_ABMAP_IMAGES_OLD         14085
#define IDB_ABMAP_IMAGES             14099
#define IDD_OPT_ADDRESS_BOOK_MAP     12039
#define IDC_ABMAP_SELECT             200
#define IDC_ABMAP_NEW                202
#define IDC_ABMAP_RESET              1121
#define IDC_ABMAP_LABEL              1124
#define IDC_ABMAP_LIST               1159
#define IDC_ABMAP_NOTICE             1165
#define IDC_ABMAP_CLEAR_ALL          1221
#define IDC_ABMAP_PRIVATE            1227
#define IDC_ABMAP_CLEAR              4011
#define IDD_SELECT_ADDRESS_BOOK      12038
#define IDC_SELAB_LIST               2000
#define IDC_SELAB_PROMPT             1223
// 4003 and 4006 are the select-all and clear-all numbers of the list selection dialog and of the
// Folders page.
#define IDC_SELAB_EXTRA1             4003
#define IDC_SELAB_EXTRA2             4006
#define IDD_NEW_ADDRESS_BOOK         12050
#define IDC_NEWAB_PDA_NAME           1131
#define IDC_NEWAB_GW_NAME            1254
#define IDC_NEWAB_PDA_LABEL          1257

// Address-book search dialogs (templates 10011, 12054 to 12059)
#define IDS_ABS_EMAIL_FIELD          156
#define IDS_ABS_NAME_FIELD           157
#define IDS_ABS_NAME_COLUMN          3075
#define IDS_ABS_NOT_FOUND            3133
#define IDD_SELECT_ADDRESS           10011
#define IDD_CHANGE_ADDRESS_BOOKS     12054
#define IDD_SELECT_HH_ADDRESS_BOOK   12055
#define IDD_APPLY_NOTICE             12056
#define IDD_ADD_NOTICE               12057
// The client library gives 12058 to its timed notice. The template has to be loaded from the
// module that owns it, or the other dialog would open.
#define IDD_ADD_SUMMARY              12058
#define IDD_SEARCH_ADDRESS_BOOK      12059
#define IDC_ABS_PDA_COMBO            1212
#define IDC_ABS_GW_COMBO             1215
// 1219 is the result count on the Address Book Search page below; the two controls sit in
// different templates.
#define IDC_ABS_CHOSEN               1219
#define IDC_ABS_APPLY_ALL            1269
#define IDC_ABS_NAME                 1272
#define IDC_ABS_EMAIL                1274
#define IDC_ABS_GW_BOOK              1277
#define IDC_ABS_POSITION             1280
#define IDC_ABS_ADDED                1282
#define IDC_ABS_EXISTING             1284
#define IDC_ABS_MISSING              1286
#define IDC_ABS_ICON                 1287
#define IDC_ABS_CANDIDATES           2000
// The same number as the don't-show-again box of the client list prompt.
#define IDC_ABS_DONT_SHOW            2177

// Address Book Search page (template 12037)
#define IDD_OPT_ADDRESS_BOOK_SEARCH  12037
#define IDS_ABS_TOO_MANY             1479
#define IDS_ABS_SINGLE_OFF_NOTICE    3099
#define IDS_ABS_EMAIL_COLUMN         3104
#define IDS_ABS_CONTROL_TITLE        3115
#define IDS_ABS_MODE_SINGLE_OFF      3134
#define IDS_ABS_MODE_SINGLE_ON       3135
#define IDS_ABS_NOTICE               3136
#define IDB_ABS_IMAGES_OLD           137
#define IDB_ABS_IMAGES               138
#define IDC_ABS_CONTROL              20
#define IDC_ABS_SEARCH               200
#define IDC_ABS_RESET                1121
#define IDC_ABS_CHANGE_BOOKS         1126
#define IDC_ABS_MODE                 1129
#define IDC_ABS_PAGE_NOTICE          1165
#define IDC_ABS_RESULTS              1206
#define IDC_ABS_RESULT_LABEL         1208
#define IDC_ABS_COUNT                1219
#define IDC_ABS_CLEAR_ALL            1221
#define IDC_ABS_REMOVE               4011
