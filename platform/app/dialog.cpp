// Dialogs made from templates: their controls laid out in pixels, the host
// window for the first one shown, the modal loop, and the keys a dialog
// handles itself (Esc, Enter).
#include <algorithm>
#include <cstdio>

#include "platform/app/internal.h"
#include "platform/app/ui.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId)
{
    m_parent = parent;
}

CDialog::~CDialog()
{
    if (m_hWnd)
        CWnd::DestroyWindow();
}

bool CDialog::CreateFromTemplate(const DlgTemplate* tpl, CWnd* parent, bool modal)
{
    if (!tpl)
        return false;
    if (parent)
        m_parent = parent;
    if (!m_parent && modal)
        m_parent = AfxGetMainWnd();
    if (m_parent == this)
        m_parent = nullptr;
    m_text = tpl->caption ? tpl->caption : "";
    m_style = tpl->style;
    m_ended = false;
    m_result = 0;

    bool host = !afx::TheHost().window && (modal || (tpl->style & WS_VISIBLE));
    if (modal || (tpl->style & WS_VISIBLE))
        host::OpenDisplay();  // a dialog that shows is measured on the real screen
    int width = afx::DuX(tpl->cx), height = afx::DuY(tpl->cy);
    int captionHeight = (!host && (tpl->style & WS_CAPTION)) ? ui::TextHeight() + 8 : 0;
    height += captionHeight;
    int x = afx::DuX(tpl->x), y = afx::DuY(tpl->y);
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
    m_hWnd = afx::HandleOf(this);
    afx::RegisterWindow(this);

    m_focus = nullptr;
    for (int i = 0; i < tpl->itemCount; i++) {
        const DlgItem& item = tpl->items[i];
        CWnd* control = afx::MakeControl(item);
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
    if (modal)
        afx::ModalStack().push_back(this);
    SendMessage(WM_INITDIALOG);
    if (m_hWnd)
        OnInitDialog();
    return m_hWnd != nullptr;
}

BOOL CDialog::CreateModalWindow()
{
    const DlgTemplate* tpl = m_runtimeTemplate ? m_runtimeTemplate : AfxFindDialog(m_templateId);
    return CreateFromTemplate(tpl, nullptr, true);
}

void CDialog::DestroyModalWindow()
{
    if (m_hWnd)
        DestroyWindow();
    auto& stack = afx::ModalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

// A modal dialog could not be shown: the application's run ends with 1.
static bool s_unseenDialog = false;

namespace afx {
bool AnyDialogUnseen() { return s_unseenDialog; }
}  // namespace afx

INT_PTR CDialog::DoModal()
{
    if (!CreateModalWindow())
        return -1;
    if (!m_ended && !host::ScriptedAnswers() && !afx::TheHost().window) {
        // Nobody could ever answer a dialog that cannot be shown.
        std::fprintf(stderr, "%s: no display to show \"%s\"\n", afx::AppName().c_str(),
                     m_text.empty() ? afx::AppName().c_str() : m_text.c_str());
        s_unseenDialog = true;
        EndDialog(IDCANCEL);
    }
    if (!m_ended)
        afx::RunModalLoop(this);
    int result = m_result;
    DestroyModalWindow();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    const DlgTemplate* tpl = m_runtimeTemplate ? m_runtimeTemplate : AfxFindDialog(templateId);
    return CreateFromTemplate(tpl, parent, false);
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    afx::PutCaretAtEnd(m_focus);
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

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message < WM_KEYDOWN || msg->message > WM_SYSCHAR)
        return FALSE;
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    if (target != this && target->m_parent != this)
        return FALSE;
    if (msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP || msg->message == WM_SYSCHAR)
        return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        int id = IDOK;
        for (CWnd* child : m_children)
            if (child->m_className == "BUTTON" && (child->m_style & BS_DEFPUSHBUTTON))
                id = child->m_ctrlId;
        SendMessage(WM_COMMAND, (WPARAM)id, 0);
        return TRUE;
    }
    // Other keys go to the control that has the focus, or to the dialog.
    target->WindowProc(msg->message, msg->wParam, msg->lParam);
    return TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    switch (wParam & 0xFFFF) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

void CDialog::OnClose()
{
    SendMessage(WM_COMMAND, IDCANCEL, 0);
}

BOOL CDialog::DestroyWindow()
{
    return CWnd::DestroyWindow();
}

void CDialog::DrawControl(int, int)
{
    ui::DrawDialog(this, afx::TheHost().wnd != this);
}
