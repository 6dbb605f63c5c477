// The key commands the frame timer runs for the held keys.
#include "glimmaze/game/game.h"

namespace {

const double HERO_STEP = 0.15;  // world units per tick
const double HERO_TURN = 0.13;  // radians per tick

// One step along the hero's heading, through the collision-tested move.
void Walk(CHero& hero, double length)
{
    Vec3 step = {hero.m_heading[0], hero.m_heading[1], hero.m_heading[2]};
    Vec3Scale(step, length);
    const Vec3 moved = hero.TryMove(step);  // may put the hero back at the start
    Vec3Add(hero.m_pos, hero.m_pos, moved);
}

}  // namespace

void CGame::MoveForward()
{
    Walk(m_hero, HERO_STEP);
}

void CGame::MoveBackward()
{
    Walk(m_hero, -HERO_STEP);
}

void CGame::TurnLeft()
{
    Matrix4TurnZ(m_hero.m_heading, HERO_TURN);
}

void CGame::TurnRight()
{
    Matrix4TurnZ(m_hero.m_heading, -HERO_TURN);
}

void CGame::Jump()
{
    m_hero.StartJump();
}
