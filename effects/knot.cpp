#include "effects/knot.h"

#include <GL/gl.h>
#include <cmath>

static constexpr double kTwoPi = 6.283185307179586;

CKnot::CKnot()
{
    startTime = 0;
    endTime = 0;
}

VECTOR knotVertex(int strip, int j, int k)
{
    float s = ((strip + k) % 8) + 0.5f;   // tube angle in eighths, offset by half a step
    int t = j % 4;                        // major angle in quarters
    double v = s * kTwoPi * 0.125;
    double u = t * kTwoPi * 0.25;
    double r = 1 + 0.1 * std::cos(v);
    VECTOR p;
    p.x = static_cast<float>(r * std::cos(u));
    p.y = static_cast<float>(r * std::sin(u));
    p.z = static_cast<float>(0.1 * std::sin(v));
    return p;
}

void CKnot::Knot()
{
    glPushMatrix();
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        for (int i = 0; i < 8; ++i) {
            glBegin(GL_QUAD_STRIP);
                for (int j = 0; j <= 4; ++j) {
                    for (int k = 1; k >= 0; --k) {
                        VECTOR p = knotVertex(i, j, k);
                        glVertex3f(p.x, p.y, p.z);
                    }
                }
            glEnd();
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPopMatrix();
}

// The angle of point k of n, from 2π at k = n down to 0: k / n in float, times 2π in double.
static float circleAngle(int k, int n)
{
    return static_cast<float>(static_cast<float>(k) / static_cast<float>(n) * kTwoPi);
}

void circleXY(float a, float b, float c, float d, int n)
{
    glBegin(GL_LINE_STRIP);
        for (int k = n; k >= 0; --k) {
            double f = circleAngle(k, n);   // rounded to float, used in double
            glVertex3f(static_cast<float>((std::cos(f) + a) * d),
                       static_cast<float>((std::sin(f) + b) * d), c);
        }
    glEnd();
    for (int k = n; k >= 0; --k) {
        double f = circleAngle(k, n);
        circleYZ(static_cast<float>((std::cos(f) + a) * d),
                 static_cast<float>((std::sin(f) + b) * d), c, 0.5f, 6);
    }
}

void circleYZ(float a, float b, float c, float d, int n)
{
    glBegin(GL_LINE_STRIP);
        for (int k = n; k >= 0; --k) {
            double f = circleAngle(k, n);
            glVertex3f(a, static_cast<float>(b + std::cos(f) * d),
                       static_cast<float>(c + std::sin(f) * d));
        }
    glEnd();
}
