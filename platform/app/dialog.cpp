// Dialogs from templates, their controls, message boxes and the application object.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/app/internal.h"
#include "platform/app/ui.h"

// ---- controls ------------------------------------------------------------------

namespace {

// Builds dialogs from templates, runs them modally and gives the program its application object.
// CreateFromTemplate is the shared path: it measures the window, makes the controls, may turn the
// dialog into the host window, and then initialises it. DoModal adds the nested loop, which goes
// on until EndDialog sets a result, and then the teardown. Keys enter through PreTranslateMessage,
// which turns Esc and Enter into commands and passes other plain keys to their target. Message
// boxes are dialogs too, with a template built in memory.
const unsigned COLOR_FACE = 0xD4D0C8, COLOR_TEXT = 0x000000, COLOR_WHITE = 0xFFFFFF;

// The low five bits of the style select the kind: an icon, an etched line, or plain text for
// anything else. An icon's text is its resource id in decimal, and it is drawn square on the
// longer side of the rectangle.
class CStaticCtrl : public CWnd {
public:
    void DrawControl(int ox, int oy) override
    {
        int x = ox + m_rect.left, y = oy + m_rect.top;
        int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
        if ((m_style & 0x1F) == SS_ICON) {
            HICON icon = LoadIconRes((UINT)std::atoi(m_text.c_str()));
            int side = std::max(w, h);
            ui::Icon(x, y, side, side, icon);
        } else if ((m_style & 0x1F) == SS_ETCHEDHORZ) {
            ui::FillRect(x, y, w, 1, 0x808080);
            ui::FillRect(x, y + 1, w, 1, COLOR_WHITE);
        } else {
            ui::Text(x, y, m_text, COLOR_TEXT);
        }
    }
};

// Space presses the button by sending its id to the parent. Enter is not handled here, because the
// dialog takes it before it reaches a control.
class CButtonCtrl : public CWnd {
public:
    void OnKeyDown(UINT vk, UINT, UINT) override
    {
        if (vk == VK_SPACE && m_parent)
            m_parent->SendMessage(WM_COMMAND, (WPARAM)m_ctrlId, 0);
    }
    void DrawControl(int ox, int oy) override
    {
        int x = ox + m_rect.left, y = oy + m_rect.top;
        int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
        if (m_style & BS_DEFPUSHBUTTON) {
            ui::FillRect(x - 1, y - 1, w + 2, h + 2, 0x000000);
        }
        ui::FillRect(x, y, w, h, COLOR_FACE);
        ui::Edge(x, y, w, h, true);
        const std::string label = ui::WithoutAmpersands(m_text);
        ui::Text(x + (w - ui::TextWidth(label)) / 2, y + (h - ui::TextHeight()) / 2, label, COLOR_TEXT);
    }
};

// A single-line text field: typed characters, Backspace, Delete, Left,
// Right, Home and End; it scrolls horizontally to keep the caret in view.
class CEditCtrl : public CWnd {
public:
    // A byte index from 0 to the text's length; the methods clamp it before use, because m_text
    // can change without it.
    size_t m_caret = 0;
    int m_scroll = 0;  // pixels of text hidden at the left

