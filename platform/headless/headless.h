#pragma once
// The headless back end: the real application without a screen and without
// real time, for the simulator and the tests (never the game). A program
// that links it (glz_platform_headless) runs headless from its start.
//
// The window is made on an offscreen display (real OpenGL on Mesa) as large
// as the virtual desktop (1024 x 768 unless EnableHeadless says otherwise);
// audio goes to a silent device; the clock is virtual and only moves when
// AdvanceVirtualClock or Sleep move it; message boxes are answered with OK
// at once and written to standard error; modal dialogs are answered from the
// queued answers below (with nothing queued, with Escape), without running
// any timer while they are open.
#include <string>

#include "platform/app/codepage.h"
#include "platform/app/wintypes.h"

namespace platform {

// Sets the virtual desktop's size; call it before the first window is made.
void EnableHeadless(int width, int height);

// Moves the virtual clock forward by ms milliseconds.
void AdvanceVirtualClock(DWORD ms);

// Delivers every timer tick that is due now, one per timer, through the
// normal dispatch (PreTranslateMessage, then the window's handler). Returns
// the number of ticks delivered.
int RunDueTimers();

// Delivers a key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP)
// to the window that has the keyboard, through the message filter, exactly
// as a real key press would. repeat: an auto-repeated key-down. System key
// messages carry the Alt flag (except for F10).
void SimulateKey(UINT message, UINT vk, bool repeat = false);
// Delivers a close request (like the window manager's close box).
void SimulateClose();

// The next modal dialog is answered by typing text, then pressing Enter, or,
// with cancel, Escape. text is UTF-8 and is typed as the keyboard types it:
// each character becomes its Windows-1252 code, and characters the code page
// lacks (and control characters) type nothing. Answers queued before a
// dialog opens answer the coming dialogs in order.
void QueueDialogAnswer(const std::string& text, bool cancel);

// The script's game controllers, through SDL's virtual joysticks and the
// game's own controller code (platform/sdl/sdl_pads.h, platform/pad/pad_keys.h):
// each call changes the pad, then delivers at once, as SimulateKey does,
// the key messages that the change makes. n: the script's pad number, 0 to
// 15; button and axis: SDL's game-controller names, any case; value from
// -32768 to 32767. False with *error set for an unknown name, a pad not
// connected (or connected twice), or no virtual pads on this system.
bool SimulatePadConnect(int n, std::string* error);
bool SimulatePadDisconnect(int n, std::string* error);
bool SimulatePadButton(int n, const std::string& button, bool down, std::string* error);
bool SimulatePadAxis(int n, const std::string& axis, int value, std::string* error);

// While a modal dialog waits and no queued answer is left, feeder(user) is
// called to act as the user (for the simulator: the script's next pad
// commands, which answer the dialog through the pad as a player would);
// true when it did something, false when it has nothing for the dialog,
// which is then answered as with nothing queued. Null: no feeder.
void SetDialogFeeder(bool (*feeder)(void* user), void* user);

// Keeps a copy of every presented frame (RGBA, bottom row first) when on.
void CaptureFrames(bool on);
// The last presented frame; false when none has been captured.
bool LastFrame(int* width, int* height, const unsigned char** rgba);

// A hidden window of its own with an OpenGL context (offscreen, real
// OpenGL on Mesa, double-buffered with 24 depth bits), for drawing tests
// that need no game window. The context is made current on creation.
class OffscreenGL {
public:
    OffscreenGL(int width, int height, const char* title);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    bool Ok() const;
    const std::string& Error() const { return m_error; }
    bool MakeCurrent();

private:
    struct Impl;
    Impl* m_impl;
    std::string m_error;
};

// The virtual desktop's size.
int HeadlessWidth();
int HeadlessHeight();

}  // namespace platform
