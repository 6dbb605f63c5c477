#pragma once
// The application framework: windows, dialogs, message loops and timers.
//
// What the game relies on:
// - One thread runs everything. A modal dialog (DoModal) runs a nested message
//   loop on it; loops nest.
// - Window timers keep the platform's WM_TIMER meaning: a due timer is
//   delivered only when no other message is waiting, at most one tick is
//   pending per timer (a slow frame never makes ticks pile up or be caught
//   up), and every timer keeps firing inside every nested modal loop.
// - Keyboard messages carry virtual-key codes: WM_KEYDOWN (auto-repeat
//   included) and WM_KEYUP for plain keys; keys pressed with Alt, and F10,
//   arrive as WM_SYSKEYDOWN / WM_SYSKEYUP. Typed text arrives as WM_CHAR in
//   Windows-1252. A key released while the window has no focus sends nothing.
// - Every message passes the target's PreTranslateMessage (and its parent
//   dialog's) before it is dispatched. A dialog's default handling sends Esc
//   to OnCancel and Enter to OnOK; Alt+F4 and the window manager's close
//   request end a dialog like Esc.
// - Dialogs other than the first visible one (the main window) are drawn
//   inside the main window, over the game's picture, at every buffer swap.
#include <string>
#include <vector>

#include "platform/app/wintypes.h"

#ifdef _WIN32
// On Windows too the game's MessageBoxA is the framework's box, so that both
// systems show the same box (and the headless back end answers it): the
// SDK's name is made to name it (platform/win32/win32_user32.cpp). Before the classes: CWnd::MessageBox
// is CWnd::MessageBoxA under the SDK's names, and keeps naming the same member.
int glzMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
#undef MessageBoxA
#define MessageBoxA glzMessageBoxA
#endif

class CWnd;

// ---- resources -----------------------------------------------------------

// One control of a dialog template. Sizes in dialog units.
struct DlgItem {
    int id;                 // -1 for none
    const char* className;  // "STATIC", "BUTTON", "EDIT", or a registered class such as "MIDI_KB"
    const char* text;
    int x, y, cx, cy;
    DWORD style;
};

struct DlgTemplate {
    UINT id;
    const char* caption;    // nullptr: no caption bar
    DWORD style;            // WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU, DS_CENTER, ...
    int x, y, cx, cy;       // dialog units
    const DlgItem* items;
    int itemCount;
};

struct StringRes {
    UINT id;
    const char* text;
};

struct IconRes {
    UINT id;
    int width, height;
    const unsigned char* rgba;  // width * height * 4, top row first
};

struct AfxResources {
    const DlgTemplate* dialogs;
    int dialogCount;
    const StringRes* strings;
    int stringCount;
    const IconRes* icons;
    int iconCount;
};

// Every program registers its own resource table at start-up, before it
// creates a window (a table registered later replaces the earlier one).
// Until then every look-up below finds nothing.
void AfxSetResources(const AfxResources* resources);

const DlgTemplate* AfxFindDialog(UINT id);
// Copies string id of the registered table into buffer (at most size - 1
// characters, zero-terminated); returns the number of characters copied, 0
// when there is no such string. (The framework's overload of the SDK's
// LoadStringA, without a module handle.)
int LoadStringA(UINT id, char* buffer, int size);

// ---- windows ---------------------------------------------------------------

class CMenu {
public:
    struct Item {
        UINT flags;
        UINT id;
        std::string text;
    };
    BOOL AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
    std::vector<Item> m_items;
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Binds control id's text to value: from the control when saving, to it otherwise.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);

class CWnd {
public:
    CWnd();
    virtual ~CWnd();

    HWND m_hWnd = nullptr;  // the window's handle while it exists, null otherwise

    // The window a handle of this framework stands for (null for null).
    static CWnd* FromHandle(HWND handle) { return reinterpret_cast<CWnd*>(handle); }
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The desktop window: its rectangle is the primary display's, at its current mode.
    static CWnd* GetDesktopWindow();

    // Called for every message before it is dispatched; TRUE swallows it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Dispatches a message to the handlers below.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL DestroyWindow();

