// The uninstaller's final dialog, run in-process on the framework's headless mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "uninstaller/uninstaller.h"

namespace {

class FinishedDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, so the resources are set before any dialog is created from an ID
        // such as IDD_HIDDEN_WINDOW.
        AfxSetResources(&g_uninstallerResources);
        platform::EnableHeadless(800, 600);
    }
    // Tests that create the owner's window also destroy it, after the dialog that has it as
    // parent.
    CDialog m_owner;
};

TEST_F(FinishedDialog, ShowsItsTextsAndClosingButton)
{
    ASSERT_TRUE(m_owner.Create(IDD_HIDDEN_WINDOW));
    EXPECT_FALSE(m_owner.IsWindowVisible());
    CFinishedDlg dlg(&m_owner);
    ASSERT_TRUE(dlg.CreateModalWindow());
    EXPECT_EQ(dlg.GetWindowText(), "Finished");
    // The texts are compared in the order of m_children, so a reordered control fails as well. The
    // empty string is a child without text and still has to be counted.
    std::vector<std::string> texts;
    for (CWnd* child : dlg.m_children)
        texts.push_back(child->GetWindowText());
    EXPECT_EQ(texts, (std::vector<std::string>{"The UnInstallation of the Glimmaze Software has completed.",
                                               "Click on the button Close to close the Installation software.",
                                               "", "Close"}));
    ASSERT_NE(dlg.GetDlgItem(IDOK), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetWindowText(), "Close");
    EXPECT_EQ(dlg.GetParent(), &m_owner);
    EXPECT_NE(dlg.m_icons[0], nullptr);
    // Both icon slots must hold the same handle, not merely two valid ones.
    EXPECT_EQ(dlg.m_icons[0], dlg.m_icons[1]);
    dlg.DestroyModalWindow();
    m_owner.DestroyWindow();
}

// Each way of answering the dialog, and whether it ends it (as OK).
TEST_F(FinishedDialog, OnlyEnterAndTheCloseButtonEndIt)
{
    struct Case {
        const char* what;
        // Only the Close button case uses the dialog it is passed; the others send their input
        // through the headless platform, which takes no window argument.
        std::function<void(CDialog&)> act;
        bool ends;
    };
    const Case cases[] = {
        {"Escape", [](CDialog&) { platform::SimulateKey(WM_KEYDOWN, VK_ESCAPE); }, false},
        {"the close box", [](CDialog&) { platform::SimulateClose(); }, false},
        {"Alt+F4", [](CDialog&) { platform::SimulateKey(WM_SYSKEYDOWN, VK_F4); }, false},
        {"Enter", [](CDialog&) { platform::SimulateKey(WM_KEYDOWN, VK_RETURN); }, true},
        {"the Close button", [](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); }, true},
    };
    ASSERT_TRUE(m_owner.Create(IDD_HIDDEN_WINDOW));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so m_ended set by one answer cannot be seen by the next.
        CFinishedDlg dlg(&m_owner);
        ASSERT_TRUE(dlg.CreateModalWindow());
        c.act(dlg);
        EXPECT_EQ(dlg.m_ended, c.ends);
        // The result is checked only for a dialog that has ended.
        if (c.ends) {
            EXPECT_EQ(dlg.m_result, IDOK);
        }
        dlg.DestroyModalWindow();
    }
    m_owner.DestroyWindow();
}

TEST_F(FinishedDialog, ModalRunOutlastsEscapes)
{
    // Two Escapes answer first; the dialog only ends at the Enter that follows.
    platform::QueueDialogAnswer("", true);
    platform::QueueDialogAnswer("", true);
    // The answers are queued before DoModal because it returns only once the dialog has ended.
    // This dialog has no owner, so m_owner is never created here.
    CFinishedDlg dlg(nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
