/*
 * Hosts the game in a dialog window and drives it from a timer. OnInitDialog places the window,
 * creates the OpenGL context, starts the game and then the timer. PreTranslateMessage records the
 * held movement keys in g_keys, and each OnTimer turns them into moves before drawing a frame, so
 * movement follows the timer and not the keyboard's repeat rate. OnDestroy takes the session,
 * timer, context and device context down again.
 */
#include "glimmaze/app/glimmaze_dlg.h"

#include <GL/gl.h>

#include <chrono>

#include "glimmaze/app/about_dlg.h"
#include "glimmaze/app/game_options.h"
#include "glimmaze/app/replay_session.h"
#include "glimmaze/app/resource_ids.h"
#include "platform/app/key_message.h"
#include "platform/app/system.h"
#include "platform/midi/tunewright.h"

unsigned g_keys = 0;

CGlimmazeDlg::CGlimmazeDlg(CWnd* parent)
    : CDialog(IDD_GLIMMAZE_DIALOG, parent),
      m_pDC(nullptr),
      m_nTimerID(0),
      m_hIcon(LoadIconRes(IDR_MAINFRAME)),
      m_windowed(g_options.windowed)
{
    // The music control's class; registering it starts loading the SoundFont,
    // so the tune's first notes are not lost to the loading.
    if (!g_options.mute && !g_options.noMusic)
        RegisterMidiKbClass();
}

CGlimmazeDlg::~CGlimmazeDlg()
{
    // Null after OnDestroy, which makes this a no-op; it matters only when the window was not
    // destroyed that way.
    delete m_pDC;
}

// ---- start-up and shutdown ---------------------------------------------------

BOOL CGlimmazeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (CMenu* sysMenu = GetSystemMenu(FALSE)) {
        char about[100];
        if (LoadStringA(IDS_ABOUTBOX, about, sizeof(about)) > 0) {
            sysMenu->AppendMenu(MF_SEPARATOR);
            sysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // PlaceMainWindow also serves full screen on another monitor; the branch below covers only the
    // desktop window's rectangle.
    if (m_windowed || g_options.display != 0) {
        PlaceMainWindow(m_windowed);
    } else {
        RECT desktop;
        GetDesktopWindow()->GetWindowRect(&desktop);
        MoveWindow(desktop.left, desktop.top, desktop.right - desktop.left, desktop.bottom - desktop.top, TRUE);
    }

    // The order matters: SetupPixelFormat takes its handle from m_pDC and makes the context
    // current, and glGetString below needs a current context.
    m_pDC = new CClientDC(this);
    SetupPixelFormat();
    m_game.Init();
    m_game.m_renderScale = g_options.renderScale;
    m_frameWatch.Start((const char*)glGetString(GL_RENDERER), g_options.renderScale);
    RestoreSound();
    if (m_windowed)
        ShowCursor(TRUE);  // the game hides it; a window keeps it
    m_nTimerID = SetTimer(ID_FRAME_TIMER, FRAME_PERIOD_MS, nullptr);
    StartReplaySession(this);
    return TRUE;
}

bool CGlimmazeDlg::SetupPixelFormat()
{
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;

    HDC dc = m_pDC->GetSafeHdc();
    int format = ChoosePixelFormat(dc, &pfd);
    if (format == 0) {
        MessageBox("ChoosePixelFormat failed");
        return false;
    }
    if (!SetPixelFormat(dc, format, &pfd)) {
        MessageBox("SetPixelFormat failed");
        return false;
    }
    format = GetPixelFormat(dc);
    DescribePixelFormat(dc, format, sizeof(PIXELFORMATDESCRIPTOR), &pfd);
    HGLRC context = wglCreateContext(dc);
    wglMakeCurrent(dc, context);
    return true;
}

void CGlimmazeDlg::OnDestroy()
{
    // The replay session ends first, while the window, the timer and the context still exist.
    StopReplaySession();
    CDialog::OnDestroy();
    KillTimer(m_nTimerID);
    // The handle is fetched before the context is released, as afterwards there is no current one
    // to ask for.
    HGLRC context = wglGetCurrentContext();
    wglMakeCurrent(nullptr, nullptr);
    if (context)
        wglDeleteContext(context);
    delete m_pDC;
    // Cleared so that the destructor does not delete it a second time.
    m_pDC = nullptr;
}

// ---- the keyboard filter and the frame timer ---------------------------------------

static unsigned HeldKeyBit(WPARAM vk)
{
    switch (vk) {
    case VK_UP: return KEY_UP;
    case VK_DOWN: return KEY_DOWN;
    case VK_RIGHT: return KEY_RIGHT;
    case VK_LEFT: return KEY_LEFT;
    case VK_CONTROL: return KEY_JUMP;
    // No bit, so other keys leave g_keys unchanged both when pressed and when released.
    default: return 0;
    }
}

BOOL CGlimmazeDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        g_keys |= HeldKeyBit(msg->wParam);
        if (msg->wParam == VK_SPACE && m_game.m_showSplash) {
            // Drops movement keys held on the splash screen, so play starts at rest; a held key
            // counts again only with its next key-down message.
            g_keys = 0;
            m_game.StartPlay();
        } else if (msg->wParam == VK_SHIFT && m_game.m_gameOver) {
            m_game.m_best.Reset();
        } else if (!keymsg::WasDown(msg->lParam)) {  // not an auto-repeat
            // Option keys act once per press; a toggle would otherwise flip back and forth while
            // its key is held down.
            OnOptionKey(msg->wParam);
        }
    } else if (msg->message == WM_KEYUP) {
        g_keys &= ~HeldKeyBit(msg->wParam);
    }
    // The keys handled above are passed on too, so the dialog's own key handling still sees them.
    return CDialog::PreTranslateMessage(msg);
}

