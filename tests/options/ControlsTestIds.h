#pragma once
// Test-only dialog that hosts the options controls.
#define IDD_CONTROLS_TEST   9200
#define IDC_CT_LIST         9201
#define IDC_CT_TREE         9202
