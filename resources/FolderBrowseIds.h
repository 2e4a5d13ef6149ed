/*
 * Numbers the folder-browse dialog's template and controls for code and resource script alike.
 */
#pragma once
// The folder-browse dialog (interface-language library).
#define IDD_FOLDER_BROWSE      7701
#define IDC_FB_TREE            7702
#define IDC_FB_PROMPT          7703
#define IDC_FB_NEW_FOLDER      7705
#define IDC_FB_RENAME          7706
#define IDC_FB_REMOVE          7707
