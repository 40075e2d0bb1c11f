/*
 * Does component-wise float arithmetic. The plain operators return a new vector, while the
 * compound ones change this vector and return a copy of it, so a further change to that result
 * does not reach the original.
 */
#include "shell/vector.h"

#include <cmath>

CVector::CVector() : x(0), y(0), z(0) {}

CVector::CVector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

float CVector::length()
{
    return std::sqrt(x * x + y * y + z * z);
}

CVector CVector::normalize()
{
    // The length must not be zero: 0 / 0 would make the components NaN.
    float l = length();
    return CVector(x / l, y / l, z / l);
}

float CVector::dotProduct(CVector const& o)
{
    return x * o.x + y * o.y + z * o.z;
}

float CVector::angle(CVector o)
{
    // Both lengths must be nonzero. For (1, 0, 0) and (0, 2, 0) this is acos(0 / 2), a right
    // angle.
    return std::acos(dotProduct(o) / (o.length() * length()));
}

bool CVector::operator==(CVector const& o)
{
    return x == o.x && y == o.y && z == o.z;
}

void CVector::operator=(CVector const& o)
{
    x = o.x;
    y = o.y;
    z = o.z;
}

CVector CVector::operator+(CVector const& o)
{
    return CVector(x + o.x, y + o.y, z + o.z);
}

CVector CVector::operator+=(CVector const& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

CVector CVector::operator-(CVector const& o)
{
    return CVector(x - o.x, y - o.y, z - o.z);
}

CVector CVector::operator-=(CVector const& o)
{
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

CVector CVector::operator*(float const& s)
{
    return CVector(x * s, y * s, z * s);
}

CVector CVector::operator*=(float const& s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

CVector CVector::operator/(float const& s)
{
    return CVector(x / s, y / s, z / s);
}

CVector CVector::operator/=(float const& s)
{
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

float CVector::distance(CVector const& o)
{
    float dx = x - o.x, dy = y - o.y, dz = z - o.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

CVector CVector::crossProduct(CVector const& o)
{
    // Operand order sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped (0, 0,
    // -1).
    return CVector(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}
