// Three-component vectors: the plain record VECTOR shared by the 3DS reader, the camera, the
// scene record and the curve helpers, and the class CVector with the usual algebra.
#pragma once

struct VECTOR {
    float x, y, z;
};

class CVector {
public:
    float x, y, z;

    CVector();
    CVector(float x, float y, float z);
    CVector(CVector const&) = default;

    float length();
    CVector normalize();                 // a new vector; this one is unchanged
    float dotProduct(CVector const& o);
    float angle(CVector o);              // radians
    bool operator==(CVector const& o);
    void operator=(CVector const& o);
    CVector operator+(CVector const& o);
    CVector operator+=(CVector const& o);
    CVector operator-(CVector const& o);
    CVector operator-=(CVector const& o);
    CVector operator*(float const& s);
    CVector operator*=(float const& s);
    CVector operator/(float const& s);
    CVector operator/=(float const& s);
    float distance(CVector const& o);    // Euclidean distance between the two points
    CVector crossProduct(CVector const& o);
};
