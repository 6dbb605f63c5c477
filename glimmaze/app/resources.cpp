// The game's dialog templates, strings and icon.
#include "glimmaze/app/resources.h"

#include "glimmaze/app/app_icon.h"
#include "glimmaze/app/resource_ids.h"
#include "glimmaze/audio/music_dlg.h"

// The icon item's text "128" is the number of IDR_MAINFRAME written as a string, so the two have
// to change together.
static const DlgItem kAboutItems[] = {
    {-1, "STATIC", "128", 11, 17, 20, 20, SS_ICON},
    {-1, "STATIC", "Glimmaze Version 1.0", 40, 10, 119, 8, SS_NOPREFIX | WS_GROUP},
    {-1, "STATIC", "\xA9 2026 The Glimmaze makers", 40, 25, 119, 8, 0},
    {IDOK, "BUTTON", "OK", 178, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
};

static const DlgItem kMusicItems[] = {
    {IDC_MIDI_CONTROL, "MIDI_KB", "Custom1", 7, 7, 122, 31, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
};

static const DlgItem kNameItems[] = {
    {IDC_NAME_EDIT, "EDIT", "", 9, 6, 169, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
};

// The last number of each entry is the length of its item array, written by hand: 4 for
// kAboutItems, 1 for kMusicItems and kNameItems. Adding or removing an item means changing it here
// too. The main window's dialog has no title and no items, hence the null pointers and the 0.
static const DlgTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About Glimmaze", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 235, 55,
     kAboutItems, 4},
    {IDD_GLIMMAZE_DIALOG, nullptr, WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 488, 318, nullptr, 0},
    {IDD_MUSIC_DIALOG, "Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 136, 45,
     kMusicItems, 1},
    {IDD_NAME_DIALOG, "Enter Your Name", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
     0, 0, 186, 26, kNameItems, 1},
};

static const StringRes kStrings[] = {
    {IDS_ABOUTBOX, "&About GlimmazeR..."},
};

static const IconRes kIcons[] = {
    {IDR_MAINFRAME, 32, 32, g_appIconRgba},
};

// Each count must match its array: 4 dialogs, 1 string, 1 icon.
const AfxResources g_glimmazeResources = {kDialogs, 4, kStrings, 1, kIcons, 1};
