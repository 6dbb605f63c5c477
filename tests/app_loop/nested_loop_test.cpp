// The real message loop (real clock, SDL's offscreen video): timers keep
// firing inside nested modal loops, and a slow handler never makes ticks pile up.
#include <gtest/gtest.h>

#include "platform/app/afx.h"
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
