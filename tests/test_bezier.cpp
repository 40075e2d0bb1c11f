/*
 * Tests the cubic curve functions and the tube effect, from the formulas up to the drawn picture.
 * The first tests compare points, control points and colours with values worked out in double.
 * expectedTube then computes where each point of the whole tube must land, and two checks use it:
 * one on the line segments captured through GL feedback, one on the pixels read back. The drawing
 * tests set timer.elapsed first, because the record's animation follows that clock, and beginFrame
 * has to run before Bezier so that the projection is in place.
 */
#include "effects/bezier.h"
#include "effects/tube.h"
#include "shell/timer.h"
#include "support/glfeedback.h"
#include "support/glmath.h"
#include "support/glwindow.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

bool sameBits(float a, float b)
{
    // Stricter than ==: 0.0 and -0.0 differ, and a NaN equals a copy of itself.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const VECTOR& a, const VECTOR& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// The Bernstein form in double: an independent reference for the power form.
VECTOR bernstein(const VECTOR* p, double t)
{
    // The arithmetic stays in double until the result is rounded, so its own error is far below
    // the tolerances used here.
    double s = 1 - t;
    double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    return {static_cast<float>(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x),
            static_cast<float>(b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y),
            static_cast<float>(b0 * p[0].z + b1 * p[1].z + b2 * p[2].z + b3 * p[3].z)};
}

// At t = 0 only the constant term, p0 itself, is left, so the match must be to the bit; elsewhere
// the two forms round differently and get 1e-5.
TEST(PBez3D, StartsExactlyAtP0AndFollowsTheCurve)
{
    VECTOR p[4] = {{1.3f, -2.7f, 3.1f}, {4, 7.5f, -1}, {-3, 2, 8.25f}, {6, -5, 0.1f}};
    EXPECT_TRUE(sameBits(PBez3D(p, 0.0f), p[0]));
    for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        VECTOR got = PBez3D(p, t), want = bernstein(p, t);
        EXPECT_NEAR(got.x, want.x, 1e-5) << "t " << t;
        EXPECT_NEAR(got.y, want.y, 1e-5) << "t " << t;
        EXPECT_NEAR(got.z, want.z, 1e-5) << "t " << t;
    }
}

// CompBez adds a float step of 1/24 instead of computing i/24, so the parameter gathers rounding
// error and the last point lies a hair beyond the curve's end. The test rebuilds that sum and
// demands equal bits.
TEST(CompBez, TwentyFivePointsOnARunningSumParameter)
{
    // A large far end makes the hair beyond t = 1 visible in float.
    VECTOR p[4] = {{-10, 3, 10}, {-5, 3, 10}, {5, 3, 10}, {1000, -700, 300}};
    VECTOR out[25];
    CompBez(p, 25, out);
    EXPECT_TRUE(sameBits(out[0], p[0]));

    float t = 0.0f;
    for (int i = 0; i < 25; ++i) {
        EXPECT_TRUE(sameBits(out[i], PBez3D(p, t))) << "point " << i;
        if (i < 24)
            t += 1.0f / 24.0f;
    }
    EXPECT_EQ(t, 1.0000001f);
    EXPECT_TRUE(sameBits(out[24], PBez3D(p, 1.0000001f)));
    EXPECT_FALSE(sameBits(out[24], PBez3D(p, 1.0f)));
}

