// CWnd: handlers with default processing, timers, geometry, resources.
#include <algorithm>
#include <cstring>

#include "platform/app/internal.h"
#include "platform/app/key_message.h"
#include "platform/app/ui.h"

// ---- resources -----------------------------------------------------------

namespace {

const AfxResources kNoResources = {nullptr, 0, nullptr, 0, nullptr, 0};
// Never null, so the lookups need no check: with nothing registered their loops run over zero
// entries.
const AfxResources* s_resources = &kNoResources;

}  // namespace

// Keeps the pointer without copying the tables, so they must outlive their use, including the
// dialog and icon pointers handed out below. Null goes back to the empty set.
void AfxSetResources(const AfxResources* resources)
{
    s_resources = resources ? resources : &kNoResources;
}

const DlgTemplate* AfxFindDialog(UINT id)
{
    const AfxResources& res = *s_resources;
    for (int i = 0; i < res.dialogCount; i++)
        if (res.dialogs[i].id == id)
            return &res.dialogs[i];
    return nullptr;
}

// Returns the number of characters copied, without the terminator, and cuts long text to fit:
// "Hello" with size 4 gives "Hel" and 3. An unknown id leaves an empty string and returns 0, as an
// empty resource string does.
int LoadStringA(UINT id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    const AfxResources& res = *s_resources;
    for (int i = 0; i < res.stringCount; i++) {
        if (res.strings[i].id == id) {
            int n = (int)std::min<size_t>(std::strlen(res.strings[i].text), (size_t)size - 1);
            std::memcpy(buffer, res.strings[i].text, (size_t)n);
            buffer[n] = 0;
            return n;
        }
    }
    return 0;
}

// The handle is simply the address of the table entry, so nothing is allocated and there is
// nothing to free.
HICON LoadIconRes(UINT id)
{
    const AfxResources& res = *s_resources;
    for (int i = 0; i < res.iconCount; i++)
        if (res.icons[i].id == id)
            return (HICON)&res.icons[i];
    return nullptr;
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text)
{
    m_items.push_back(Item{flags, id, text ? text : ""});
    return TRUE;
}

// Copies from control to value when m_bSaveAndValidate is set, otherwise from value to control. A
// missing control leaves value as it was.
void DDX_Text(CDataExchange* pDX, int id, std::string& value)
{
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        control->SetWindowText(value.c_str());
}

// ---- CWnd ------------------------------------------------------------------

CWnd::CWnd() {}

// By now the derived part is gone, so WM_DESTROY reaches CWnd's own OnDestroy. A class whose
// OnDestroy override must run has to be destroyed through DestroyWindow earlier.
CWnd::~CWnd()
{
    if (m_hWnd)
        CWnd::DestroyWindow();
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = afx::MakeMsg(this, message, wParam, lParam);
    // Handlers can send further messages to the same window, so the outer message is put back
    // afterwards; otherwise Default() would lose it. The object must still exist when the handler
    // returns.
    const MSG* saved = m_currentMsg;
    m_currentMsg = &msg;
    LRESULT result = 0;
    switch (message) {
    case WM_TIMER: OnTimer(wParam); break;
    // Width is in the low word and height in the high word, as MoveWindow packs them: 640 by 480
    // travels as 0x01E00280.
    case WM_SIZE: OnSize((UINT)wParam, (int)(lParam & 0xFFFF), (int)((lParam >> 16) & 0xFFFF)); break;
    case WM_SYSCOMMAND: OnSysCommand((UINT)wParam, lParam); break;
    case WM_PAINT: OnPaint(); break;
    case WM_QUERYDRAGICON: result = (LRESULT)OnQueryDragIcon(); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_ERASEBKGND: result = OnEraseBkgnd((HDC)wParam); break;
    case WM_SYSKEYDOWN: OnSysKeyDown((UINT)wParam, (UINT)(lParam & 0xFFFF), (UINT)(lParam >> 16)); break;
    case WM_SYSKEYUP: OnSysKeyUp((UINT)wParam, (UINT)(lParam & 0xFFFF), (UINT)(lParam >> 16)); break;
    case WM_KEYDOWN: OnKeyDown((UINT)wParam, (UINT)(lParam & 0xFFFF), (UINT)(lParam >> 16)); break;
    case WM_CHAR: OnChar((UINT)wParam, (UINT)(lParam & 0xFFFF), (UINT)(lParam >> 16)); break;
    case WM_COMMAND: result = OnCommand(wParam, lParam); break;
    case WM_CLOSE: OnClose(); break;
    case WM_ACTIVATEAPP: OnActivateApp((BOOL)wParam, (DWORD)lParam); break;
    default: result = Default(); break;
    }
    m_currentMsg = saved;
    return result;
}

// Uses the stored raw message, so a handler that passes changed arguments to its base class does
// not change the default processing. Outside a message it returns 0.
LRESULT CWnd::Default()
{
    if (!m_currentMsg)
        return 0;
    return DefWindowProc(m_currentMsg->message, m_currentMsg->wParam, m_currentMsg->lParam);
}