    void SetCaretToEnd() { m_caret = m_text.size(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both words hold the same position: caret 3 gives 0x00030003.
        if (message == EM_GETSEL)  // the caret, as an empty selection
            return (LRESULT)(m_caret | (m_caret << 16));
        return CWnd::WindowProc(message, wParam, lParam);
    }

    void OnChar(UINT ch, UINT, UINT) override
    {
        // Accepts the printable single-byte range only, so the characters that Backspace, Tab or
        // Esc produce are not inserted.
        if (ch < 0x20 || ch > 0xFF || ch == 0x7F)
            return;
        m_caret = std::min(m_caret, m_text.size());
        m_text.insert(m_text.begin() + (long)m_caret, (char)ch);
        m_caret++;
    }
    void OnKeyDown(UINT vk, UINT, UINT) override
    {
        m_caret = std::min(m_caret, m_text.size());
        switch (vk) {
        case VK_BACK:
            if (m_caret > 0) {
                m_text.erase(m_caret - 1, 1);
                m_caret--;
            }
            break;
        case VK_DELETE:
            if (m_caret < m_text.size())
                m_text.erase(m_caret, 1);
            break;
        case VK_LEFT: if (m_caret > 0) m_caret--; break;
        case VK_RIGHT: if (m_caret < m_text.size()) m_caret++; break;
        case VK_HOME: m_caret = 0; break;
        case VK_END: m_caret = m_text.size(); break;
        default: break;
        }
    }
    void DrawControl(int ox, int oy) override
    {
        int x = ox + m_rect.left, y = oy + m_rect.top;
        int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
        ui::FillRect(x, y, w, h, COLOR_WHITE);
        ui::Edge(x, y, w, h, false);
        int inner = w - 8;
        m_caret = std::min(m_caret, m_text.size());
        int caretX = ui::TextWidth(m_text.substr(0, m_caret));
        // Scrolls by the least amount that shows the caret. If inner is 92 and the caret stands at
        // 150, the scroll becomes 58; moving it back to 40 makes the difference negative, and the
        // scroll drops to 40.
        if (caretX - m_scroll > inner)
            m_scroll = caretX - inner;
        if (caretX - m_scroll < 0)
            m_scroll = caretX;
        // Draw the visible characters only.
        int px = x + 4 - m_scroll, ty = y + (h - ui::TextHeight()) / 2;
        for (size_t i = 0; i < m_text.size(); i++) {
            std::string ch(1, m_text[i]);
            // Characters are placed by their single widths while the caret uses the width of the
            // whole prefix, so the two agree only as long as widths simply add up.
            int cw = ui::TextWidth(ch);
            if (px >= x + 2 && px + cw <= x + w - 2)
                ui::Text(px, ty, ch, COLOR_TEXT);
            px += cw;
        }
        ui::FillRect(x + 4 + caretX - m_scroll, ty, 1, ui::TextHeight(), COLOR_TEXT);
    }
};

// Built at the first call, so registration does not depend on the order in which static objects
// are initialised.
std::map<std::string, ControlFactory>& ControlClasses()
{
    static std::map<std::string, ControlFactory> classes;
    return classes;
}

// Registered classes are looked up first and can therefore replace a built-in one. The result
// comes from new or from the factory, and the dialog keeps it in m_children.
CWnd* MakeControl(const DlgItem& item)
{
    std::string cls = item.className ? item.className : "STATIC";
    auto it = ControlClasses().find(cls);
    if (it != ControlClasses().end())
        return it->second();
    if (cls == "BUTTON")
        return new CButtonCtrl;
    if (cls == "EDIT")
        return new CEditCtrl;
    return new CStaticCtrl;
}

}  // namespace

void AfxRegisterControlClass(const char* className, ControlFactory factory)
{
    ControlClasses()[className] = factory;
}

// ---- CDialog ---------------------------------------------------------------------

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId)
{
    // Only remembered here; no window exists until CreateFromTemplate runs.
    m_parent = parent;
}

CDialog::~CDialog()
{
    // Covers a dialog destroyed while its window still exists. The base version is named outright,
    // since overrides in derived classes are already out of reach in a destructor.
    if (m_hWnd)
        CWnd::DestroyWindow();
}

