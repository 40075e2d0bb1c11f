// The scene record: progress from the clock, interpolation in both forms, the current values,
// isRunning, copy, and objUpdate's colour and transform read back from GL under a display.
#include "script/scene.h"
#include "shell/timer.h"
#include "support/glwindow.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A scene from 200 ms to 600 ms, every other field zero.
CScene sceneFrom200To600()
{
    CScene s{};
    s.startTime = 200;
    s.endTime = 600;
    s.duration = 400;
    return s;
}

void at(CScene& s, int32_t elapsed)
{
    timer.elapsed = elapsed;
    s.timeUpdate();
}

TEST(CScene, ProgressFollowsTheClockUnclamped)
{
    const struct {
        int32_t elapsed;
        float progress;
    } cases[] = {
        {0, 1.5f}, {100, 1.25f}, {200, 1.0f}, {300, 0.75f}, {400, 0.5f}, {500, 0.25f},
        {600, 0.0f}, {800, -0.5f}, {1400, -2.0f},
    };
    CScene s = sceneFrom200To600();
    for (const auto& c : cases) {
        at(s, c.elapsed);
        EXPECT_EQ(s.progress, c.progress) << c.elapsed;
    }
}

// The quotient and the products are taken in 80-bit extended precision and rounded once. At 1 ms
// of a 3 ms scene the progress is the float nearest 2/3, just above it (in float arithmetic it
// would fall just below, and the int value from 0 to 3 would come out 1, not 0). The product of
// a 32-bit difference and the float progress is exact there; in double it would round up to the
// next integer before the truncation.
TEST(CScene, ProgressAndIntFormInExtendedPrecision)
{
    CScene s{};
    s.endTime = 3;
    at(s, 1);
    EXPECT_EQ(s.progress, 0.666666686534881591796875f);
    EXPECT_EQ(s.valuePosition(0, 3), 0);
    EXPECT_EQ(s.valuePosition(0.0f, 3.0f), 0.999999940395355224609375f);

    s.endTime = 1 << 24;   // progress 1 - 2^-24, exactly
    at(s, 1);
    EXPECT_EQ(s.progress, 0.999999940395355224609375f);
    EXPECT_EQ(s.valuePosition((1 << 30) + 1, 0), 1073741760);
}

// Issue 4, mend 9: a scene that starts and ends at the same moment stands at its end values.
TEST(CScene, EqualStartAndEndGiveProgressZero)
{
    for (int32_t elapsed : {0, 499, 500, 501, 100000}) {
        CScene s{};
        s.startTime = s.endTime = 500;
        s.animObject = s.animOpacity = true;
        s.objectStart = 3;
        s.objectEnd = 9;
        s.opacityStart = 1;
        s.opacityEnd = 0.25f;
        at(s, elapsed);
        EXPECT_EQ(s.progress, 0.0f) << elapsed;
        s.typeUpdate();
        EXPECT_EQ(s.objectId, 9) << elapsed;
        EXPECT_EQ(s.opacity, 0.25f) << elapsed;
    }
}

TEST(CScene, FloatInterpolationWeighsTheStartValueByProgress)
{
    const struct {
        int32_t elapsed;
        float a, b, want;
    } cases[] = {
        {300, 0, 1, 0.25f}, {200, 0, 1, 0}, {600, 0, 1, 1}, {400, 2, 4, 3},
        {800, 0, 1, 1.5f},  {0, 0, 1, -0.5f}, {300, -8, 8, -4}, {500, 360, 0, 90},
    };
    CScene s = sceneFrom200To600();
    for (const auto& c : cases) {
        at(s, c.elapsed);
        EXPECT_EQ(s.valuePosition(c.a, c.b), c.want) << c.elapsed << " " << c.a << " " << c.b;
    }
}

