/*
 * Does vector, matrix and plane arithmetic on floats, computed in doubles. The plane builders rest
 * on the vector functions, and Matrix4TurnZ chains identity, rotation and product to turn a
 * heading. Results are written in place, through an out argument or returned, and no function
 * reports an error.
 */
#include "glimmaze/render/math3d.h"

#include <cmath>

double Vec3Dot(const Vec3& a, const Vec3& b)
{
    return (double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z;
}

void Vec3Cross(Vec3& out, const Vec3& a, const Vec3& b)
{
    // x is stored before y and z are worked out, so an out that is also a or b would spoil them.
    out.x = (float)((double)a.y * b.z - (double)a.z * b.y);
    out.y = (float)((double)a.z * b.x - (double)a.x * b.z);
    out.z = (float)((double)a.x * b.y - (double)a.y * b.x);
}

void Vec3Scale(Vec3& v, double s)
{
    v.x = (float)(v.x * s);
    v.y = (float)(v.y * s);
    v.z = (float)(v.z * s);
}

void Vec3ScaleTo(Vec3& out, const Vec3& v, double s)
{
    out.x = (float)(v.x * s);
    out.y = (float)(v.y * s);
    out.z = (float)(v.z * s);
}

void Vec3Add(Vec3& out, const Vec3& a, const Vec3& b)
{
    out.x = (float)((double)a.x + b.x);
    out.y = (float)((double)a.y + b.y);
    out.z = (float)((double)a.z + b.z);
}

void Vec3Sub(Vec3& out, const Vec3& a, const Vec3& b)
{
    out.x = (float)((double)a.x - b.x);
    out.y = (float)((double)a.y - b.y);
    out.z = (float)((double)a.z - b.z);
}

double Vec3Length(const Vec3& v)
{
    return std::sqrt(Vec3Dot(v, v));
}

void Vec3Normalize(Vec3& v)
{
    double length = Vec3Length(v);
    if (length < 1e-7)
        return;
    Vec3Scale(v, 1.0 / length);
}

void Vec3Approach(const Vec3& target, Vec3& v, float n)
{
    // n = 4 closes a quarter of the gap: from 0 towards 8 gives 2, then 3.5. n must not be 0.
    double k = 1.0 / n;
    v.x = (float)(v.x + ((double)target.x - v.x) * k);
    v.y = (float)(v.y + ((double)target.y - v.y) * k);
    v.z = (float)(v.z + ((double)target.z - v.z) * k);
}

void Matrix4Identity(Matrix4& m)
{
    for (int i = 0; i < 16; i++)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix4SetRotation(Matrix4& m, double ax, double ay, double az)
{
    double sx = std::sin(ax), cx = std::cos(ax);
    double sy = std::sin(ay), cy = std::cos(ay);
    double sz = std::sin(az), cz = std::cos(az);
    // The scales must be read before the diagonal is overwritten. A second call on the same m
    // would take the rotated diagonal as its scales, so start from an identity or scale matrix.
    double s0 = m[0], s1 = m[5], s2 = m[10];

    m[0] = (float)(s0 * cy * cz);
    m[4] = (float)(-s0 * cy * sz);
    m[8] = (float)(s0 * sy);
    m[1] = (float)(s1 * (sx * sy * cz + cx * sz));
    m[5] = (float)(s1 * (cx * cz - sx * sy * sz));
    m[9] = (float)(-s1 * sx * cy);
    m[2] = (float)(s2 * (sx * sz - cx * sy * cz));
    m[6] = (float)(s2 * (cx * sy * sz + sx * cz));
    m[10] = (float)(s2 * cx * cy);
}

void Matrix4Multiply(Matrix4& out, const Matrix4& A, const Matrix4& B)
{
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            out[4 * i + j] = (float)((double)A[4 * i] * B[j] + (double)A[4 * i + 1] * B[4 + j] +
                                     (double)A[4 * i + 2] * B[8 + j] + (double)A[4 * i + 3] * B[12 + j]);
        }
    }
}

void Matrix4TurnZ(Matrix4& heading, double angle)
{
    Matrix4 rotation, turned;
    Matrix4Identity(rotation);
    Matrix4SetRotation(rotation, 0.0, 0.0, angle);
    // With heading as the first factor the turn is applied after it, hence about the world's axis
    // and not the model's.
    Matrix4Multiply(turned, heading, rotation);
    heading = turned;
}

void PlaneFromPointNormal(Plane& out, const Vec3& p, const Vec3& n)
{
    out.a = n.x;
    out.b = n.y;
    out.c = n.z;
    out.d = (float)-Vec3Dot(p, n);
}

void PlaneFromPoints(Plane& out, const Vec3& p0, const Vec3& p1, const Vec3& p2)
{
    Vec3 e1, e2, n;
    Vec3Sub(e1, p1, p0);
    Vec3Sub(e2, p2, p0);
    Vec3Cross(n, e1, e2);
    PlaneFromPointNormal(out, p0, n);
}

void LinePlaneIntersect(const Vec3& dir, const Plane& plane, const Vec3& p, Vec3& out)
{
    Vec3 n = {plane.a, plane.b, plane.c};
    // Solves n . (p - t * dir) + d = 0 for t. With the plane z = 0, p.z = 5 and dir.z = -1, t is
    // -5 and out.z = 5 - 5 = 0.
    double t = (Vec3Dot(n, p) + plane.d) / Vec3Dot(n, dir);
    out.x = (float)(p.x - t * dir.x);
    out.y = (float)(p.y - t * dir.y);
    out.z = (float)(p.z - t * dir.z);
}