// Returns false when there is no template, or when the window is gone by the end of
// initialisation. Lacking a display is not a failure here; DoModal deals with that.
bool CDialog::CreateFromTemplate(const DlgTemplate* tpl, CWnd* parent, bool modal)
{
    if (!tpl)
        return false;
    if (parent)
        m_parent = parent;
    // A modal dialog without a parent belongs to the main window. That may be this very dialog,
    // and a window must not be its own parent, hence the next test.
    if (!m_parent && modal)
        m_parent = AfxGetMainWnd();
    if (m_parent == this)
        m_parent = nullptr;
    m_text = tpl->caption ? tpl->caption : "";
    m_style = tpl->style;
    m_ended = false;
    m_result = 0;

    // The first dialog that is to be seen becomes the host window; later ones are drawn inside it.
    bool host = !afx::TheHost().window && (modal || (tpl->style & WS_VISIBLE));
    if (modal || (tpl->style & WS_VISIBLE))
        host::OpenDisplay();  // a dialog that shows is measured on the real screen
    int width = afx::DuX(tpl->cx), height = afx::DuY(tpl->cy);
    // A dialog drawn inside the host needs room for its own caption bar. The window grows by that
    // height and the controls move down by it.
    int captionHeight = (!host && (tpl->style & WS_CAPTION)) ? ui::TextHeight() + 8 : 0;
    height += captionHeight;
    int x = afx::DuX(tpl->x), y = afx::DuY(tpl->y);
    // A modal dialog is centred whatever position its template gives: 300 pixels wide in an
    // 800-pixel area starting at 0, it gets x = 250. The area is the host's client area, or the
    // desktop while there is no host.
    if (modal || (tpl->style & DS_CENTER)) {
        RECT screen;
        if (afx::TheHost().window && afx::TheHost().wnd)
            afx::TheHost().wnd->GetClientRect(&screen);
        else
            CWnd::GetDesktopWindow()->GetWindowRect(&screen);
        x = screen.left + (screen.right - screen.left - width) / 2;
        y = screen.top + (screen.bottom - screen.top - height) / 2;
    }
    m_rect = RECT{x, y, x + width, y + height};
    // The handle and the registration must be in place before WM_INITDIALOG is sent below.
    m_hWnd = afx::HandleOf(this);
    afx::RegisterWindow(this);

    m_focus = nullptr;
    for (int i = 0; i < tpl->itemCount; i++) {
        const DlgItem& item = tpl->items[i];
        CWnd* control = MakeControl(item);
        control->m_parent = this;
        control->m_ctrlId = item.id;
        control->m_className = item.className ? item.className : "STATIC";
        control->m_text = item.text ? item.text : "";
        control->m_style = item.style;
        int cx = afx::DuX(item.x), cy = afx::DuY(item.y) + captionHeight;
        control->m_rect = RECT{cx, cy, cx + afx::DuX(item.cx), cy + afx::DuY(item.cy)};
        control->m_hWnd = afx::HandleOf(control);
        control->m_visible = true;
        m_children.push_back(control);
        // The first edit field or tab stop in template order gets the focus; without one, m_focus
        // stays null.
        bool focusable = control->m_className == "EDIT" || (item.style & WS_TABSTOP);
        if (!m_focus && focusable)
            m_focus = control;
    }

    m_visible = modal || (tpl->style & WS_VISIBLE);
    if (host) {
        if (!afx::CreateHostWindow(this)) {
            // No display: the dialog still exists and runs, unseen.
        } else {
            afx::TheHost().platformPainted = tpl->itemCount > 0 || tpl->caption;
            ui::ShowHost(this);
        }
    }
    // Pushed before initialisation, so a modal dialog opened from OnInitDialog lands above this
    // one.
    if (modal)
        afx::ModalStack().push_back(this);
    SendMessage(WM_INITDIALOG);
    // A handler may have destroyed the window during WM_INITDIALOG, which leaves the handle null.
    if (m_hWnd)
        OnInitDialog();
    return m_hWnd != nullptr;
}

BOOL CDialog::CreateModalWindow()
{
    // A template built in code takes precedence over the resource id.
    const DlgTemplate* tpl = m_runtimeTemplate ? m_runtimeTemplate : AfxFindDialog(m_templateId);
    return CreateFromTemplate(tpl, nullptr, true);
}

void CDialog::DestroyModalWindow()
{
    if (m_hWnd)
        DestroyWindow();
    auto& stack = afx::ModalStack();
    // Removes this dialog wherever it stands in the stack, and does no harm if it is not there.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

// A modal dialog could not be shown: the application's run ends with 1.
static bool s_unseenDialog = false;

// Returns -1 when the window could not be created, otherwise the value given to EndDialog. The
// calling code waits here while the nested loop handles messages.
INT_PTR CDialog::DoModal()
{
    if (!CreateModalWindow())
        return -1;
    if (!m_ended && !host::ScriptedAnswers() && !afx::TheHost().window) {
        // Nobody could ever answer a dialog that cannot be shown.
        std::fprintf(stderr, "%s: no display to show \"%s\"\n", afx::AppName().c_str(),
                     m_text.empty() ? afx::AppName().c_str() : m_text.c_str());
        // Stays set for the rest of the process, so Run reports it even if later dialogs succeed.
        s_unseenDialog = true;
        EndDialog(IDCANCEL);
    }
    // OnInitDialog may already have called EndDialog; the loop is then skipped.
    if (!m_ended)
        afx::RunModalLoop(this);
    // Copied before the teardown, so handlers that run during it cannot change what the caller
    // gets.
    int result = m_result;
    DestroyModalWindow();
    return result;
}

// Returns as soon as the window exists, without a loop of its own and without joining the modal
// stack.
BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    const DlgTemplate* tpl = m_runtimeTemplate ? m_runtimeTemplate : AfxFindDialog(templateId);
    return CreateFromTemplate(tpl, parent, false);
}

// Only records the outcome. The window survives until DoModal sees the flag and tears it down, so
// the calling handler can still use the controls.
void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
}