TEST(CompBez, OnePointAndNoPoints)
{
    VECTOR p[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    // Slots still holding the sentinel show that nothing was written beyond the count. The last n
    // below is the smallest int, spelled as a difference because 2147483648 doesn't fit an int.
    const VECTOR sentinel = {-99, -99, -99};
    struct Case {
        int n;
        int written;
    } cases[] = {{1, 1}, {0, 0}, {-1, 0}, {-2147483647 - 1, 0}};
    for (const Case& c : cases) {
        VECTOR out[3] = {sentinel, sentinel, sentinel};
        CompBez(p, c.n, out);
        for (int i = 0; i < 3; ++i) {
            const VECTOR& want = i < c.written ? p[0] : sentinel;
            EXPECT_TRUE(sameBits(out[i], want)) << "n " << c.n << " slot " << i;
        }
    }
}

TEST(TubeControls, AtAngleZeroTheCurvesLieOnTheUntwistedTube)
{
    VECTOR p[4];
    computeTubeControls(0, 0.0f, p);
    EXPECT_TRUE(sameBits(p[0], VECTOR{-10, 0, 10}));

    for (int i : {0, 1, 125, 250, 333, 499}) {
        computeTubeControls(i, 0.0f, p);
        // Curve i sits at 360 * i / 500 degrees round the tube: 125 is a quarter turn, 250 half,
        // and 499 the last before it closes.
        double alpha = i / 500.0 * kTwoPi;
        double y = 10 * std::sin(alpha), z = 10 * std::cos(alpha);
        // The far end at angle 0 is 10 cos 0 + 15 = 25 in x and 10 cos 0 = 10 further in z.
        const double xs[4] = {-10, -5, 5, 25};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(p[k].x, xs[k]) << "curve " << i << " point " << k;
            EXPECT_NEAR(p[k].y, y, 1e-5) << "curve " << i << " point " << k;
            EXPECT_NEAR(p[k].z, k == 3 ? z + 10 : z, 1e-5) << "curve " << i << " point " << k;
        }
    }
}

// At angle 40 the far end's x is 10 cos(0.05 * 40) + 15, about 10.84, and its z grows by 10
// cos(0.02 * 40), about 6.97; the curve's own z is 0 at a quarter turn. Points 0 and 2 must keep
// their x.
TEST(TubeControls, TheAngleBendsTheFarEnd)
{
    VECTOR p[4];
    computeTubeControls(125, 40.0f, p);   // alpha = pi / 2
    EXPECT_NEAR(p[3].x, 10 * std::cos(2.0) + 15, 1e-5);
    EXPECT_NEAR(p[3].y, 10, 1e-5);
    EXPECT_NEAR(p[3].z, 10 * std::cos(0.8), 1e-5);
    EXPECT_EQ(p[0].x, -10);
    EXPECT_EQ(p[2].x, 5);
}

TEST(TubeColor, ShadeRunsAlongTheCurveAndHueAroundTheTube)
{
    VECTOR first = computeTubeColor(0, 0);
    EXPECT_TRUE(sameBits(first, VECTOR{0.25f, 0, 0.5f}));

    struct Case {
        int curve, point;
        double red, blue;   // before the shade s
    } cases[] = {
        {0, 12, 0.5, 1.0},     // alpha 0: sin 0, cos 1
        {0, 24, 0.5, 1.0},
        {125, 0, 1.0, 0.5},    // alpha pi/2
        {250, 12, 0.5, 0.0},   // alpha pi
        {375, 24, 0.0, 0.5},   // alpha 3pi/2
    };
    for (const Case& c : cases) {
        // The sine is divided by 25, not by the 24 segments, so the last point doesn't return to
        // 0.5: sin(24 pi / 25) is about 0.125, which gives 0.5627.
        double s = 0.5 * std::sin(c.point * kPi / 25) + 0.5;
        VECTOR got = computeTubeColor(c.curve, c.point);
        EXPECT_NEAR(got.x, c.red * s, 1e-6) << c.curve << "/" << c.point;
        EXPECT_EQ(got.y, 0.0f);
        EXPECT_NEAR(got.z, c.blue * s, 1e-6) << c.curve << "/" << c.point;
    }
    EXPECT_NEAR(computeTubeColor(0, 24).z, 0.5626666, 1e-6);   // about 0.56 at the last point
}

// The frame state the frame player sets before it draws scenes: smooth 3-pixel lines, the
// perspective projection current, the camera at the origin.
void beginFrame()
{
    openTestWindow(kWidth, kHeight);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(3.0f);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The projection stack stays current, and the tests expect Bezier to work on that matrix and
    // put it back.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.33, 1.33, -1, 1, 1.5, 10000);
}

// A straight tube at angle 0, well in front of the camera.
CBezier straightTube()
{
    // Value-initialised, so each flag not named is off; with no angle animation the angle stays 0
    // and the axis has no effect.
    CBezier b{};
    b.sceneNo = 1;
    b.startTime = 0;
    b.endTime = 10000;
    b.translateStart = {0, 0, -60};
    b.axisStart = {1, 0, 0};
    return b;
}

