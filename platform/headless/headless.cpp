// The headless back end: a virtual clock, no native events, dialogs answered
// from a script, a silent audio device, and the pictures of the sdl folder's
// offscreen display (captured on request).
#include "platform/headless/headless.h"
#include "platform/headless/headless_pads.h"

#include <GL/gl.h>

#include <chrono>
#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "platform/app/gl_context.h"
#include "platform/app/internal.h"
#include "platform/app/key_message.h"
#include "platform/host/host.h"
#ifdef _WIN32
#include "platform/win32/win32_display.h"
namespace display = win32;
#else
#include "platform/sdl/sdl_display.h"
namespace display = sdl;
#endif
#include "platform/sound/mixer.h"

namespace {

// A dialog answer from the script: its text typed, then Enter (Escape with cancel).
struct Answer {
    std::string text;
    bool cancel;
};

struct State {
    int width = 1024;
    int height = 768;
    uint64_t virtualMs = 0;
    std::deque<Answer> answers;
    std::deque<Answer> typing;  // taken by WaitForEvents, reported by PumpEvents
    bool capture = false;
    std::vector<unsigned char> frame;
    int frameWidth = 0, frameHeight = 0;
    bool (*feeder)(void*) = nullptr;  // SetDialogFeeder's
    void* feederUser = nullptr;
};

State& S()
{
    static State state;
    return state;
}

}  // namespace

display::DisplayConfig display::TheDisplayConfig()
{
    DisplayConfig config = {};
    config.offscreen = true;
    config.fixedWidth = S().width;
    config.fixedHeight = S().height;
    config.allowFullscreen = false;
    return config;
}

// ---- the host interface ----------------------------------------------------------

namespace host {

uint64_t NowMs() { return S().virtualMs; }

void Sleep(uint32_t ms) { S().virtualMs += ms; }

bool DisplayOpened() { return true; }

// The text goes as typed, piece by piece between any NUL characters (which
// type nothing).
void PumpEvents(EventSink& sink)
{
    std::deque<Answer>& typing = S().typing;
    while (!typing.empty()) {
        const Answer answer = typing.front();
        typing.pop_front();
        for (size_t at = 0; at < answer.text.size();) {
            const size_t end = std::min(answer.text.find('\0', at), answer.text.size());
            if (end > at)
                sink.Text(answer.text.substr(at, end - at).c_str());
            at = end + 1;
        }
        sink.Key(true, answer.cancel ? VK_ESCAPE : VK_RETURN, false, false);
    }
    platform::PumpScriptPads(sink);
}

bool WaitForEvents(uint64_t)
{
    State& s = S();
    if (s.answers.empty())
        return s.feeder && s.feeder(s.feederUser);
    s.typing.push_back(s.answers.front());
    s.answers.pop_front();
    return true;
}

void Present()
{
    State& s = S();
    if (s.capture && afx::WindowContext()) {
        int w = 0, h = 0;
        DrawableSize(&w, &h);
        s.frame.resize((size_t)w * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.frame.data());
        s.frameWidth = w;
        s.frameHeight = h;
    }
    display::SwapHostWindow();
}

bool DesktopRect(int* x, int* y, int* width, int* height)
{
    *x = *y = 0;
    *width = S().width;
    *height = S().height;
    return true;
}

int DisplayCount() { return 1; }

bool DisplayRect(int index, int* x, int* y, int* width, int* height)
{
    return index == 0 && DesktopRect(x, y, width, height);
}

bool DisplayUsableRect(int index, int* x, int* y, int* width, int* height)
{
    return DisplayRect(index, x, y, width, height);
}

void SetCursorVisible(bool) {}

bool ScriptedAnswers() { return true; }

void NativeMessageBox(const char*, const char*) {}

// The simulator and the tests are never refused, and end as their programs say.
bool RequireDisplay() { return true; }

void WatchQuitRequests() {}

bool QuitRequested() { return false; }

// The silent device: like a sound card whose output goes nowhere, it asks
// for a buffer of 1024 frames every 1024 / 44100 s while it is not paused.
namespace {

// Held while the callback runs: once PauseAudio returns, no call is under way.
std::mutex s_deviceLock;
bool s_paused = false;
AudioCallback s_callback = nullptr;

void SilentDevice()
{
    using namespace platform::audio;
    const int frames = 1024;
    std::vector<int16_t> buffer((size_t)frames * MIX_CHANNELS);
    const auto period = std::chrono::microseconds(1000000LL * frames / MIX_RATE);
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        next += period;
        std::this_thread::sleep_until(next);
        std::lock_guard<std::mutex> guard(s_deviceLock);
        if (!s_paused)
            s_callback(buffer.data(), frames);
    }
}

}  // namespace

bool OpenAudio(AudioCallback callback)
{
    if (s_callback || !callback)
        return s_callback != nullptr;
    s_callback = callback;
    std::thread(SilentDevice).detach();
    return true;
}

void PauseAudio(bool pause)
{
    std::lock_guard<std::mutex> guard(s_deviceLock);
    s_paused = pause;
}

}  // namespace host

// ---- the headless API ----------------------------------------------------------------

namespace platform {

void EnableHeadless(int width, int height)
{
    S().width = width;
    S().height = height;
}

void AdvanceVirtualClock(DWORD ms) { S().virtualMs += ms; }

int RunDueTimers()
{
    // Each timer at most once: a handler that moves the virtual clock (Sleep)
    // can make its own timer due again, and that tick belongs to the next call.
    std::vector<afx::TimerId> fired;
    while (afx::FireOneDueTimer(&fired)) {
    }
    return (int)fired.size();
}

void SimulateKey(UINT message, UINT vk, bool repeat)
{
    const bool sys = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool alt = sys && vk != VK_F10;  // pressed with Alt
    afx::DeliverNow(afx::MakeMsg(afx::KeyboardTarget(), message, vk, keymsg::Param(down, alt, repeat)));
}

void SimulateClose()
{
    afx::DeliverNow(afx::MakeMsg(afx::KeyboardTarget(), WM_SYSCOMMAND, SC_CLOSE, 0));
}

void QueueDialogAnswer(const std::string& text, bool cancel)
{
    S().answers.push_back(Answer{text, cancel});
}

void SetDialogFeeder(bool (*feeder)(void* user), void* user)
{
    S().feeder = feeder;
    S().feederUser = user;
}

void CaptureFrames(bool on) { S().capture = on; }

bool LastFrame(int* width, int* height, const unsigned char** rgba)
{
    State& s = S();
    if (s.frame.empty())
        return false;
    *width = s.frameWidth;
    *height = s.frameHeight;
    *rgba = s.frame.data();
    return true;
}

int HeadlessWidth() { return S().width; }
int HeadlessHeight() { return S().height; }

}  // namespace platform