BOOL CDialog::OnInitDialog()
{
    // The fields are filled first, because the caret goes to the end of the text they then hold.
    UpdateData(FALSE);
    if (CEditCtrl* edit = dynamic_cast<CEditCtrl*>(m_focus))
        edit->SetCaretToEnd();
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

// One DoDataExchange serves both directions; the flag in the exchange object tells it whether to
// read the controls or fill them.
BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

// TRUE means the message is dealt with and must not be dispatched again. Only plain keyboard
// messages for this dialog or its direct children are taken, and these need a window handle.
BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message < WM_KEYDOWN || msg->message > WM_SYSCHAR)
        return FALSE;
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    if (target != this && target->m_parent != this)
        return FALSE;
    // Alt combinations and F10 are left to normal dispatch.
    if (msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP || msg->message == WM_SYSCHAR)
        return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // Enter presses the default button, whatever has the focus. With several default buttons
        // the last one counts; with none, the command is IDOK.
        int id = IDOK;
        for (CWnd* child : m_children)
            if (child->m_className == "BUTTON" && (child->m_style & BS_DEFPUSHBUTTON))
                id = child->m_ctrlId;
        SendMessage(WM_COMMAND, (WPARAM)id, 0);
        return TRUE;
    }
    // Other keys go to the control that has the focus, or to the dialog.
    target->WindowProc(msg->message, msg->wParam, msg->lParam);
    // The target has already received the message above, so letting it go on would deliver it
    // twice.
    return TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    // The control or command id is in the low word. Derived dialogs handle their own ids and leave
    // OK and Cancel to this version.
    switch (wParam & 0xFFFF) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

void CDialog::OnClose()
{
    // Goes through the command path, so an overridden OnCommand or OnCancel sees a close request
    // just as it sees Esc.
    SendMessage(WM_COMMAND, IDCANCEL, 0);
}

BOOL CDialog::DestroyWindow()
{
    return CWnd::DestroyWindow();
}

void CDialog::DrawControl(int, int)
{
    // The origin is not used; the flag is true for a dialog other than the host.
    ui::DrawDialog(this, afx::TheHost().wnd != this);
}

// ---- message boxes -----------------------------------------------------------------

namespace {

// The template and items point into this object's own buffers, so a box must not be copied and
// must outlive its window.
class CMessageBoxDlg : public CDialog {
public:
    CMessageBoxDlg(const char* text, const char* caption)
    {
        std::string body = text ? text : "";
        int textPx = std::max(ui::TextWidth(body), 120);
        int scale = afx::UiScale();
        // Four dialog units span 6 * scale pixels, and the 1 makes up for rounding down. At scale
        // 1, 150 pixels give 101 units, a width of 129 and a button at 39; at scale 2 they give 51
        // units, and the width rises to the minimum of 120.
        int textDu = textPx * 4 / (6 * scale) + 1;
        int width = std::max(textDu + 28, 120);
        m_items[0] = DlgItem{-1, "STATIC", m_body, 14, 12, textDu, 10, 0};
        m_items[1] = DlgItem{IDOK, "BUTTON", "OK", (width - 50) / 2, 32, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP};
        // Longer strings are cut to fit: 255 characters of caption and 1023 of text.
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

// The type is ignored: there is a single OK button, and each path returns IDOK.
int AfxMessageBoxIn(CWnd* owner, const char* text, const char* caption, UINT)
{
    // Every box is also one line on standard error, for a terminal or a script.
    std::string title = caption ? caption : "Error";
    afx::LogMessageBox(title.c_str(), text);
    // With scripted answers or a pending quit request nobody will press the button, so the log
    // line is all that appears.
    if (host::ScriptedAnswers() || host::QuitRequested())
        return IDOK;
    // The local shares its name with the namespace; a name before :: is never looked up as a
    // variable, so host::CurrentContext still means the namespace.
    afx::Host& host = afx::TheHost();
    // The box is drawn inside the main window, which needs that window's context to be current.
    if (host.window && host.context && host::CurrentContext() == host.context) {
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

// ---- the application --------------------------------------------------------------

static CWinApp* s_app = nullptr;

CWinApp::CWinApp(const char* appName)
{
    if (appName)
        m_appName = appName;
    // The object built last is the one AfxGetApp returns.
    s_app = this;
}

CWinApp::~CWinApp()
{
    // Destroying an older object must not clear a newer one.
    if (s_app == this)
        s_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return FALSE;
}

// A program does its work inside InitInstance, whose result is ignored. The exit code is 1 only if
// a modal dialog found no display.
int CWinApp::Run()
{
    if (m_appName.empty())
        m_appName = afx::AppName();
    host::WatchQuitRequests();
    InitInstance();
    return s_unseenDialog ? 1 : 0;
}

CWinApp* AfxGetApp()
{
    return s_app;
}

// The window the application names comes first; until it names one, the host dialog stands in,
// which may be null.
CWnd* AfxGetMainWnd()
{
    if (s_app && s_app->m_pMainWnd)
        return s_app->m_pMainWnd;
    return afx::TheHost().wnd;
}

void AfxEnableControlContainer() {}