// A tube whose angle is animated from 0 to 80 over 1 to 3 s, drawn at 2 s: angle 40, turned
// about the vertical axis curve by curve into a fan. The current axis and translation that
// the record's animation produces differ from the start values, which the tube uses.
CBezier fannedTube()
{
    CBezier b{};
    b.sceneNo = 1;
    b.startTime = 1000;
    b.endTime = 3000;
    b.animAngle = true;
    b.angleStart = 0;
    b.angleEnd = 80;
    b.translateStart = {2, -1, -60};
    b.useTranslate = b.animTranslate = true;
    b.translateEnd = {50, 0, 0};
    b.axisStart = {0, 1, 0};
    b.useRotate = b.animRotate = true;
    b.axisEnd = {1, 0, 0};
    return b;
}

struct ExpectedPoint {
    WindowPoint at;
    double r, g, b;
};

// Where each of the 500 · 25 points of the tube lands, from the tube's own description
// computed here in double: curve i at alpha = 2πi/500 under i turns of 0.01 · angle degrees.
std::vector<ExpectedPoint> expectedTube(float theta, VECTOR translate, VECTOR axis)
{
    // The last factor acts first: the quarter turn about y maps the tube's x to depth, so with a
    // translation of -60 the end at x = 25 stands at z = -35 and the one at x = -10 at -70.
    Mat4 base = Mat4::frustum(-1.33, 1.33, -1, 1, 1.5, 10000) *
                Mat4::translate(translate.x, translate.y, translate.z) *
                Mat4::rotate(-90, 0, 1, 0);
    // An error here grows with i. At angle 40 the step is 0.4 degrees, so curve 499 is turned by
    // 199.6.
    double turn = static_cast<float>(0.01 * theta);
    std::vector<ExpectedPoint> pts;
    for (int i = 0; i < 500; ++i) {
        double alpha = i / 500.0 * kTwoPi;
        double y = 10 * std::sin(alpha), z = 10 * std::cos(alpha);
        VECTOR p[4] = {{-10, float(y), float(z)},
                       {-5, float(y), float(z)},
                       {5, float(y), float(z)},
                       {float(10 * std::cos(0.05 * theta) + 15), float(y),
                        float(z + 10 * std::cos(0.02 * theta))}};
        Mat4 m = base * Mat4::rotate(turn * i, axis.x, axis.y, axis.z);
        for (int j = 0; j < 25; ++j) {
            VECTOR q = bernstein(p, j / 24.0);
            double s = 0.5 * std::sin(j * kPi / 25) + 0.5;
            pts.push_back({projectToWindow(m, q.x, q.y, q.z, kWidth, kHeight),
                           (std::sin(alpha) + 1) * s * 0.5, 0, (std::cos(alpha) + 1) * s * 0.5});
        }
    }
    return pts;
}