// Default actions go on as new messages, so overrides can step in at each stage: Alt+F4 becomes
// WM_SYSCOMMAND with SC_CLOSE, then WM_CLOSE, then DestroyWindow.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && keymsg::WithAlt(lParam))
            SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_SPACE && keymsg::WithAlt(lParam))
            SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF063 still counts as SC_CLOSE.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(WM_CLOSE); break;
        case SC_MINIMIZE: ui::MinimizeHost(this); break;
        case SC_RESTORE: ui::RestoreHost(this); break;
        case SC_KEYMENU:
            if (lParam == ' ')
                ui::RunSystemMenu(this);
            break;
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

// Calls the handler directly and returns its result; nothing is queued. Without a window the
// message is dropped, so WM_DESTROY must be sent before m_hWnd is cleared.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return 0;
    return WindowProc(message, wParam, lParam);
}

void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnPaint() { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return nullptr; }
void CWnd::OnDestroy() { Default(); }
BOOL CWnd::OnEraseBkgnd(HDC) { return (BOOL)Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
void CWnd::OnClose() { Default(); }

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Owned top-level windows go first, without their own DestroyWindow override.
    std::vector<CWnd*> owned;
    // Collected first because each destruction unregisters a window, which would disturb a loop
    // over the live list.
    for (CWnd* w : afx::TopLevelWindows())
        if (w != this && w->m_parent == this)
            owned.push_back(w);
    for (CWnd* w : owned)
        w->CWnd::DestroyWindow();

    // Sent while the children still exist, so OnDestroy can still read its controls.
    SendMessage(WM_DESTROY);
    // Children belong to this window and are deleted here, so they must be allocated with new.
    // Owned top-level windows are destroyed above but not deleted.
    for (CWnd* child : m_children) {
        child->CWnd::DestroyWindow();
        delete child;
    }
    m_children.clear();
    afx::KillAllTimers(this);
    bool wasHost = afx::TheHost().wnd == this;
    afx::UnregisterWindow(this);
    // Makes a repeated DestroyWindow return FALSE and lets the destructor skip the teardown.
    m_hWnd = nullptr;
    m_visible = false;
    if (wasHost)
        afx::DestroyHostWindow();
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*)
{
    if (!m_hWnd)
        return 0;
    afx::SetWndTimer(this, id, elapseMs);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return afx::KillWndTimer(this, id);
}

// No caption: the application's name, as the framework gives it.
int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    return AfxMessageBoxIn(this, text, caption ? caption : afx::AppName().c_str(), type);
}

// Always starts at 0,0 and takes the full size of m_rect, with no deduction for a caption; a
// minimized window reports an empty area.
void CWnd::GetClientRect(RECT* rect) const
{
    int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    if (m_iconic)
        w = h = 0;
    *rect = RECT{0, 0, w, h};
}

void CWnd::GetWindowRect(RECT* rect) const
{
    *rect = m_rect;
}

// The rectangle and the host window are updated before WM_SIZE, so OnSize sees the new geometry.
// WM_SIZE is sent for a pure move too; before the window exists only the rectangle is stored and
// the host call made.
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    m_rect = RECT{x, y, x + width, y + height};
    ui::MoveHost(this);
    if (m_hWnd)
        SendMessage(WM_SIZE, SIZE_RESTORED, (LPARAM)((height << 16) | (width & 0xFFFF)));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    // Bits are removed before others are added, so one named in both ends up set.
    m_style = (m_style & ~remove) | add;
    ui::MoveHost(this);
    return TRUE;
}

BOOL CWnd::IsIconic() const { return m_iconic; }
BOOL CWnd::IsWindowVisible() const { return m_visible; }

void CWnd::ShowWindow(int show)
{
    m_visible = show != 0;
    ui::ShowHost(this);
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    HICON old = m_icons[big ? 1 : 0];
    m_icons[big ? 1 : 0] = icon;
    ui::SetHostIcon(this, icon);
    return old;
}

// Filled on first use and kept, so later changes to the returned menu persist. The pointer refers
// to a member and is good only while the window object lives.
CMenu* CWnd::GetSystemMenu(BOOL)
{
    if (m_systemMenu.m_items.empty()) {
        m_systemMenu.AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        m_systemMenu.AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    }
    return &m_systemMenu;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    for (CWnd* child : m_children)
        if (child->m_ctrlId == id)
            return child;
    return nullptr;
}

void CWnd::SetWindowText(const char* text)
{
    m_text = text ? text : "";
}

std::string CWnd::GetWindowText() const
{
    return m_text;
}

// Starts at the parent, so a dialog does not record itself. The nearest enclosing dialog just
// notes the control; no focus message is sent, and without such a dialog nothing happens.
void CWnd::SetFocus()
{
    for (CWnd* w = m_parent; w; w = w->m_parent)
        if (CDialog* dlg = dynamic_cast<CDialog*>(w)) {
            dlg->m_focus = this;
            return;
        }
}

void CWnd::DrawControl(int, int) {}

// ---- the desktop ---------------------------------------------------------------

class CDesktopWnd : public CWnd {};

// The desktop's rectangle is asked afresh each time (the display may change
// mode); without a display it keeps the last one known.
CWnd* CWnd::GetDesktopWindow()
{
    // One shared object: a later call also changes the rectangle seen through a pointer obtained
    // earlier.
    static CDesktopWnd desktop;
    int x = 0, y = 0, width = 0, height = 0;
    if (host::DesktopRect(&x, &y, &width, &height))
        desktop.m_rect = RECT{x, y, x + width, y + height};
    return &desktop;
}