    // Handlers. Each base version does the default processing of its message.
    virtual void OnTimer(UINT_PTR id);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnPaint();
    virtual HCURSOR OnQueryDragIcon();
    virtual void OnDestroy();
    virtual BOOL OnEraseBkgnd(HDC dc);
    virtual void OnSysKeyDown(UINT vk, UINT repeat, UINT flags);
    virtual void OnSysKeyUp(UINT vk, UINT repeat, UINT flags);
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnClose();
    // The program's windows gained (active) or lost the keyboard to another program.
    virtual void OnActivateApp(BOOL active, DWORD threadId);

    // Default processing of the message being handled.
    LRESULT Default();
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* timerProc);
    BOOL KillTimer(UINT_PTR id);

    // A modal box drawn inside the main window; caption null: the application's name.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    // Removes, then adds style bits; for the main window WS_CAPTION gives it a
    // title bar and WS_THICKFRAME makes it resizable. Takes effect at once.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL IsIconic() const;
    BOOL IsWindowVisible() const;
    void ShowWindow(int show);  // 0 hide, otherwise show
    HICON SetIcon(HICON icon, BOOL big);
    CMenu* GetSystemMenu(BOOL revert);
    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const { return m_parent; }
    int GetDlgCtrlID() const { return m_ctrlId; }
    void SetWindowText(const char* text);
    std::string GetWindowText() const;
    void SetFocus();

    // ---- internals shared with the platform's implementation ----
    CWnd* m_parent = nullptr;
    int m_ctrlId = 0;
    std::string m_text;
    std::string m_className;
    RECT m_rect = {0, 0, 0, 0};       // pixels, relative to the parent's client area (top level: the screen)
    DWORD m_style = 0;
    bool m_visible = false;
    bool m_iconic = false;
    std::vector<CWnd*> m_children;    // owned controls
    CMenu m_systemMenu;
    HICON m_icons[2] = {nullptr, nullptr};
    const MSG* m_currentMsg = nullptr;
    virtual void DrawControl(int originX, int originY);  // paints a control (platform UI)
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the window from the template, sends WM_INITDIALOG and runs a
    // nested message loop until EndDialog; returns EndDialog's result.
    virtual INT_PTR DoModal();
    // Creates the window modeless (visible only when the template says so).
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();       // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();   // EndDialog(IDCANCEL)
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    BOOL DestroyWindow() override;

    // Creates the window of a modal run without running its loop, and destroys
    // it again: DoModal is CreateModalWindow, the loop, DestroyModalWindow.
    // The simulator drives the main window's modal state with these.
    BOOL CreateModalWindow();
    void DestroyModalWindow();
    void DrawControl(int originX, int originY) override;
    bool CreateFromTemplate(const DlgTemplate* tpl, CWnd* parent, bool modal);

    UINT m_templateId;
    const DlgTemplate* m_runtimeTemplate = nullptr;  // a template built in code
    bool m_ended = false;
    int m_result = 0;
    CWnd* m_focus = nullptr;
};

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    virtual BOOL InitInstance();
    // Runs the application: InitInstance, then the process's end. Returns the exit code.
    int Run();
    CWnd* m_pMainWnd = nullptr;
    std::string m_appName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
void AfxEnableControlContainer();
// A modal box with the application's name as caption.
int AfxMessageBox(const char* text, UINT type = MB_OK);
// The framework's message box: a modal box drawn inside the main window
// (owner null: the main window). (MessageBoxA comes to the same box on
// systems without the SDK.)
int AfxMessageBoxIn(CWnd* owner, const char* text, const char* caption, UINT type);

// Custom control classes (such as "MIDI_KB") register a factory.
typedef CWnd* (*ControlFactory)();
void AfxRegisterControlClass(const char* className, ControlFactory factory);

HICON LoadIconRes(UINT id);

// Painting a minimised window: the icon is all there is to see.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* wnd) : m_wnd(wnd), m_hDC(nullptr) {}
    CWnd* m_wnd;
    HDC m_hDC;
};
