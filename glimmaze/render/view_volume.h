#pragma once
// The current view volume (the projection and modelview matrices' clip
// space), for leaving out of a frame what cannot reach any of its pixels.
#include "glimmaze/render/math3d.h"

class CViewVolume {
public:
    // Takes the matrices as they are now (the model's space is the one the
    // modelview maps from).
    void Capture();
    // True when every point of the box from lo to hi, in the model's space,
    // lies beyond one face of the view volume: nothing of it is drawn.
    // Computed in double, with a margin far above its rounding: a box that
    // only touches the volume is kept.
    bool Outside(const Vec3& lo, const Vec3& hi) const;

private:
    double m_clip[16] = {};  // projection x modelview, column-major
};
