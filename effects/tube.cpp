#include "effects/tube.h"

#include "effects/bezier.h"

#include <GL/gl.h>
#include <cmath>

static constexpr double kTwoPi = 6.283185307179586;
static constexpr double kPi = 3.141592653589793;

// i / 500 in float, widened to double by the multiplication with 2π.
static double curveAngle(int curve)
{
    return static_cast<float>(curve) / 500.0f * kTwoPi;
}

void computeTubeControls(int curve, float theta, VECTOR* p)
{
    double alpha = curveAngle(curve);
    float y = static_cast<float>(10 * std::sin(alpha));
    float z = static_cast<float>(10 * std::cos(alpha));
    p[0] = {-10.0f, y, z};
    p[1] = {-5.0f, y, z};
    p[2] = {5.0f, y, z};
    p[3].x = static_cast<float>(10 * std::cos(0.05 * theta) + 10 + 5);
    p[3].y = y;
    p[3].z = static_cast<float>(10 * std::cos(alpha) + 10 * std::cos(0.02 * theta));
}

VECTOR computeTubeColor(int curve, int point)
{
    double alpha = curveAngle(curve);
    double s = 0.5 * std::sin(point * kPi / 25.0f) + 0.5;
    VECTOR c;
    c.x = static_cast<float>((std::sin(alpha) + 1) * s * 0.5);
    c.y = 0.0f;
    c.z = static_cast<float>((std::cos(alpha) + 1) * s * 0.5);
    return c;
}

void CBezier::Bezier()
{
    timeUpdate();
    typeUpdate();
    const float theta = angle;

    VECTOR controls[4];
    VECTOR points[kTubeCurvePoints];
    glPushMatrix();
        glPushAttrib(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glTranslatef(translateStart.x, translateStart.y, translateStart.z);
        glRotatef(-90, 0, 1, 0);
        for (int i = 0; i < kTubeCurves; ++i) {
            computeTubeControls(i, theta, controls);
            CompBez(controls, kTubeCurvePoints, points);
            // Every segment is a two-vertex strip of its own; the first and last strips of a
            // curve hold a single vertex and draw nothing.
            glBegin(GL_LINE_STRIP);
            for (int j = 0; j < kTubeCurvePoints; ++j) {
                VECTOR c = computeTubeColor(i, j);
                glColor3f(c.x, c.y, c.z);
                glVertex3f(points[j].x, points[j].y, points[j].z);
                glEnd();
                glBegin(GL_LINE_STRIP);
                glVertex3f(points[j].x, points[j].y, points[j].z);
            }
            glEnd();
            // Never undone between curves: curve i is drawn under i of these turns.
            glRotatef(static_cast<float>(0.01 * theta), axisStart.x, axisStart.y, axisStart.z);
        }
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glPopAttrib();
    glPopMatrix();
}