// The int form truncates toward zero, so each value shows for a quarter of the scene and the
// boundaries fall where the rounding direction shows.
TEST(CScene, IntInterpolationTruncatesTowardZero)
{
    const struct {
        int a, b;
        int32_t elapsed;
        int want;
    } cases[] = {
        {1, 5, 200, 1}, {1, 5, 299, 1}, {1, 5, 300, 2}, {1, 5, 399, 2}, {1, 5, 400, 3},
        {1, 5, 499, 3}, {1, 5, 500, 4}, {1, 5, 599, 4}, {1, 5, 600, 5}, {1, 5, 800, 7},
        {5, 1, 200, 5}, {5, 1, 201, 4}, {5, 1, 300, 4}, {5, 1, 301, 3}, {5, 1, 400, 3},
        {5, 1, 401, 2}, {5, 1, 500, 2}, {5, 1, 501, 1}, {5, 1, 600, 1},
        {-1, 3, 200, -1}, {-1, 3, 201, 0}, {-1, 3, 300, 0}, {-1, 3, 399, 0}, {-1, 3, 400, 1},
        {-1, 3, 401, 1}, {-1, 3, 499, 1}, {-1, 3, 500, 2}, {-1, 3, 599, 2}, {-1, 3, 600, 3},
        {-1, 3, 100, -2},
        // Far outside the scene the value leaves the int range and stands at its limit.
        {0, INT32_MAX, 800, INT32_MAX}, {0, -INT32_MAX, 800, INT32_MIN},
    };
    CScene s = sceneFrom200To600();
    for (const auto& c : cases) {
        at(s, c.elapsed);
        EXPECT_EQ(s.valuePosition(c.a, c.b), c.want) << c.a << " to " << c.b << " at " << c.elapsed;
        // typeUpdate gives objectId and maskId the same values.
        s.animObject = s.animMask = true;
        s.objectStart = s.maskStart = c.a;
        s.objectEnd = s.maskEnd = c.b;
        s.typeUpdate();
        EXPECT_EQ(s.objectId, c.want);
        EXPECT_EQ(s.maskId, c.want);
    }
}

TEST(CScene, IsRunning)
{
    const struct {
        bool isSync, isInsync;
        int32_t syncEndTime, endTime, elapsed;
        bool want;
    } cases[] = {
        {false, false, 0, 600, 599, true},
        {false, false, 0, 600, 600, false},   // not running when elapsed equals endTime
        {false, false, 0, 0, 0, false},       // a line without duration never runs
        {false, false, 0, 600, -5, true},     // startTime is not tested
        {false, true, 900, 900, 10, false},   // a template alone never runs
        {true, false, 900, 100, 899, true},   // a sync scene runs to syncEndTime
        {true, false, 900, 100, 900, false},
        {true, true, 900, 0, 500, true},      // sync and template: runs to syncEndTime
        {false, false, 0, INT32_MIN, 0, false},   // signed comparison
    };
    for (const auto& c : cases) {
        CScene s{};
        s.isSync = c.isSync;
        s.isInsync = c.isInsync;
        s.syncEndTime = c.syncEndTime;
        s.endTime = c.endTime;
        timer.elapsed = c.elapsed;
        EXPECT_EQ(s.isRunning(), c.want) << c.isSync << c.isInsync << " at " << c.elapsed;
    }
}

// Every byte of the record set to a pattern, then every field given a distinct value.
CScene patterned(int seed)
{
    CScene s;
    std::memset(&s, 0, sizeof s);
    bool* flags[] = {&s.useBlend, &s.useEnvmap, &s.useWireframe, &s.useReflect, &s.animRotate,
                     &s.animTranslate, &s.animScale, &s.animMove, &s.animColor, &s.animAngle,
                     &s.animObject, &s.animOpacity, &s.useRotate, &s.useTranslate, &s.useScale,
                     &s.useMove, &s.useBlendFunc, &s.useColor, &s.useOpacity, &s.useMask,
                     &s.animMask, &s.isSync, &s.isInsync, &s.useCenter};
    int i = 0;
    for (bool* f : flags)
        *f = ((seed + i++) % 3) == 0;
    int32_t* ints[] = {&s.duration, &s.startTime, &s.endTime, &s.syncEndTime, &s.track, &s.type,
                       &s.objectId, &s.objectStart, &s.objectEnd, &s.maskId, &s.maskStart,
                       &s.maskEnd, &s.blendSrc, &s.blendDst, &s.imageWidth, &s.imageHeight,
                       &s.syncTrack, &s.syncIndex, &s.syncTime, &s.sceneNo};
    for (int32_t* v : ints)
        *v = seed * 100 + i++;
    float* floats[] = {&s.opacity, &s.opacityStart, &s.opacityEnd, &s.angle, &s.angleStart,
                       &s.angleEnd, &s.progress, &s.position.x, &s.position.y, &s.moveStart.x,
                       &s.moveStart.y, &s.moveEnd.x, &s.moveEnd.y};
    for (float* v : floats)
        *v = static_cast<float>(seed * 100 + i++);
    VECTOR* vectors[] = {&s.color, &s.colorStart, &s.colorEnd, &s.axis, &s.axisStart,
                         &s.axisEnd, &s.scale, &s.scaleStart, &s.scaleEnd, &s.translation,
                         &s.translateStart, &s.translateEnd};
    for (VECTOR* v : vectors) {
        v->x = static_cast<float>(seed * 100 + i++);
        v->y = static_cast<float>(seed * 100 + i++);
        v->z = static_cast<float>(seed * 100 + i++);
    }
    return s;
}

