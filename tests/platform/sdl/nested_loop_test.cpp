// The real message loop (real clock, SDL's offscreen video): timers keep
// firing inside nested modal loops, and a slow handler never makes ticks pile up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/app/afx.h"
#include "platform/app/internal.h"
#include "platform/app/system.h"

namespace {

const DlgItem kOkButton[] = {{IDOK, "BUTTON", "OK", 10, 10, 50, 14, BS_DEFPUSHBUTTON}};
const DlgTemplate kHidden = {0, "Hidden", WS_POPUP, 0, 0, 50, 20, nullptr, 0};
const DlgTemplate kModal = {0, "Modal", WS_POPUP | WS_CAPTION, 0, 0, 80, 40, kOkButton, 1};

// A hidden window whose timer counts its ticks, optionally slowly.
class CTicker : public CDialog {
public:
    CTicker() { m_runtimeTemplate = &kHidden; }
    void OnTimer(UINT_PTR) override
    {
        ticks++;
        if (slowMs)
            Sleep(slowMs);
    }
    int ticks = 0;
    DWORD slowMs = 0;
};

// A modal dialog that ends itself after a number of its own ticks; the first
// tick may open a nested modal dialog.
class CSelfClosing : public CDialog {
public:
    CSelfClosing(int lifeTicks, CTicker* watch, bool nest)
        : m_life(lifeTicks), m_watch(watch), m_nest(nest)
    {
        m_runtimeTemplate = &kModal;
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(7, 20, nullptr);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override
    {
        if (m_nest) {
            m_nest = false;
            int before = m_watch->ticks;
            CSelfClosing inner(5, m_watch, false);
            inner.DoModal();
            innerSawTicks = m_watch->ticks - before;
        }
        if (--m_life <= 0)
            EndDialog(IDOK);
    }
    int innerSawTicks = 0;

private:
    int m_life;
    CTicker* m_watch;
    bool m_nest;
};

TEST(MessageLoop, TimersKeepFiringInsideNestedModalLoops)
{
    CTicker ticker;
    ASSERT_TRUE(ticker.Create(0));
    ticker.SetTimer(1, 10, nullptr);
    CSelfClosing outer(5, &ticker, true);
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_GT(outer.innerSawTicks, 0);
    EXPECT_GT(ticker.ticks, outer.innerSawTicks);
    ticker.DestroyWindow();
}

TEST(MessageLoop, ASlowHandlerDoesNotMakeTicksPileUp)
{
    CTicker ticker;
    ASSERT_TRUE(ticker.Create(0));
    ticker.slowMs = 60;
    ticker.SetTimer(1, 5, nullptr);
    DWORD start = GetTickCount();
    CSelfClosing modal(1, &ticker, false);
    // The modal dialog's own timer (20 ms) ends it at its first tick; the
    // ticker's handler takes 60 ms each time, so at most one of its ticks can
    // fall in between each of the loop's turns.
    modal.DoModal();
    DWORD elapsed = GetTickCount() - start;
    EXPECT_LE(ticker.ticks, (int)(elapsed / 60) + 1);
    ticker.DestroyWindow();
}

}  // namespace

namespace {

// Records the keyboard messages that reach it.
class CKeyRecorder : public CDialog {
public:
    CKeyRecorder() { m_runtimeTemplate = &kModal; }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message >= WM_KEYDOWN && msg->message <= WM_SYSCHAR)
            seen.push_back(*msg);
        return CDialog::PreTranslateMessage(msg);
    }
    std::vector<MSG> seen;
};

void PushKey(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat)
{
    SDL_Event e = {};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

TEST(MessageLoop, NativeKeysBecomeVirtualKeyMessages)
{
    CKeyRecorder dlg;
    ASSERT_TRUE(dlg.CreateModalWindow());
    PushKey(SDL_KEYDOWN, SDLK_UP, KMOD_NONE, 0);
    PushKey(SDL_KEYDOWN, SDLK_UP, KMOD_NONE, 1);
    PushKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL, 0);
    PushKey(SDL_KEYDOWN, SDLK_RCTRL, KMOD_RCTRL, 0);
    PushKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_LALT, 0);
    PushKey(SDL_KEYDOWN, SDLK_F10, KMOD_NONE, 0);
    PushKey(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE, 0);
    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xC3\xAB\xE2\x82\xAC\xE4\xB8\xAD");  // a, e-diaeresis, euro, one it cannot hold
    SDL_PushEvent(&text);
    afx::PumpNativeEvents();
    MSG msg;
    while (afx::PopMessage(&msg))
        afx::DispatchMsg(msg);

    struct Expected {
        UINT message;
        WPARAM vk;
        bool repeat, alt;
    } expected[] = {
        {WM_KEYDOWN, VK_UP, false, false},     {WM_KEYDOWN, VK_UP, true, false},
        {WM_KEYDOWN, VK_CONTROL, false, false}, {WM_KEYDOWN, VK_CONTROL, false, false},
        {WM_SYSKEYDOWN, VK_LEFT, false, true},  {WM_SYSKEYDOWN, VK_F10, false, false},
        {WM_KEYDOWN, VK_SPACE, false, false},   {WM_CHAR, 'a', false, false},
        {WM_CHAR, 0xEB, false, false},          {WM_CHAR, 0x80, false, false},
    };
    ASSERT_EQ(dlg.seen.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < dlg.seen.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dlg.seen[i].message, expected[i].message);
        EXPECT_EQ(dlg.seen[i].wParam, expected[i].vk);
        if (dlg.seen[i].message != WM_CHAR) {
            EXPECT_EQ((dlg.seen[i].lParam >> 30) & 1, expected[i].repeat ? 1 : 0);
            EXPECT_EQ((dlg.seen[i].lParam >> 29) & 1, expected[i].alt ? 1 : 0);
        }
    }
    dlg.DestroyModalWindow();
}

}  // namespace

namespace {

Uint32 PressReturnLater(Uint32, void*)
{
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, 0);
    return 0;
}

// A dialog painted by the framework, as host of the one native window.
const DlgTemplate kHost = {0, "Host", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 120, 60, kOkButton, 1};

class CHostDlg : public CDialog {
public:
    CHostDlg() { m_runtimeTemplate = &kHost; }
};

TEST(MessageLoop, MessageBoxIsModalInsideTheWindowAndTimersRunBehindIt)
{
    CHostDlg host;
    ASSERT_TRUE(host.CreateModalWindow());
    CTicker ticker;
    ASSERT_TRUE(ticker.Create(0));
    ticker.SetTimer(1, 10, nullptr);
    SDL_AddTimer(150, PressReturnLater, nullptr);
    EXPECT_EQ(MessageBoxA(host.GetSafeHwnd(), "Can't load image", "Board", MB_OK), IDOK);
    EXPECT_GT(ticker.ticks, 0);
    EXPECT_FALSE(host.m_ended);
    ticker.DestroyWindow();
    host.DestroyModalWindow();
}

}  // namespace
