#pragma once
// Templates and controls of the session dialogs.
#define IDD_SYNC_CANCEL 106
#define IDC_SYNC_STATUS 126
#define IDC_SYNC_PROGRESS 127
#define IDD_CLIENT_LIST_PROMPT 12042
#define IDC_DONT_SHOW_AGAIN 2177