TEST(CScene, CopyTakesTheSettingsAndKeepsTheOwnState)
{
    CScene from = patterned(1), onto = patterned(2);
    from.isSync = false;
    from.isInsync = true;   // a template onto a sync scene
    onto.isSync = true;
    onto.isInsync = false;

    // What copy should give: everything of the other record except what the record keeps.
    CScene want = from;
    want.isSync = onto.isSync;
    want.isInsync = onto.isInsync;
    want.syncEndTime = onto.syncEndTime;
    want.syncTrack = onto.syncTrack;
    want.syncIndex = onto.syncIndex;
    want.syncTime = onto.syncTime;
    want.imageWidth = onto.imageWidth;
    want.imageHeight = onto.imageHeight;
    want.progress = onto.progress;
    want.objectId = onto.objectId;
    want.maskId = onto.maskId;
    want.opacity = onto.opacity;
    want.angle = onto.angle;
    want.color = onto.color;
    want.axis = onto.axis;
    want.scale = onto.scale;
    want.translation = onto.translation;
    want.position = onto.position;

    onto.copy(from);
    EXPECT_EQ(std::memcmp(&onto, &want, sizeof want), 0);
    EXPECT_EQ(onto.track, from.track);
    EXPECT_EQ(onto.endTime, from.endTime);
    EXPECT_TRUE(onto.isSync);

    CScene self = patterned(3), before = self;
    self.copy(self);
    EXPECT_EQ(std::memcmp(&self, &before, sizeof self), 0);
}

TEST(CScene, SyncCopyTakesOnlyTheSyncSettings)
{
    CScene from = patterned(1), onto = patterned(2);
    CScene want = onto;
    want.syncTrack = from.syncTrack;
    want.syncEndTime = from.syncEndTime;
    want.isSync = from.isSync;
    want.isInsync = from.isInsync;
    onto.syncCopy(from);
    EXPECT_EQ(std::memcmp(&onto, &want, sizeof want), 0);
}

// objUpdate under a real GL context: the colour it leaves current and the matrix it builds on
// the current (projection) matrix, read back from GL.
class SceneGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestWindow(64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glColor4f(0.125f, 0.25f, 0.375f, 0.5f);
    }
    static void currentColor(float c[4]) { glGetFloatv(GL_CURRENT_COLOR, c); }
};

// Each animation flag drives its own quantity and no other: one flag set a row, every other
// quantity at its start value. typeUpdate, objUpdate (opacity given, so it keeps its value) and,
// on a copy, imgUpdate, at progress 0.75, where each animated value has run a quarter of the way.
TEST_F(SceneGL, EachAnimationFlagDrivesItsOwnQuantity)
{
    // A quantity as each update that sets it left it: obj after objUpdate, image after imgUpdate
    // (both after typeUpdate).
    using Values = std::vector<std::vector<float>>;
    struct Quantity {
        const char* name;
        bool CScene::*flag;
        std::vector<float> start, quarter;
        Values (*read)(const CScene& obj, const CScene& image);
    };
    static auto vec = [](const VECTOR& v) { return std::vector<float>{v.x, v.y, v.z}; };
    const Quantity quantities[] = {
        {"objectId", &CScene::animObject, {1}, {2},
         [](const CScene&, const CScene& i) { return Values{{float(i.objectId)}}; }},
        {"maskId", &CScene::animMask, {10}, {15},
         [](const CScene&, const CScene& i) { return Values{{float(i.maskId)}}; }},
        {"angle", &CScene::animAngle, {0}, {90},
         [](const CScene&, const CScene& i) { return Values{{i.angle}}; }},
        {"axis", &CScene::animRotate, {0, 0, 4}, {1, 2, 3},
         [](const CScene&, const CScene& i) { return Values{vec(i.axis)}; }},
        {"opacity", &CScene::animOpacity, {1}, {0.75f},
         [](const CScene& o, const CScene& i) { return Values{{o.opacity}, {i.opacity}}; }},
        {"color", &CScene::animColor, {1, 1, 1}, {0.75f, 0.875f, 1},
         [](const CScene&, const CScene& i) { return Values{vec(i.color)}; }},
        {"translation", &CScene::animTranslate, {1, 2, 3}, {2, 3, 4},
         [](const CScene& o, const CScene&) { return Values{vec(o.translation)}; }},
        {"scale", &CScene::animScale, {2, 3, 4}, {3, 4, 5},
         [](const CScene& o, const CScene& i) { return Values{vec(o.scale), vec(i.scale)}; }},
        {"position", &CScene::animMove, {0, 100}, {100, 150},
         [](const CScene&, const CScene& i) { return Values{{i.position.x, i.position.y}}; }},
    };
    const char* flagNames[] = {"none", "animObject", "animMask", "animAngle", "animRotate",
                               "animOpacity", "animColor", "animTranslate", "animScale",
                               "animMove"};
    bool CScene::*flags[] = {nullptr, &CScene::animObject, &CScene::animMask, &CScene::animAngle,
                             &CScene::animRotate, &CScene::animOpacity, &CScene::animColor,
                             &CScene::animTranslate, &CScene::animScale, &CScene::animMove};
    for (std::size_t row = 0; row < std::size(flags); ++row) {
        SCOPED_TRACE(flagNames[row]);
        CScene s = sceneFrom200To600();
        s.useOpacity = true;
        s.objectStart = 1;
        s.objectEnd = 5;
        s.maskStart = 10;
        s.maskEnd = 30;
        s.angleStart = 0;
        s.angleEnd = 360;
        s.axisStart = {0, 0, 4};
        s.axisEnd = {4, 8, 0};
        s.opacityStart = 1;
        s.opacityEnd = 0;
        s.colorStart = {1, 1, 1};
        s.colorEnd = {0, 0.5f, 1};
        s.translateStart = {1, 2, 3};
        s.translateEnd = {5, 6, 7};
        s.scaleStart = {2, 3, 4};
        s.scaleEnd = {6, 7, 8};
        s.moveStart = {0, 100};
        s.moveEnd = {400, 300};
        if (flags[row])
            s.*flags[row] = true;
        at(s, 300);
        s.typeUpdate();
        CScene image = s;
        image.imgUpdate();
        s.objUpdate();

        for (const Quantity& q : quantities) {
            const std::vector<float>& want = q.flag == flags[row] ? q.quarter : q.start;
            for (const std::vector<float>& got : q.read(s, image))
                EXPECT_EQ(got, want) << q.name;
        }
    }
}

