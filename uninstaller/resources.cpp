// The uninstaller's own resources: strings, the icon and the dialogs.
#include <cmath>

#include "uninstaller/uninstaller.h"

namespace {

const int ICON_SIZE = 32;
unsigned char s_iconPixels[ICON_SIZE * ICON_SIZE * 4];

// The program's icon, drawn once at start: a waste bin, white on a blue
// rounded square.
bool PaintIcon()
{
    for (int y = 0; y < ICON_SIZE; y++) {
        for (int x = 0; x < ICON_SIZE; x++) {
            unsigned char* p = &s_iconPixels[(y * ICON_SIZE + x) * 4];
            double cx = std::fabs(x + 0.5 - 16), cy = std::fabs(y + 0.5 - 16);
            // Distance beyond a 20-pixel core square, which rounds the corners. At x = 0,
            // mid-height, it is exactly 5.5, so the outermost ring stays transparent.
            double corner = std::hypot(std::fmax(cx - 10, 0.0), std::fmax(cy - 10, 0.0));
            bool inside = corner < 5.5;
            bool lid = y >= 7 && y <= 9 && x >= 8 && x <= 23;
            bool handle = y >= 5 && y <= 6 && x >= 13 && x <= 18;
            // Integer division steps the taper: 7 for rows 11 to 16, 6 for 17 to 22, then 5.
            int halfWidth = 7 - (y - 11) / 6;  // the body narrows toward the bottom
            // Doubling avoids halves around the centre line at 16: half-width 7 gives x 9 to 22,
            // and 5 gives 11 to 20.
            bool body = y >= 11 && y <= 26 && std::abs(2 * x + 1 - 32) <= 2 * halfWidth;
            bool slot = body && y >= 13 && y <= 24 && (x == 12 || x == 15 || x == 16 || x == 19);
            bool white = (lid || handle || body) && !slot;
            p[0] = white ? 250 : 40;
            p[1] = white ? 250 : 80;
            p[2] = white ? 250 : 170;
            p[3] = inside ? 255 : 0;
        }
    }
    return true;
}
// The initializer exists for its side effect: it fills the pixels before main runs. ICONS holds
// only a pointer to them.
const bool s_iconDrawn = PaintIcon();

const StringRes STRINGS[] = {
    {IDS_APP_TITLE, "Glimmaze Uninstall"},
    {IDS_WINDOW_CLASS, "MY1"},
};

const IconRes ICONS[] = {
    {IDI_UNINSTALLER, ICON_SIZE, ICON_SIZE, s_iconPixels},
};

// Close is centred: 96 + 50 / 2 = 121 in a dialog 243 wide. Its IDOK matters, since CFinishedDlg
// ignores cancel.
const DlgItem FINISHED_ITEMS[] = {
    {-1, "STATIC", "The UnInstallation of the Glimmaze Software has completed.", 7, 7, 197, 8, 0},
    {-1, "STATIC", "Click on the button Close to close the Installation software.", 8, 33, 184, 8, 0},
    {-1, "STATIC", "", 7, 46, 229, 2, SS_ETCHEDHORZ},
    {IDOK, "BUTTON", "Close", 96, 51, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

const DlgTemplate DIALOGS[] = {
    {IDD_FINISHED, "Finished", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT, 0, 0, 243, 69,
     FINISHED_ITEMS, (int)(sizeof FINISHED_ITEMS / sizeof FINISHED_ITEMS[0])},
    // An overlapped window that is never shown.
    {IDD_HIDDEN_WINDOW, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 50, nullptr, 0},
};

}  // namespace

// The header's extern declaration gives this const external linkage, so main can reach tables that
// are otherwise private here.
const AfxResources g_uninstallerResources = {
    DIALOGS, (int)(sizeof DIALOGS / sizeof DIALOGS[0]),
    STRINGS, (int)(sizeof STRINGS / sizeof STRINGS[0]),
    ICONS,   (int)(sizeof ICONS / sizeof ICONS[0]),
};
