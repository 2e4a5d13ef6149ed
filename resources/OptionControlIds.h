#pragma once
// Texts of the options sheet's custom controls (interface-language library). The two
// column titles of the field map are the texts of the Address Book Map page's columns,
// defined with that page's strings.
#define IDS_FIELDMAP_GW_COLUMN   3101
#define IDS_FIELDMAP_PDA_COLUMN  3102
#define IDS_SELECT_LIST_COLUMN   3052
// The list selection dialog and its check-box images.
#define IDD_SELECT_LIST          10013
#define IDB_SELECT_LIST_ICONS    12007
#define IDC_SELECT_LIST          1164
#define IDC_SELECT_ALL           4003
#define IDC_CLEAR_ALL            4006
// The tri-state check tree's state images.
#define IDB_CHECK_TREE_STATES    7705