void expectFeedbackMatches(CBezier b, float theta)
{
    beginFrame();
    FeedbackResult fb = captureFeedback([&] { b.Bezier(); });
    ASSERT_FALSE(fb.overflow);
    EXPECT_EQ(fb.otherPrimitives, 0);
    ASSERT_EQ(fb.lines.size(), 12000u);   // 24 segments of each of the 500 curves
    std::vector<ExpectedPoint> want = expectedTube(theta, b.translateStart, b.axisStart);
    int bad = 0;
    for (int i = 0; i < 500; ++i) {
        for (int j = 1; j < 25; ++j) {
            const FeedbackLine& line = fb.lines[i * 24 + j - 1];
            const ExpectedPoint& a = want[i * 25 + j - 1];
            const ExpectedPoint& e = want[i * 25 + j];
            // Positions may differ by a tenth of a pixel, colours by 1e-6; both ends are checked,
            // so a shifted or reversed segment fails.
            bool ok = std::fabs(line.from.x - a.at.x) < 0.1 &&
                      std::fabs(line.from.y - a.at.y) < 0.1 && std::fabs(line.to.x - e.at.x) < 0.1 &&
                      std::fabs(line.to.y - e.at.y) < 0.1 && std::fabs(line.from.r - a.r) < 1e-6 &&
                      line.from.g == 0 && std::fabs(line.from.b - a.b) < 1e-6 &&
                      std::fabs(line.to.r - e.r) < 1e-6 && line.to.g == 0 &&
                      std::fabs(line.to.b - e.b) < 1e-6;
            // All bad segments are counted, but only five are printed, as a wrong matrix could
            // give 12000 messages.
            if (!ok && ++bad <= 5)
                ADD_FAILURE() << "curve " << i << " segment " << j << ": got (" << line.from.x
                              << ", " << line.from.y << ") to (" << line.to.x << ", "
                              << line.to.y << "), want (" << a.at.x << ", " << a.at.y
                              << ") to (" << e.at.x << ", " << e.at.y << ")";
        }
    }
    EXPECT_EQ(bad, 0);
    const FeedbackVertex& first = fb.lines[0].from;
    EXPECT_FLOAT_EQ(first.r, 0.25f);
    EXPECT_FLOAT_EQ(first.g, 0.0f);
    EXPECT_FLOAT_EQ(first.b, 0.5f);
}

TEST(Bezier, SendsTheCurvesAsTwoVertexSegmentsAtAngleZero)
{
    timer.elapsed = 500;
    expectFeedbackMatches(straightTube(), 0.0f);
}

TEST(Bezier, AnimatesTheAngleToTheClockAndTurnsEachCurveFurther)
{
    timer.elapsed = 2000;
    CBezier b = fannedTube();
    expectFeedbackMatches(b, 40.0f);
    // The helper drew a copy, so b itself has to be drawn before its fields are read. 1000 of the
    // 2000 ms have passed: progress 0.5, angle 0.5 * 80.
    b.Bezier();
    EXPECT_FLOAT_EQ(b.progress, 0.5f);
    EXPECT_FLOAT_EQ(b.angle, 40.0f);
}

std::vector<RGB> readFrame()
{
    std::vector<RGB> px(static_cast<size_t>(kWidth) * kHeight);
    // Rows come tightly packed and bottom first, so y * kWidth + x finds a pixel by window
    // coordinates.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Pixels within `radius` of any projected segment of the tube.
std::vector<bool> nearTube(const std::vector<ExpectedPoint>& pts, double radius)
{
    std::vector<bool> mask(static_cast<size_t>(kWidth) * kHeight, false);
    for (int i = 0; i < 500; ++i) {
        for (int j = 1; j < 25; ++j) {
            const WindowPoint& a = pts[i * 25 + j - 1].at;
            const WindowPoint& b = pts[i * 25 + j].at;
            // The search is limited to the segment's box, widened by radius and clipped to the
            // window, which keeps the index in range and the work for 12000 segments small.
            int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - radius)));
            int x1 = std::min(kWidth - 1, int(std::ceil(std::max(a.x, b.x) + radius)));
            int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - radius)));
            int y1 = std::min(kHeight - 1, int(std::ceil(std::max(a.y, b.y) + radius)));
            double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
                    // Finds the nearest point on the segment: t is clamped so that beyond an end
                    // the distance is taken to that end, and a segment of zero length, which would
                    // divide by zero, counts as a point.
                    double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0;
                    double ex = px - t * dx, ey = py - t * dy;
                    if (ex * ex + ey * ey <= radius * radius)
                        mask[size_t(y) * kWidth + x] = true;
                }
        }
    }
    return mask;
}

bool coloured(const RGB& p)
{
    // The tube's colours have no green, so a pixel with green can't come from it.
    return p.g == 0 && (p.r > 0 || p.b > 0);
}

