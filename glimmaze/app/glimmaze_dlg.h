#pragma once
// The main window: a caption-less dialog over the whole screen that owns the
// OpenGL context, the frame timer and the game object.
#include "glimmaze/app/frame_watch.h"
#include "glimmaze/game/game.h"
#include "platform/app/afx.h"
#include "platform/gl/wgl.h"

// The held-key word: a bit per key held down.
enum : unsigned { KEY_UP = 0x01, KEY_DOWN = 0x02, KEY_RIGHT = 0x04, KEY_LEFT = 0x08, KEY_JUMP = 0x10 };
extern unsigned g_keys;

enum { ID_FRAME_TIMER = 17682, FRAME_PERIOD_MS = 25 };

class CGlimmazeDlg : public CDialog {
public:
    explicit CGlimmazeDlg(CWnd* parent = nullptr);
    ~CGlimmazeDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;  // the keyboard filter
    BOOL OnInitDialog() override;
    void OnOK() override {}  // Enter does nothing

    void OnSysKeyUp(UINT vk, UINT repeat, UINT flags) override;
    void OnSysKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnPaint() override;
    HCURSOR OnQueryDragIcon() override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;  // one tick: held keys, then one frame
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnEraseBkgnd(HDC dc) override;

    bool SetupPixelFormat();

    // Options beyond the original game (play_options.cpp).
    void PlaceMainWindow(bool windowed);  // full screen or a centred window on the chosen monitor
    void ToggleFullScreen();              // F11
    void OnOptionKey(WPARAM vk);          // P, M, F11 (and Space resuming a pause); they never set g_keys bits
    void OnActivateApp(BOOL active, DWORD threadId) override;  // another program took the keyboard: pause

    // The player's kept settings (kept_settings.cpp).
    void RestoreSound();                   // sound off as the settings say, before the first note
    void KeepScreen();                     // after F11: full screen or window, and the window's size
    void KeepWindowSize(int cx, int cy);   // after the player resized the window
    void KeepSound();                      // after M

    CGame m_game;
    CClientDC* m_pDC;
    UINT_PTR m_nTimerID;
    HICON m_hIcon;
    bool m_windowed;  // a window with a title bar rather than full screen
    CFrameWatch m_frameWatch;
};
