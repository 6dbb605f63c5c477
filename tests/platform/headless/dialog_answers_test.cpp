// The headless back end's scripted user: a queued answer reaches the waiting
// dialog as typed keys (its text, then Enter or Escape), through the same
// path as a user's keys; a dialog the script has no answer for gets Escape,
// then Enter, and is then given up.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/afx.h"
#include "platform/headless/headless.h"

namespace {

const int ID_FIELD = 100;
const DlgItem kField[] = {{ID_FIELD, "EDIT", "", 10, 10, 100, 14, 0}};
const DlgTemplate kAsk = {0, "Ask", WS_POPUP | WS_CAPTION, 0, 0, 120, 40, kField, 1};

// Counts the Enter and Escape it gets; ends only when told to.
class CAskDlg : public CDialog {
public:
    explicit CAskDlg(bool endOnKeys) : m_endOnKeys(endOnKeys) { m_runtimeTemplate = &kAsk; }
    void OnOK() override
    {
        oks++;
        text = GetDlgItem(ID_FIELD)->GetWindowText();
        if (m_endOnKeys)
            CDialog::OnOK();
    }
    void OnCancel() override
    {
        cancels++;
        if (m_endOnKeys)
            CDialog::OnCancel();
    }
    int oks = 0, cancels = 0;
    std::string text;

private:
    bool m_endOnKeys;
};

TEST(DialogAnswers, QueuedAnswersAreTypedThenEnterOrEscape)
{
    platform::EnableHeadless(320, 240);
    platform::QueueDialogAnswer("Zo\xC3\xAB", false);
    platform::QueueDialogAnswer("typed, then cancelled", true);
    const struct {
        INT_PTR result;
        int oks, cancels;
        const char* text;
    } expected[] = {{IDOK, 1, 0, "Zo\xEB"}, {IDCANCEL, 0, 1, ""}};
    for (const auto& e : expected) {
        CAskDlg dlg(true);
        EXPECT_EQ(dlg.DoModal(), e.result);
        EXPECT_EQ(dlg.oks, e.oks);
        EXPECT_EQ(dlg.cancels, e.cancels);
        EXPECT_EQ(dlg.text, e.text);
    }
}

TEST(DialogAnswers, WithoutAnAnswerEscapeThenEnterThenTheDialogIsGivenUp)
{
    platform::EnableHeadless(320, 240);
    CAskDlg ignoring(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ignoring.DoModal(), IDCANCEL);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ignoring.cancels, 1);
    EXPECT_EQ(ignoring.oks, 1);
    EXPECT_NE(log.find("dialog \"Ask\" did not close; ended"), std::string::npos) << log;

    CAskDlg next(true);  // the next dialog starts again with Escape
    EXPECT_EQ(next.DoModal(), IDCANCEL);
    EXPECT_EQ(next.cancels, 1);
    EXPECT_EQ(next.oks, 0);
}

}  // namespace
