// The fixed OpenGL state, the projection and the camera that trails the hero.
#include <GL/gl.h>
#include <GL/glu.h>

#include "glimmaze/game/game.h"

Vec3 g_followDir = {0.0f, 0.0f, 0.0f};

static const double FIELD_OF_VIEW = 45.0;
static const double NEAR_PLANE = 0.5, FAR_PLANE = 100.0;
static const float LOOK_AT_HEIGHT = 0.75f;
static const double TRAIL_DISTANCE = 4.0;
static const float EYE_LIFT = 3.0f;
static const float SMOOTHING = 10.0f;
static const double SNAP_LIMIT = 2.0;

// A client area without height keeps the last aspect ratio, so the
// projection never gets a non-finite or zero one.
void CGame::SetViewSize(int width, int height)
{
    m_width = width;
    m_height = height;
    if (width > 0 && height > 0)
        m_aspect = (float)((double)width / height);
}

BOOL CGame::InitGL()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.1f, 0.1f, 0.5f, 0.0f);
    UpdateCamera();
    LoadCamera();
    glDisable(GL_LIGHTING);
    UpdateCamera();
    LoadCamera();
    return TRUE;
}

// The point looked at is above the hero; the eye trails it along the
// smoothed heading, which takes one smoothing step unless the game is paused.
void CGame::UpdateCamera()
{
    Vec3 d = {m_hero.m_heading[0], m_hero.m_heading[1], m_hero.m_heading[2]};
    Vec3Normalize(d);
    m_center = m_hero.m_pos;
    m_center.z = LOOK_AT_HEIGHT;

    if (!m_paused) {  // a paused game's camera stands still
        Vec3Approach(d, g_followDir, SMOOTHING);
        if (Vec3Length(g_followDir) > SNAP_LIMIT)
            g_followDir = d;
    }

    Vec3 back;
    Vec3ScaleTo(back, g_followDir, TRAIL_DISTANCE);
    Vec3Sub(m_eye, m_center, back);
    m_eye.z = (float)((double)m_eye.z + EYE_LIFT);
}

void CGame::LoadCamera() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FIELD_OF_VIEW, m_aspect, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(m_eye.x, m_eye.y, m_eye.z, m_center.x, m_center.y, m_center.z, m_up.x, m_up.y, m_up.z);
}
