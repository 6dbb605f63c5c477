#pragma once
// Shared state of the framework's implementation. Not for the game.
#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/app/afx.h"

namespace afx {

// The clock: real milliseconds, or the simulator's virtual ones.
uint64_t NowMs();

bool EnsureVideo();          // SDL video initialised (false: no display)
bool VideoStarted();         // EnsureVideo has been asked (headless: always)
bool Headless();

// The one native window. The first visible top-level dialog becomes its
// "host"; every other visible top-level dialog is drawn inside it.
struct Host {
    SDL_Window* window = nullptr;
    CWnd* wnd = nullptr;           // the host dialog
    SDL_GLContext context = nullptr;
    bool ownsContext = false;      // created by the framework to paint a dialog
    bool platformPainted = false;  // the host dialog's controls are painted by us
    uint64_t lastSwapMs = 0;
    bool hasGL = false;            // created with an OpenGL-capable visual
};
Host& TheHost();
bool CreateHostWindow(CWnd* wnd);
void DestroyHostWindow();
// Draws the framework's dialogs over the current frame (GL state preserved).
void DrawOverlays();
// Paints the platform-painted host or the overlays when the game has not
// presented a frame for a while.
void RepaintIfStale();
void PresentFrame();           // overlays, capture, swap

// Window bookkeeping.
void RegisterWindow(CWnd* wnd);
void UnregisterWindow(CWnd* wnd);
const std::vector<CWnd*>& TopLevelWindows();
bool IsTopLevel(const CWnd* wnd);

// Modal loops in nesting order; the last one has the keyboard.
std::vector<CDialog*>& ModalStack();
CWnd* KeyboardTarget();

// Messages.
void PostMessage(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
void DispatchMsg(MSG& msg);
void RemoveMessagesFor(CWnd* wnd);
bool PopMessage(MSG* msg);
void PumpNativeEvents();

// Timers.
void SetWndTimer(CWnd* wnd, UINT_PTR id, UINT periodMs);
bool KillWndTimer(CWnd* wnd, UINT_PTR id);
void KillAllTimers(CWnd* wnd);
struct TimerId {
    CWnd* wnd;
    UINT_PTR id;
    bool operator==(const TimerId& o) const { return wnd == o.wnd && id == o.id; }
};
// Delivers the most overdue timer, if any. With fired: timers already in it
// are passed over, and the one delivered is added to it.
bool FireOneDueTimer(std::vector<TimerId>* fired = nullptr);
uint64_t MsUntilNextTimer();

// Runs dlg's modal loop until it ends.
void RunModalLoop(CDialog* dlg);
// Headless: feeds the next queued answer (or Escape) to the active dialog.
void FeedHeadlessAnswer(CDialog* dlg);

// Dialog units to pixels.
int DuX(int du);
int DuY(int du);
int UiScale();

std::string AppName();
void LogMessageBox(const char* caption, const char* text);

// The end on a signal (startup.cpp): SIGTERM, SIGINT and SIGHUP set a flag
// that every modal loop checks; not in headless mode.
void InstallQuitSignals();
bool QuitRequested();
// SDL's native box (a process of its own on X11), closed when a quit signal
// arrives; shows nothing once one has arrived.
void ShowNativeBox(const char* caption, const char* text, SDL_Window* owner);

// Windows-1252 <-> Unicode.
uint32_t Cp1252ToUnicode(unsigned char c);
int UnicodeToCp1252(uint32_t cp);  // -1 when not representable
// Decodes the UTF-8 character at p (n > 0 bytes left) into cp and returns
// the bytes it takes; an invalid sequence (stray or missing continuation
// byte, overlong form, surrogate, beyond U+10FFFF) gives U+FFFD and takes
// the bytes up to the first one that cannot belong to it, at least one.
size_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t* cp);
// Posts each character of utf8 to target as typed text (WM_CHAR).
void PostText(CWnd* target, const std::string& utf8);
}  // namespace afx
