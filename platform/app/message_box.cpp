// Message boxes: the framework's own box inside the main window once it has
// a picture, a native box before that; every box is logged on standard error.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/app/gl_context.h"
#include "platform/app/internal.h"
#include "platform/app/ui.h"

namespace {

class CMessageBoxDlg : public CDialog {
public:
    CMessageBoxDlg(const char* text, const char* caption)
    {
        std::string body = text ? text : "";
        int textPx = std::max(ui::TextWidth(body), 120);
        int scale = afx::UiScale();
        int textDu = textPx * 4 / (6 * scale) + 1;
        int width = std::max(textDu + 28, 120);
        m_items[0] = DlgItem{-1, "STATIC", m_body, 14, 12, textDu, 10, 0};
        m_items[1] = DlgItem{IDOK, "BUTTON", "OK", (width - 50) / 2, 32, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP};
        std::snprintf(m_caption, sizeof(m_caption), "%s", caption ? caption : "");
        std::snprintf(m_body, sizeof(m_body), "%s", body.c_str());
        m_template = DlgTemplate{0, m_caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0,
                                 width, 54, m_items, 2};
        m_runtimeTemplate = &m_template;
    }
    char m_caption[256];
    char m_body[1024];
    DlgItem m_items[2];
    DlgTemplate m_template;
};

}  // namespace

int AfxMessageBoxIn(CWnd* owner, const char* text, const char* caption, UINT)
{
    // Every box is also one line on standard error, for a terminal or a script.
    std::string title = caption ? caption : "Error";
    afx::LogMessageBox(title.c_str(), text);
    if (host::ScriptedAnswers() || host::QuitRequested())
        return IDOK;
    if (afx::WindowContextCurrent()) {
        CMessageBoxDlg box(text, title.c_str());
        box.m_parent = owner ? owner : AfxGetMainWnd();
        box.DoModal();
        return IDOK;
    }
    // Before the main window has a picture: a native box.
    host::NativeMessageBox(title.c_str(), text);
    return IDOK;
}

int AfxMessageBox(const char* text, UINT type)
{
    return AfxMessageBoxIn(AfxGetMainWnd(), text, afx::AppName().c_str(), type);
}

namespace afx {

// One line whatever the text: its line breaks become spaces.
void LogMessageBox(const char* caption, const char* text)
{
    std::string line = text ? text : "";
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::fprintf(stderr, "[message box] %s: %s\n", caption ? caption : AppName().c_str(), line.c_str());
}

}  // namespace afx
