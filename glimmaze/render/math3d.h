#pragma once
// Vectors, 4x4 matrices and planes. Storage is 32-bit float; every operation
// computes in double precision and rounds only when it stores a result.
// Out arguments may alias inputs unless stated otherwise.

struct Vec3 {
    float x, y, z;
};

// Sixteen floats in the order glMultMatrixf takes them: element 4c + r is
// row r of column c. As a heading, elements 0-2 are the model's forward (x)
// axis, 4-6 its left (y), 8-10 its up (z); 12-14 a translation (always 0).
struct Matrix4 {
    float m[16];
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
};

// The points p with a*p.x + b*p.y + c*p.z + d = 0; (a, b, c) need not be unit.
struct Plane {
    float a, b, c, d;
};

double Vec3Dot(const Vec3& a, const Vec3& b);
void Vec3Cross(Vec3& out, const Vec3& a, const Vec3& b);  // out must not alias a or b
void Vec3Scale(Vec3& v, double s);
void Vec3ScaleTo(Vec3& out, const Vec3& v, double s);
void Vec3Add(Vec3& out, const Vec3& a, const Vec3& b);
void Vec3Sub(Vec3& out, const Vec3& a, const Vec3& b);
double Vec3Length(const Vec3& v);
// Scales v to unit length; a vector shorter than 1e-7 (zero included) is left unchanged.
void Vec3Normalize(Vec3& v);
// Moves v the n-th part of the way toward target: v += (target - v) * (1 / n).
void Vec3Approach(const Vec3& target, Vec3& v, float n);

void Matrix4Identity(Matrix4& m);
// Writes the 3x3 part of m as Rx(ax)*Ry(ay)*Rz(az), row r scaled by the
// diagonal element m[5r] held before the call. Elements 3, 7, 11-15 untouched.
void Matrix4SetRotation(Matrix4& m, double ax, double ay, double az);
// out[4i + j] = sum_k A[4i + k] * B[4k + j]; in OpenGL's order out = B*A.
// out must not alias A or B.
void Matrix4Multiply(Matrix4& out, const Matrix4& A, const Matrix4& B);
// Turns a heading about the world z axis by angle radians (positive: to the
// left seen from above): H = H x R(angle), through a temporary.
void Matrix4TurnZ(Matrix4& heading, double angle);

void PlaneFromPointNormal(Plane& out, const Vec3& p, const Vec3& n);
// Normal (p1 - p0) x (p2 - p0), not normalised; d = -(n . p0).
void PlaneFromPoints(Plane& out, const Vec3& p0, const Vec3& p1, const Vec3& p2);
// The point where the line through p along dir meets the plane. The caller
// guarantees the line crosses it (n . dir != 0).
void LinePlaneIntersect(const Vec3& dir, const Plane& plane, const Vec3& p, Vec3& out);
