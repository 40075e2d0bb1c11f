#include "effects/bezier.h"

// One coordinate of the power form a·t³ + b·t² + c·t + p0, all in float and summed from the
// left; at t = 0 it gives p0 exactly.
static float bezierCoord(float p0, float p1, float p2, float p3, float t)
{
    float c = 3.0f * (p1 - p0);
    float b = 3.0f * (p2 - p1) - c;
    float a = p3 - p0 - c - b;
    float t2 = t * t;
    float t3 = t2 * t;
    return a * t3 + b * t2 + c * t + p0;
}

VECTOR PBez3D(VECTOR* p, float t)
{
    VECTOR r;
    r.x = bezierCoord(p[0].x, p[1].x, p[2].x, p[3].x, t);
    r.y = bezierCoord(p[0].y, p[1].y, p[2].y, p[3].y, t);
    r.z = bezierCoord(p[0].z, p[1].z, p[2].z, p[3].z, t);
    return r;
}

void CompBez(VECTOR* p, int n, VECTOR* out)
{
    if (n <= 0)
        return;
    // With one point the step is never used; leaving it 0 avoids dividing by zero.
    float step = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    // The parameter is a running sum of the steps on purpose, so with n = 25 the last point
    // lies at t = 1.0000001, a hair beyond p[3].
    float t = 0.0f;
    for (int i = 0; i < n; ++i) {
        out[i] = PBez3D(p, t);
        t = t + step;
    }
}