TEST_F(SceneGL, ObjUpdateColour)
{
    const struct {
        const char* what;
        bool useColor, useOpacity;
        float want[4];
    } cases[] = {
        {"no colour call", false, false, {0.125f, 0.25f, 0.375f, 0.5f}},
        {"colour alone: alpha 1", true, false, {0.5f, 0.25f, 1.0f, 1.0f}},
        {"opacity alone: white", false, true, {1.0f, 1.0f, 1.0f, 0.75f}},
        {"colour and opacity", true, true, {0.5f, 0.25f, 1.0f, 0.75f}},
    };
    for (const auto& c : cases) {
        SetUp();
        CScene s = sceneFrom200To600();
        s.useColor = c.useColor;
        s.useOpacity = c.useOpacity;
        s.color = {0.5f, 0.25f, 1.0f};
        s.opacity = 0.75f;
        at(s, 300);
        s.objUpdate();
        float got[4];
        currentColor(got);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], c.want[i]) << c.what << " component " << i;
        EXPECT_EQ(s.opacity, c.useOpacity ? 0.75f : 1.0f) << c.what;
    }
}

TEST_F(SceneGL, ObjUpdateTransformsInOrder)
{
    const struct {
        const char* what;
        bool translate, rotate, scale, animTranslate, animScale;
        float want[16];   // column-major
    } cases[] = {
        {"nothing", false, false, false, true, true,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"translate", true, false, false, false, false,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {"rotate 90 about z", false, true, false, false, false,
         {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"scale", false, false, true, false, false,
         {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
        // Translate, then rotate, then scale: a point is scaled first and moved last.
        {"all three", true, true, true, false, false,
         {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}},
        // At progress 0.75 the animated values run a quarter of the way to their ends.
        {"animated", true, false, true, true, true,
         {3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5, 0, 2, 3, 4, 1}},
    };
    for (const auto& c : cases) {
        SetUp();
        CScene s = sceneFrom200To600();
        s.useTranslate = c.translate;
        s.useRotate = c.rotate;
        s.useScale = c.scale;
        s.animTranslate = c.animTranslate;
        s.animScale = c.animScale;
        s.translateStart = {1, 2, 3};
        s.translateEnd = {5, 6, 7};
        s.scaleStart = {2, 3, 4};
        s.scaleEnd = {6, 7, 8};
        s.angle = 90;
        s.axis = {0, 0, 1};
        at(s, 300);
        s.objUpdate();
        float got[16];
        glGetFloatv(GL_PROJECTION_MATRIX, got);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-6) << c.what << " element " << i;
    }
}

}  // namespace
