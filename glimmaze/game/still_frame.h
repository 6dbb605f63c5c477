#pragma once
// A paused game's frame: what drawing a frame advances by itself (the board's
// spin and bursts, the apples' jitter from GameRandom, the hero's bob and
// jump, the level banner's count) is put back when the frame is done, so
// every paused tick draws the same still picture and play resumes exactly
// where it stopped. The enemies and the camera are kept still by the frame
// itself (CEnemyGroup::DrawAll, CGame::UpdateCamera).
#include <cstdint>

#include "glimmaze/render/math3d.h"
#include "glimmaze/world/board/board.h"

class CGame;

class CStillFrame {
public:
    explicit CStillFrame(CGame& game);  // holds nothing unless the game is paused
    ~CStillFrame();                     // puts the held state back
    CStillFrame(const CStillFrame&) = delete;
    CStillFrame& operator=(const CStillFrame&) = delete;

private:
    CGame& m_game;
    bool m_holding;
    uint32_t m_random;
    float m_boardSpin;
    AppleBurst m_bursts[BURST_COUNT];
    int m_heroBob, m_heroBobStep, m_jumpDir;
    Vec3 m_heroPos;
    int m_jumping, m_jumpCounter;
    float m_groundZ;
    int m_showLevelBanner, m_bannerFrames;
};
