// The display check, the program's folder, the end on a signal, and native
// message boxes that end with the program.
#include "platform/app/startup.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app/internal.h"

namespace {

// SDL's drivers that show nothing on any screen.
bool IsInvisibleDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

std::string ProgramFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return "";
    path[n] = 0;
    char* slash = std::strrchr(path, '/');
    if (!slash)
        return "";
    *slash = 0;
    return path[0] ? path : "/";
}

bool HoldsAny(const std::string& folder, const char* const names[], int count)
{
    for (int i = 0; i < count; i++) {
        const std::string path = folder.empty() ? names[i] : folder + "/" + names[i];
        if (access(path.c_str(), F_OK) == 0)
            return true;
    }
    return false;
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

void InstallOnce()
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

}  // namespace

namespace afx {

void InstallQuitSignals()
{
    if (!Headless())
        InstallOnce();
}

bool QuitRequested() { return s_quit != 0; }

void ShowNativeBox(const char* caption, const char* text, SDL_Window* owner)
{
    if (QuitRequested())
        return;
    if (s_boxPid)
        *s_boxPid = 0;
    s_nativeBoxOpen = 1;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, owner);
    s_nativeBoxOpen = 0;
}

}  // namespace afx

namespace platform {

static void SayNoDisplay()
{
    std::fprintf(stderr,
                 "%s: no display to show the game on (DISPLAY and WAYLAND_DISPLAY are not set, or SDL_VIDEODRIVER "
                 "names an invisible driver); start it from a desktop session, or under a virtual display: "
                 "xvfb-run -s \"-screen 0 1280x720x24\" %s\n",
                 afx::AppName().c_str(), afx::AppName().c_str());
}

static bool Unset(const char* name)
{
    const char* value = std::getenv(name);
    return !value || !value[0];
}

bool RequireDisplay()
{
    if (afx::Headless())
        return true;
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
    if (!afx::EnsureVideo())
        return false;  // EnsureVideo has said why
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        SayNoDisplay();
        return false;
    }
    return true;
}

bool StartInProgramFolder(const char* const names[], int count)
{
    if (HoldsAny("", names, count))
        return false;
    const std::string folder = ProgramFolder();
    if (folder.empty() || !HoldsAny(folder, names, count))
        return false;
    return chdir(folder.c_str()) == 0;
}

}  // namespace platform
