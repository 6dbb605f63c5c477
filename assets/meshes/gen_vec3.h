#pragma once
// Double-precision 3-vectors for the mesh generators.
#include <cmath>

struct V3 {
    double x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The unit vector along a; a zero vector gives (0, 0, 1).
inline V3 Normalized(V3 a)
{
    double len = std::sqrt(Dot(a, a));
    return len > 0 ? a * (1.0 / len) : V3{0, 0, 1};
}
