#pragma once
// Shared state of the framework's implementation (back-end neutral; the
// back ends may call it too). Not for the game.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/app/afx.h"
#include "platform/host/host.h"

namespace afx {

// A window's handle: the framework's windows are its own objects, on every
// system (only the back end knows native windows).
inline HWND HandleOf(CWnd* wnd) { return reinterpret_cast<HWND>(wnd); }
inline MSG MakeMsg(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {};
    msg.hwnd = HandleOf(wnd);
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

// The clock: the back end's milliseconds (host::NowMs).
uint64_t NowMs();

// The one native window. The first visible top-level dialog becomes its
// "host"; every other visible top-level dialog is drawn inside it. Its
// OpenGL context has its own owner (gl_context.h).
struct Host {
    bool window = false;           // the back end's window exists
    CWnd* wnd = nullptr;           // the host dialog
    bool platformPainted = false;  // the host dialog's controls are painted by us
    uint64_t lastSwapMs = 0;       // when a picture was last presented (or the window made)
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
// Turns the back end's pending native events into messages (host::PumpEvents).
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

// Controls (controls.cpp): a new control for a template's item, of its
// registered class, else "BUTTON", "EDIT" or a static; an edit field's caret
// put after its text (other controls: nothing).
CWnd* MakeControl(const DlgItem& item);
void PutCaretAtEnd(CWnd* control);
// True once a modal dialog could not be shown for want of a display (the
// application's run then ends with 1).
bool AnyDialogUnseen();

// Runs dlg's modal loop until it ends.
void RunModalLoop(CDialog* dlg);
// Delivers a message at once, then every message it caused.
void DeliverNow(const MSG& msg);

// Dialog units to pixels.
int DuX(int du);
int DuY(int du);
int UiScale();

std::string AppName();
void LogMessageBox(const char* caption, const char* text);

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

// Game controllers (pad_input.cpp): the back end's reports become key
// messages for the window that has the keyboard (platform/pad/pad_keys.h).
// pad: the back end's number for a connected pad. The pad last used that
// goes away pauses play as the keyboard's loss does (WM_ACTIVATEAPP).
void PadAdded(int pad);
void PadRemoved(int pad);
void PadButton(int pad, int button, bool down);
void PadAxis(int pad, int axis, int value);
}  // namespace afx
