// Conversions between pixels of the view and points of the scene.
#include <cmath>

#include "glimmaze/game/game.h"

static const double VIEW_HALF_ANGLE = 0.3926991;  // half of the 45-degree field of view
static const int OFFSCREEN_MARGIN = 300;           // pixels, every side

// The axes of a view looking along +-dir with +z up: dir normalised, side =
// (0, 0, -1) x dir normalised, and down = dir x side.
static void ViewAxes(Vec3& dir, Vec3& side, Vec3& down)
{
    const Vec3 below = {0.0f, 0.0f, -1.0f};
    Vec3Normalize(dir);
    Vec3Cross(side, below, dir);
    Vec3Normalize(side);
    Vec3Cross(down, dir, side);
}

void CGame::ScreenToWorld(int px, int py, Vec3& out) const
{
    Vec3 back;
    Vec3Sub(back, m_eye, m_center);
    double dist = Vec3Length(back);
    double h = dist * std::tan((float)VIEW_HALF_ANGLE);
    int cx = px - m_width / 2;
    int cy = py - m_height / 2;
    double xs = -(cx * h / (0.5 * m_width)) * m_aspect;
    double ys = cy * h / (0.5 * m_height);

    Vec3 backDir = back, left, screenDown;
    ViewAxes(backDir, left, screenDown);

    out.x = (float)(m_center.x + screenDown.x * ys + left.x * xs);
    out.y = (float)(m_center.y + screenDown.y * ys + left.y * xs);
    out.z = (float)(m_center.z + screenDown.z * ys + left.z * xs);
}

// trunc toward zero, kept inside int range for points near the eye plane.
static int TruncToInt(double v)
{
    if (!(v > -1e9))
        return -1000000000;
    if (v > 1e9)
        return 1000000000;
    return (int)std::trunc(v);
}

static double PlaneValue(const Plane& p, const Vec3& v)
{
    return (double)p.a * v.x + (double)p.b * v.y + (double)p.c * v.z + p.d;
}

bool CGame::ProjectToScreen(const Vec3& point, int& x, int& y) const
{
    Vec3 sight;
    Vec3Sub(sight, m_center, m_eye);
    double dist = Vec3Length(sight);
    Vec3 sightDir = sight, right, screenDown;
    ViewAxes(sightDir, right, screenDown);

    Plane eyePlane;
    PlaneFromPointNormal(eyePlane, m_eye, sightDir);
    if (PlaneValue(eyePlane, m_center) * PlaneValue(eyePlane, point) <= 0.0)
        return false;

    Vec3 p1, p2;
    Vec3Add(p1, m_center, screenDown);
    Vec3Add(p2, m_center, right);
    Plane focal;
    PlaneFromPoints(focal, p1, p2, m_center);
    Vec3 ray, q, offset;
    Vec3Sub(ray, point, m_eye);
    LinePlaneIntersect(ray, focal, m_eye, q);
    Vec3Sub(offset, q, m_center);
    double xo = Vec3Dot(right, offset);
    double yo = Vec3Dot(screenDown, offset);

    double h = dist * std::tan((float)VIEW_HALF_ANGLE);
    x = m_width / 2 + TruncToInt(m_width * xo / (2.0 * h * m_aspect));
    y = m_height / 2 + TruncToInt(m_height * yo / (2.0 * h));
    return true;
}

bool CGame::IsOnScreen(const Vec3& point) const
{
    int x, y;
    if (!ProjectToScreen(point, x, y))
        return false;
    return x >= -OFFSCREEN_MARGIN && x <= m_width + OFFSCREEN_MARGIN && y >= -OFFSCREEN_MARGIN &&
           y <= m_height + OFFSCREEN_MARGIN;
}