// Every inner curve point's pixel is coloured red-blue, and every pixel farther than a line
// half-width and its smoothing from all segments is black.
void expectPixelsMatch(CBezier b, float theta, std::vector<bool>* litOut)
{
    beginFrame();
    b.Bezier();
    std::vector<RGB> frame = readFrame();
    std::vector<ExpectedPoint> pts = expectedTube(theta, b.translateStart, b.axisStart);
    // Half the 3-pixel line is 1.5; the other 2 pixels leave room for smoothing.
    std::vector<bool> allowed = nearTube(pts, 3.5);

    int unlit = 0, checked = 0;
    for (int i = 0; i < 500; ++i)
        for (int j = 1; j < 24; ++j) {
            const WindowPoint& w = pts[i * 25 + j].at;
            int x = int(std::floor(w.x)), y = int(std::floor(w.y));
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                continue;
            ++checked;
            if (!coloured(frame[size_t(y) * kWidth + x]) && ++unlit <= 5)
                ADD_FAILURE() << "curve " << i << " point " << j << " at (" << x << ", " << y
                              << ") is not lit";
        }
    // Inner points 1 to 23 of 500 curves make 11500; most must fall inside the window, or the
    // check would prove little.
    EXPECT_GT(checked, 11000);
    EXPECT_EQ(unlit, 0);

    int stray = 0, lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const RGB& p = frame[size_t(y) * kWidth + x];
            bool black = p == RGB{0, 0, 0};
            lit += !black;
            if (!black && !coloured(p) && ++stray <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") has green";
            if (!black && !allowed[size_t(y) * kWidth + x] && ++stray <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") lit away from the tube";
        }
    EXPECT_EQ(stray, 0);
    EXPECT_GT(lit, 5000);
    // The corners are out of the tube's reach at both angles.
    EXPECT_EQ(readPixel(5, 5), (RGB{0, 0, 0}));
    EXPECT_EQ(readPixel(kWidth - 6, kHeight - 6), (RGB{0, 0, 0}));
    if (litOut) {
        litOut->assign(frame.size(), false);
        for (size_t k = 0; k < frame.size(); ++k)
            (*litOut)[k] = !(frame[k] == RGB{0, 0, 0});
    }
}

TEST(Bezier, DrawsColouredPixelsWhereTheCurvesProjectAndNoneElsewhere)
{
    std::vector<bool> straight, fanned;
    timer.elapsed = 500;
    expectPixelsMatch(straightTube(), 0.0f, &straight);
    timer.elapsed = 2000;
    expectPixelsMatch(fannedTube(), 40.0f, &fanned);
    // The two angles give clearly different pictures.
    int onlyOne = 0;
    for (size_t k = 0; k < straight.size(); ++k)
        onlyOne += straight[k] != fanned[k];
    EXPECT_GT(onlyOne, 5000);
}

// Textures and depth test are switched off first, so finding them on proves that Bezier enabled
// them; blending, colour and the projection matrix are given known values that must survive.
TEST(Bezier, RestoresColourAndMatrixAndLeavesTexturesAndDepthTestOn)
{
    beginFrame();
    timer.elapsed = 2000;
    CBezier b = fannedTube();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
    GLfloat before[16], after[16], colour[4];
    GLint depthBefore = 0, depthAfter = 0, mode = 0, src = 0, dst = 0;
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthBefore);

    b.Bezier();

    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.2f);
    EXPECT_EQ(colour[1], 0.4f);
    EXPECT_EQ(colour[2], 0.6f);
    EXPECT_EQ(colour[3], 0.8f);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    // Compared byte for byte: a matrix saved and restored is identical, while one multiplied back
    // might not be.
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDisable(GL_BLEND);
}

// Two running scenes of scene number 1 both draw from the one record: a second call in the
// same frame draws the same tube again and leaves the record as the first did.
TEST(Bezier, TwoCallsInOneFrameDrawTheSameTube)
{
    timer.elapsed = 2000;
    CBezier once = fannedTube();
    beginFrame();
    once.Bezier();
    std::vector<RGB> single = readFrame();

    CBezier twice = fannedTube();
    beginFrame();
    twice.Bezier();
    // Taken after the first call, which itself changes progress and angle; only the second call
    // must leave the record alone.
    CBezier afterFirst = twice;
    twice.Bezier();
    std::vector<RGB> twoCalls = readFrame();

    EXPECT_TRUE(single == twoCalls);
    EXPECT_EQ(std::memcmp(&afterFirst, &twice, sizeof twice), 0);
}

}  // namespace
