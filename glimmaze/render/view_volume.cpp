#include "glimmaze/render/view_volume.h"

#include <GL/gl.h>

#include <cmath>

void CViewVolume::Capture()
{
    double projection[16], modelview[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    for (int col = 0; col < 4; col++) {
        for (int row = 0; row < 4; row++) {
            double sum = 0;
            for (int k = 0; k < 4; k++)
                sum += projection[k * 4 + row] * modelview[col * 4 + k];
            m_clip[col * 4 + row] = sum;
        }
    }
}

bool CViewVolume::Outside(const Vec3& lo, const Vec3& hi) const
{
    const double MARGIN = 1e-3;  // of w; float rounding is about 1e-7 of it
    // Per face (x < -w, x > w, y < -w, y > w, z < -w, z > w): whether every
    // corner so far lies beyond it.
    bool beyond[6] = {true, true, true, true, true, true};
    for (int corner = 0; corner < 8; corner++) {
        const double p[3] = {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        double c[4];
        for (int row = 0; row < 4; row++)
            c[row] = m_clip[row] * p[0] + m_clip[4 + row] * p[1] + m_clip[8 + row] * p[2] + m_clip[12 + row];
        const double margin = MARGIN * std::fabs(c[3]) + 1e-9;
        for (int axis = 0; axis < 3; axis++) {
            beyond[2 * axis] = beyond[2 * axis] && c[axis] < -c[3] - margin;
            beyond[2 * axis + 1] = beyond[2 * axis + 1] && c[axis] > c[3] + margin;
        }
    }
    for (bool b : beyond) {
        if (b)
            return true;
    }
    return false;
}