void CGlimmazeDlg::OnTimer(UINT_PTR id)
{
    // Game over and pause stop only the moves; the frame below is still drawn. The keys are tested
    // one by one, so turning, walking and jumping combine in one tick.
    if (!m_game.m_gameOver && !m_game.m_paused) {
        if (g_keys & KEY_UP)
            m_game.MoveForward();
        if (g_keys & KEY_DOWN)
            m_game.MoveBackward();
        if (g_keys & KEY_RIGHT)
            m_game.TurnRight();
        if (g_keys & KEY_LEFT)
            m_game.TurnLeft();
        if (g_keys & KEY_JUMP)
            m_game.Jump();
    }
    // Only scene frames are timed, and only while the watch is on.
    using Clock = std::chrono::steady_clock;
    // Decided before the frame is drawn, so both clock readings are taken or neither is.
    const bool timed = m_frameWatch.Watching() && !m_game.m_showSplash;
    const Clock::time_point start = timed ? Clock::now() : Clock::time_point();
    m_game.RenderFrame();
    if (timed)
        m_frameWatch.SceneFrame(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    CDialog::OnTimer(id);
}

void CGlimmazeDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    RECT client;
    GetClientRect(&client);
    // The viewport and the view size both come from the client rectangle read here, not from cx
    // and cy, so they agree with each other.
    glViewport(0, 0, client.right, client.bottom);
    m_game.SetViewSize(client.right - client.left, client.bottom - client.top);
    m_game.InitGL();
    KeepWindowSize(client.right - client.left, client.bottom - client.top);
}

void CGlimmazeDlg::OnSysKeyDown(UINT vk, UINT repeat, UINT flags)
{
    CDialog::OnSysKeyDown(vk, repeat, flags);
}

void CGlimmazeDlg::OnSysKeyUp(UINT vk, UINT repeat, UINT flags)
{
    CDialog::OnSysKeyUp(vk, repeat, flags);
}

// ---- the window menu and painting -------------------------------------------------

void CGlimmazeDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows uses the low four bits of a system command internally, so they are masked off;
    // IDM_ABOUTBOX must therefore have those bits zero to match.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(id, lParam);
    }
}

void CGlimmazeDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.m_hDC, 0);
        RECT rect;
        GetClientRect(&rect);
        // Centres the icon, the + 1 rounding an odd gap up: 35 pixels around a 32 pixel icon give
        // (3 + 1) / 2 = 2.
        int x = (rect.right - rect.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (rect.bottom - rect.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(dc.m_hDC, x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CGlimmazeDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

BOOL CGlimmazeDlg::OnEraseBkgnd(HDC)
{
    // Reports the background as erased without painting it, so no blank fill flickers between
    // frames.
    return TRUE;
}
