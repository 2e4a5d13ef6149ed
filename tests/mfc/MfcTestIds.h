// Resource identifiers of the class-library tests.
#pragma once
#define IDS_TEST_HELLO 101
#define IDS_TEST_LONG 102
#define IDS_TEST_BYTES 103
#define IDS_TEST_FORMAT 104
#define IDS_TEST_BLOCK_LAST 111
#define IDS_MOD_NAME 201
#define IDD_TEST_DIALOG 1000
#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_FLAG 1003
// The three radio ids are consecutive. The dialog test gives DDX_Radio the first one and counts
// from 0, so 1 means IDC_RADIO2 and 2 means IDC_RADIO3.
#define IDC_RADIO1 1004
#define IDC_RADIO2 1005
#define IDC_RADIO3 1006
#define IDC_COMBO 1007
#define IDC_LIST 1008
#define IDC_PUSH 1009
#define IDC_RATIO 1010
#define IDC_AMOUNT 1011
#define IDD_TEST_PAGE1 1100
#define IDD_TEST_PAGE2 1101
#define IDC_PAGE_VALUE 1102
#define IDC_PAGE_CHECK 1103
#define IDS_PAGE2_TITLE 105
#define IDS_SHEET_TITLE 106
