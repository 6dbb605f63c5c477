// The game object: start-up, the Space command and shutdown.
#include "glimmaze/game/game.h"

#include <GL/gl.h>

#include "glimmaze/app/game_options.h"
#include "platform/app/system.h"
#include "platform/gl/wgl.h"

// Starts in the title state, with z as the up axis. The zero lives are only a placeholder: Init
// sets them to 3.
CGame::CGame()
    : m_up{0.0f, 0.0f, 1.0f},
      m_eye{0.0f, 0.0f, 0.0f},
      m_center{0.0f, 0.0f, 0.0f},
      m_aspect(1.0f),
      m_width(0),
      m_height(0),
      m_showLevelBanner(1),
      m_bannerFrames(0),
      m_lives(0),
      m_gameOver(0),
      m_score(0),
      m_splashTexture(0),
      m_showSplash(1),
      m_paused(0),
      m_soundOn(1),
      m_soundNoticeFrames(0),
      m_noticeFontBase(0)
{
}

CGame::~CGame()
{
    // Windows keeps a display count for the cursor, so this call balances the ShowCursor(FALSE) at
    // the end of Init.
    ShowCursor(TRUE);
    if (g_options.replayPath.empty())  // a replay writes no scores
        m_best.Save();
}

BOOL CGame::Init()
{
    InitGL();
    m_best.Load();
    m_score = 0;
    m_lives = 3;
    m_board.Init();

    m_hero.m_board = &m_board;
    m_hero.m_game = this;
    m_hero.Init();

    BuildFont();
    // glCallLists adds this base to each character code, so 'A' (65) draws list 1065.
    glListBase(FONT_LIST_BASE);

    if (!g_options.mute && !g_options.noMusic) {
        m_musicDlg.Create(IDD_MUSIC_DIALOG, AfxGetMainWnd());
        m_musicDlg.Start();
    }

    m_enemies.m_board = &m_board;
    m_enemies.m_hero = &m_hero;
    m_enemies.m_game = this;
    m_enemies.Init();

    LoadSplash();
    ShowCursor(FALSE);
    return TRUE;
}

// Display lists 1000..1254 draw the codes 0..254 of a 30-pixel bold Arial.
void CGame::BuildFont()
{
    HFONT font = CreateFontA(30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Arial");
    HDC dc = wglGetCurrentDC();
    HGDIOBJ old = SelectObject(dc, font);
    wglUseFontBitmapsA(dc, 0, 255, FONT_LIST_BASE);
    // The font must be out of the device context before it is deleted, hence the old object goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(font);
}

void CGame::StartPlay()
{
    m_showSplash = 0;
    // The first start from the title skips this block and plays the world Init prepared; only a
    // finished game needs resetting.
    if (m_gameOver) {
        m_gameOver = 0;
        m_lives = 3;
        m_board.m_level = 0;
        m_board.Reset();
        m_score = 0;
    }
}
