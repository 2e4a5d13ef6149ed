#pragma once
// Resources of the options sheet and its pages (interface-language library).

// Texts
#define IDS_OPT_BUTTON_OK            1
#define IDS_OPT_BUTTON_CANCEL        2
#define IDS_OPT_UNIT_SECONDS         7
#define IDS_OPT_TITLE                3000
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
