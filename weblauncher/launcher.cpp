// game: opens the maker's web site in the default browser and ends at once.
#include <cmath>

#include "platform/app/afx.h"
#include "platform/shell/shell.h"

// The maker's web-site address: the program's one setting.
static const char* const WEB_SITE_ADDRESS = "https://www.example.com/";

enum {
    IDS_APP_TITLE = 103,
    IDS_WINDOW_CLASS = 109,
    IDI_GAME = 107,
    IDI_SMALL = 108,
    IDD_HIDDEN_WINDOW = 200,  // the never-shown window of the program
};

namespace {

unsigned char s_largeIcon[32 * 32 * 4];
unsigned char s_smallIcon[16 * 16 * 4];

// A globe: a blue disc with light meridian and parallel lines.
void PaintGlobe(unsigned char* pixels, int size)
{
    double r = size / 2.0 - 0.5;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            unsigned char* p = &pixels[(y * size + x) * 4];
            double dx = (x + 0.5 - size / 2.0) / r, dy = (y + 0.5 - size / 2.0) / r;
            double d = std::hypot(dx, dy);
            double ellipse = std::hypot(dx * 2.2, dy);
            bool line = std::fabs(dx) < 1.0 / r || std::fabs(dy) < 1.0 / r ||
                        std::fabs(ellipse - 1.0) < 1.2 / r || std::fabs(std::fabs(dy) - 0.5) < 0.8 / r;
            bool rim = d > 1.0 - 1.2 / r;
            p[0] = line || rim ? 200 : 30;
            p[1] = line || rim ? 230 : 110;
            p[2] = line || rim ? 255 : 200;
            p[3] = d <= 1.0 ? 255 : 0;
        }
    }
}

bool PaintIcons()
{
    PaintGlobe(s_largeIcon, 32);
    PaintGlobe(s_smallIcon, 16);
    return true;
}
const bool s_iconsPainted = PaintIcons();

const StringRes STRINGS[] = {
    {IDS_APP_TITLE, "game"},
    {IDS_WINDOW_CLASS, "GAME"},
};

const IconRes ICONS[] = {
    {IDI_GAME, 32, 32, s_largeIcon},
    {IDI_SMALL, 16, 16, s_smallIcon},
};

const DlgTemplate DIALOGS[] = {
    // An overlapped window that is never shown.
    {IDD_HIDDEN_WINDOW, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 50, nullptr, 0},
};

}  // namespace

const AfxResources kLauncherResources = {
    DIALOGS, 1, STRINGS, 2, ICONS, 2,
};

int main()
{
    AfxSetResources(&kLauncherResources);
    char title[100], className[100];
    LoadStringA(IDS_APP_TITLE, title, sizeof title);
    LoadStringA(IDS_WINDOW_CLASS, className, sizeof className);

    CDialog window;
    if (!window.Create(IDD_HIDDEN_WINDOW))
        return 0;
    window.SetWindowText(title);
    window.SetIcon(LoadIconRes(IDI_GAME), TRUE);
    window.SetIcon(LoadIconRes(IDI_SMALL), FALSE);

    // The browser is started, not waited for; a failure is not reported.
    ShellExecuteA(nullptr, "open", WEB_SITE_ADDRESS, nullptr, nullptr, SW_SHOWNORMAL);
    window.DestroyWindow();
    return 0;
}
