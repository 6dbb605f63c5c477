// The sdl back end's start and end: the display check, the end on a signal,
// and native message boxes that end with the program.
#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/app/internal.h"
#include "platform/host/host.h"
#include "platform/sdl/sdl_display.h"

namespace {

// SDL's drivers that show nothing on any screen.
bool IsInvisibleDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

void SayNoDisplay()
{
    std::fprintf(stderr,
                 "%s: no display to show the game on (DISPLAY and WAYLAND_DISPLAY are not set, or SDL_VIDEODRIVER "
                 "names an invisible driver); start it from a desktop session, or under a virtual display: "
                 "xvfb-run -s \"-screen 0 1280x720x24\" %s\n",
                 afx::AppName().c_str(), afx::AppName().c_str());
}

bool Unset(const char* name)
{
    const char* value = std::getenv(name);
    return !value || !value[0];
}

// ---- the end on a signal ---------------------------------------------------------

volatile sig_atomic_t s_quit = 0;
volatile sig_atomic_t s_nativeBoxOpen = 0;
pid_t s_mainPid = 0;
// One shared page: a process forked to show a native box writes its id here,
// so the signal handler can close the box.
volatile pid_t* s_boxPid = nullptr;

void OnQuitSignal(int)
{
    s_quit = 1;
    if (s_nativeBoxOpen && s_boxPid && *s_boxPid > 0)
        kill(*s_boxPid, SIGTERM);
}

// In a process forked while a native box is open (the box's own process):
// die with the program, and tell the program who it is.
void AfterForkInChild()
{
    if (!s_nativeBoxOpen)
        return;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != s_mainPid)
        _exit(0);  // the program ended before the box could be tied to it
    if (s_boxPid)
        *s_boxPid = getpid();
}

}  // namespace

namespace host {

bool RequireDisplay()
{
    // Nothing names a display or a driver: SDL would probe its drivers (with
    // their own complaints) and settle on the invisible one.
    if (Unset("DISPLAY") && Unset("WAYLAND_DISPLAY") && Unset("SDL_VIDEODRIVER")) {
        SayNoDisplay();
        return false;
    }
    // Only an X display named: an unreachable one is not worth probing the
    // other drivers for (each with its own complaint).
    if (Unset("SDL_VIDEODRIVER") && Unset("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!sdl::EnsureVideo())
        return false;  // EnsureVideo has said why
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        SayNoDisplay();
        return false;
    }
    return true;
}

void WatchQuitRequests()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    s_mainPid = getpid();
    void* page = mmap(nullptr, sizeof(pid_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED)
        s_boxPid = static_cast<volatile pid_t*>(page);
    pthread_atfork(nullptr, nullptr, AfterForkInChild);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal ends the process at once
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

bool QuitRequested() { return s_quit != 0; }

// SDL's native box (a process of its own on X11), closed when a quit signal
// arrives; shows nothing once one has arrived.
void NativeMessageBox(const char* caption, const char* text)
{
    if (!sdl::EnsureVideo() || QuitRequested())
        return;
    if (s_boxPid)
        *s_boxPid = 0;
    s_nativeBoxOpen = 1;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption ? caption : "", text ? text : "",
                             sdl::HostWindow());
    s_nativeBoxOpen = 0;
}

}  // namespace host
