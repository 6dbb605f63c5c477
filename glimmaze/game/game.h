#pragma once
// The game object: owns the world, the music window and the best-scores
// table, and holds the counters, the screen-state flags and the camera.
//
// States, read from the two flags:
//   title / waiting: m_showSplash 1, m_gameOver 0
//   playing:         m_showSplash 0, m_gameOver 0
//   game over:       m_showSplash 1, m_gameOver 1
//
// Its methods live in this folder, one file per job: game.cpp (start-up and
// a new game), key_commands.cpp, game_camera.cpp, game_view.cpp,
// game_frame.cpp, game_splash.cpp, game_sound.cpp, game_best_score.cpp,
// game_pause.cpp.
#include <GL/gl.h>

#include <map>
#include <vector>

#include "glimmaze/audio/music_dlg.h"
#include "glimmaze/render/math3d.h"
#include "glimmaze/render/scene_scaler.h"
#include "glimmaze/render/window_picture.h"
#include "glimmaze/scores/score_table.h"
#include "glimmaze/world/board/board.h"
#include "glimmaze/world/enemies/enemy_group.h"
#include "glimmaze/world/hero/hero.h"

enum { SOUND_EAT = 1, SOUND_DEATH = 2, SOUND_GAME_OVER = 3 };
enum { FONT_LIST_BASE = 1000 };
// Pixels the 30-pixel bold Arial of the font lists reaches below its baseline.
enum { FONT_DESCENT = 6 };

// The camera's smoothed heading; only CGame::UpdateCamera uses it. Never reset.
extern Vec3 g_followDir;

class CGame {
public:
    CGame();
    virtual ~CGame();

    BOOL Init();
    void StartPlay();

    // Key commands, run by the frame timer for the held keys.
    void MoveForward();
    void MoveBackward();
    void TurnLeft();
    void TurnRight();
    void Jump();

    // Scene and camera (game_camera.cpp). UpdateCamera moves the camera one
    // step after the hero; LoadCamera sets the projection and the camera's
    // model-view matrix from where it stands.
    BOOL InitGL();
    void SetViewSize(int width, int height);
    void UpdateCamera();
    void LoadCamera() const;

    // View operations (game_view.cpp): pixels counted from the top-left
    // corner, y downward.
    void ScreenToWorld(int px, int py, Vec3& out) const;
    bool ProjectToScreen(const Vec3& point, int& x, int& y) const;
    bool IsOnScreen(const Vec3& point) const;

    // One frame (game_frame.cpp), run by the frame timer after the key
    // commands: Step unless paused, then Draw. Step advances the world in
    // the designed order (camera, board, enemies and their contact test,
    // hero, banner); the contact test may open the name entry, whose own
    // frames run meanwhile. Every frame, paused or not, then counts the
    // sound notice down. Draw shows what the last step left, changing
    // nothing but the drawing's caches.
    void RenderFrame();
    void Step();
    void Draw() const;
    void LoadSplash();           // game_splash.cpp
    BOOL PlaySoundEffect(int number);  // game_sound.cpp
    void EnterBestScore();       // game_best_score.cpp

    // Options beyond the original keys (game_pause.cpp). P pauses play (not
    // the splash): the ticks still draw the last step's picture, but nothing
    // moves. M switches all sound off and on.
    void TogglePause();
    void ToggleSound();

    Vec3 m_up;
    Vec3 m_eye;
    Vec3 m_center;
    float m_aspect;
    int m_width;
    int m_height;
    CBoard m_board;
    int m_showLevelBanner;
    int m_bannerFrames;
    CHero m_hero;
    CEnemyGroup m_enemies;
    CMusicDlg m_musicDlg;
    int m_lives;
    int m_gameOver;
    int m_score;
    CScoreTable m_best;
    GLuint m_splashTexture;
    int m_showSplash;
    int m_paused;   // set only while playing; P clears it again
    int m_soundOn;  // 0 after M: everything plays on at volume 0
    int m_soundNoticeFrames;  // frames left of the "Sound off" / "Sound on" notice after M
    GLuint m_noticeFontBase;  // the notices' large font lists; 0 until P or M is first pressed
    // The scene's drawing size over the window's, MIN_RENDER_SCALE to 1; the
    // texts and the splash are drawn at the window's size whatever it is.
    double m_renderScale = 1.0;
    // The scaler the scene frames draw through, its target kept from one
    // scene frame to the next: the benchmark times its scaling-up between
    // frames.
    CSceneScaler& SceneScaler() const { return m_sceneScaler; }

private:
    // What the last step leaves for the drawing.
    struct ShownFrame {
        bool scene = false;    // the splash was off as the frame began: a scene frame
        bool play = false;     // and the game was not over: enemies and hero are drawn
        bool banner = false;   // the level banner is drawn
        // The "Sound off" / "Sound on" notice is drawn: set by every frame,
        // paused or not, as it counts the notice's frames down.
        bool soundNotice = false;
        // Frames were drawn while the step ran (the name entry's, after the
        // last life): the frame ends as a scene frame over the last of them,
        // with only the hero and the texts.
        bool interrupted = false;
    };

    bool StepBanner();  // counts the banner's frames; true when this frame shows it
    void PrepareWindowDepth(bool interrupted) const;
    void DrawScene(const ShownFrame& frame) const;
    void DrawCounters(const ShownFrame& frame) const;
    void DrawSplash(const ShownFrame& frame) const;
    static void DrawNothing();
    void DrawSplashPicture() const;
    // What the splash's quad is drawn from besides the title picture.
    struct SplashView {
        Vec3 eye, center;
        float aspect;
        int width, height;
    };
    static bool SameView(const SplashView& a, const SplashView& b);
    void DrawBestScores() const;
    void BuildNoticeFont();
    void DrawNotice(bool sound) const;
    void DrawCentred(GLuint base, int y, int shadow, const char* text) const;
    int TextAdvance(GLuint base, const char* text) const;
    void CentreRasterPosition(GLfloat position[4]) const;
    void MeasureAdvance(GLuint base, unsigned char code, int* advance) const;
    void DrawCounter(int y, float r, float g, float b, const char* text) const;
    void BuildFont();
    void DrawText(int x, int y, float r, float g, float b, const char* text) const;
    void TextStateOn() const;
    void TextStateOff() const;

    ShownFrame m_shown;
    unsigned long m_framesDrawn = 0;
    mutable CSceneScaler m_sceneScaler;  // the drawing's cache
    // The drawing's cache: the splash's picture from a camera at rest, the
    // view it was kept from, the view of the last splash frame and how many
    // splash frames in a row before this one had that same view.
    mutable CWindowPicture m_splashPicture;
    mutable SplashView m_keptSplashView = {}, m_lastSplashView = {};
    mutable int m_splashViewRepeats = 0;
    mutable bool m_windowDepthOwed = false;  // the window's depth is to be cleared before it is next drawn into
    // Per font list base, each character code's advance in pixels once measured.
    enum { UNMEASURED = -1 };
    mutable std::map<GLuint, std::vector<int>> m_glyphAdvances;
    // The window centre's raster position, and the frame it was found for.
    mutable GLfloat m_centre[4] = {};
    mutable unsigned long m_centreFrame = ~0ul;
};
