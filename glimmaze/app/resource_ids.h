#pragma once
// Identifiers of the game's resources.
enum {
    IDD_ABOUTBOX = 100,
    IDS_ABOUTBOX = 101,
    IDD_GLIMMAZE_DIALOG = 102,
    IDR_MAINFRAME = 128,
    IDD_NAME_DIALOG = 130,
    IDC_NAME_EDIT = 1001,
};
enum { IDM_ABOUTBOX = 0x0010 };
