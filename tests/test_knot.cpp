#include "effects/knot.h"
#include "shell/timer.h"
#include "support/glfeedback.h"
#include "support/glwindow.h"

#include <GL/gl.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kPi = 3.141592653589793;

// Like the frame player's own record: static storage, so every field starts at zero.
CKnot knot;

TEST(CKnot, TheConstructedRecordNeverRuns)
{
    EXPECT_EQ(knot.startTime, 0);
    EXPECT_EQ(knot.endTime, 0);
    EXPECT_FALSE(knot.isSync);
    EXPECT_FALSE(knot.isInsync);
    for (int32_t clock : {0, 1, 1000, 3600000, INT32_MAX}) {
        timer.elapsed = clock;
        EXPECT_FALSE(knot.isRunning()) << "clock " << clock;
    }
}

TEST(KnotVertex, FirstTwoVerticesAndClosedStrips)
{
    VECTOR first = knotVertex(0, 0, 1), second = knotVertex(0, 0, 0);
    EXPECT_EQ(first.x, 1.0382683f);
    EXPECT_EQ(first.y, 0.0f);
    EXPECT_EQ(first.z, 0.09238795f);
    EXPECT_EQ(second.x, 1.0923879f);
    EXPECT_EQ(second.y, 0.0f);
    EXPECT_EQ(second.z, 0.038268343f);

    for (int strip = 0; strip < 8; ++strip)
        for (int k = 0; k < 2; ++k) {
            VECTOR a = knotVertex(strip, 0, k), b = knotVertex(strip, 4, k);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "strip " << strip << " k " << k;
        }
    // Strip 7 runs between ring 0 (as ring 8) and ring 7.
    VECTOR wrap = knotVertex(7, 2, 1), ring0 = knotVertex(0, 2, 0);
    EXPECT_EQ(std::memcmp(&wrap, &ring0, sizeof wrap), 0);
}

// An orthographic view of -2 to 2 on every axis, projection current, modelview identity.
void beginOrthoFrame()
{
    openTestWindow(kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
}

struct Point3 {
    double x, y, z;
};

// Object coordinates back from the window coordinates of the orthographic view.
Point3 unproject(const FeedbackVertex& v)
{
    return {(v.x / kWidth * 2 - 1) * 2, (v.y / kHeight * 2 - 1) * 2, -(v.z * 2 - 1) * 2};
}

double distance(const Point3& a, const Point3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

TEST(Knot, DrawsTheOutlinesOfThirtyTwoQuadsOfAClosedTorus)
{
    beginOrthoFrame();
    FeedbackResult fb = captureFeedback([] { knot.Knot(); });
    ASSERT_FALSE(fb.overflow);
    EXPECT_EQ(fb.otherPrimitives, 0);
    EXPECT_EQ(fb.lines.size(), 128u);   // 32 quads of 4 edges

    // The 32 corners: 8 tube angles offset by half a step, 4 steps around the Z axis.
    std::vector<Point3> corners;
    for (int ring = 0; ring < 8; ++ring)
        for (int q = 0; q < 4; ++q) {
            double v = (ring + 0.5) * kPi / 4, u = q * kPi / 2;
            double r = 1 + 0.1 * std::cos(v);
            corners.push_back({r * std::cos(u), r * std::sin(u), 0.1 * std::sin(v)});
        }
    // Each corner is shared by 4 quads, 2 edges each: 8 line ends. Strips that did not close
    // would leave the corners at 0 and 270 degrees with fewer.
    std::vector<int> ends(corners.size(), 0);
    int strays = 0;
    for (const FeedbackLine& line : fb.lines)
        for (const FeedbackVertex* v : {&line.from, &line.to}) {
            Point3 p = unproject(*v);
            bool found = false;
            for (size_t c = 0; c < corners.size(); ++c)
                if (distance(p, corners[c]) < 1e-3) {
                    ++ends[c];
                    found = true;
                }
            strays += !found;
        }
    EXPECT_EQ(strays, 0);
    for (size_t c = 0; c < corners.size(); ++c)
        EXPECT_EQ(ends[c], 8) << "ring " << c / 4 << " quarter " << c % 4;
}

TEST(Knot, LeavesPolygonModeFillAndTheMatrixAsItWas)
{
    beginOrthoFrame();
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_POINT);
    GLfloat before[16], after[16];
    GLint depthBefore = 0, depthAfter = 0, modes[2] = {0, 0};
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthBefore);

    knot.Knot();

    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(Circles, CircleXYRunsBackwardsAndPutsAHexagonAtEachPoint)
{
    beginOrthoFrame();
    const float a = 0.2f, b = -0.1f, c = 0.3f, d = 1.0f;
    const int n = 5;
    FeedbackResult fb = captureFeedback([&] { circleXY(a, b, c, d, n); });
    ASSERT_FALSE(fb.overflow);
    ASSERT_EQ(fb.lines.size(), size_t(n + (n + 1) * 6));

    // The circle: n segments from angle 2π down to 0, radius d about (a·d, b·d) at z = c.
    std::vector<Point3> points;
    for (int k = n; k >= 0; --k) {
        double f = 2 * kPi * k / n;
        points.push_back({(std::cos(f) + a) * d, (std::sin(f) + b) * d, c});
    }
    for (int s = 0; s < n; ++s) {
        EXPECT_LT(distance(unproject(fb.lines[s].from), points[s]), 1e-3) << "segment " << s;
        EXPECT_LT(distance(unproject(fb.lines[s].to), points[s + 1]), 1e-3) << "segment " << s;
    }
    // At each point, in the same order: a closed hexagon of radius 0.5 in the plane x = const.
    for (int p = 0; p <= n; ++p) {
        const FeedbackLine* hex = &fb.lines[n + p * 6];
        Point3 centre = points[p];
        for (int s = 0; s < 6; ++s) {
            Point3 from = unproject(hex[s].from);
            EXPECT_NEAR(from.x, centre.x, 1e-3) << "hexagon " << p << " side " << s;
            EXPECT_NEAR(std::hypot(from.y - centre.y, from.z - centre.z), 0.5, 1e-3)
                << "hexagon " << p << " side " << s;
            if (s > 0) {
                EXPECT_LT(distance(from, unproject(hex[s - 1].to)), 1e-4);
            }
        }
        EXPECT_LT(distance(unproject(hex[5].to), unproject(hex[0].from)), 1e-4) << p;
        // It starts at angle 2π, straight along +y from the centre.
        Point3 start = unproject(hex[0].from);
        EXPECT_NEAR(start.y, centre.y + 0.5, 1e-3) << p;
        EXPECT_NEAR(start.z, centre.z, 1e-3) << p;
    }
}

TEST(Circles, CircleYZDrawsItsOwnCircle)
{
    beginOrthoFrame();
    FeedbackResult fb = captureFeedback([] { circleYZ(0.7f, -0.4f, 0.2f, 1.25f, 8); });
    ASSERT_EQ(fb.lines.size(), 8u);
    for (int s = 0; s < 8; ++s) {
        double f = 2 * kPi * (8 - s) / 8;
        Point3 want{0.7, -0.4 + 1.25 * std::cos(f), 0.2 + 1.25 * std::sin(f)};
        EXPECT_LT(distance(unproject(fb.lines[s].from), want), 1e-3) << "side " << s;
    }
    // A negative count draws nothing.
    EXPECT_EQ(captureFeedback([] { circleYZ(0, 0, 0, 1, -1); }).lines.size(), 0u);
    EXPECT_EQ(captureFeedback([] { circleXY(0, 0, 0, 1, -1); }).lines.size(), 0u);
}

}  // namespace
