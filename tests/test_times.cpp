// Times past the range of the 32-bit millisecond clock: scripts read by the real reader and
// played by the real frame player at clock values set by the test. A sum of times that does
// not fit stands at the limit, so such a scene shows until the end of the show; it never wraps
// round to a time before its start.
#include "script/effect.h"
#include "script/script.h"
#include "shell/camera.h"
#include "shell/timer.h"
#include "support/glwindow.h"
#include "support/scenefixture.h"

#include <GL/gl.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

class Times : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openTestWindow(640, 480);
        clearRegistries();
        addTexture("red.jpg", solidTexture(64, 32, 255, 0, 0), 256, 128);
    }
    static void TearDownTestSuite() { clearRegistries(); }
    void SetUp() override
    {
        camera.init();
        load("@sync\n@end\n");
    }
    void TearDown() override { resetScript(); }

    // Reads a whole script as the player does at start-up.
    static void load(const std::string& text)
    {
        resetScript();
        script.lines.clear();
        std::istringstream in(text);
        script.readScript(in, "times");
    }

    // One frame at clock t; true when the centre of the screen shows the red image.
    static bool redAt(int32_t t)
    {
        timer.elapsed = t;
        effect.DrawGLScene();
        RGB c = readPixel(320, 240);
        return c.r > 200 && c.g < 20 && c.b < 20;
    }
};

struct TimeCase {
    const char* line;                 // one timeline line, showing red.jpg at the centre
    int32_t startTime, endTime;       // its record
    std::vector<int32_t> shown;       // clock values of frames that show it, rising
    int32_t gone;                     // the first clock value at which it is gone
};

TEST_F(Times, AScenePastTheClocksRangeRunsToTheEndOfTheShow)
{
    constexpr int32_t kMax = INT32_MAX;
    const TimeCase cases[] = {
        // The reader holds 9999999 s at the largest millisecond count.
        {"0 type 1 object red.jpg center duration 9999999.0", 0, kMax, {0, 1000, kMax - 1}, kMax},
        // Start plus duration past 2^31 - 1.
        {"1000.0 type 1 object red.jpg center duration 2147483.0", 1000000, kMax,
         {1000000, 2000000000, kMax - 1}, kMax},
        {"2000000000 type 1 object red.jpg center duration 200000000", 2000000000, kMax,
         {2000000000, kMax - 1}, kMax},
        // A duration in milliseconds too large for 32 bits stands at the limit as well.
        {"5 type 1 object red.jpg center duration 99999999999", 5, kMax, {5, kMax - 1}, kMax},
        {"5 type 1 object red.jpg center duration 2147483648", 5, kMax, {5, kMax - 1}, kMax},
        // The largest duration that fits, from a start that leaves it room: no limit reached.
        {"1 type 1 object red.jpg center duration 2147483646", 1, kMax, {1, kMax - 1}, kMax},
        // An ordinary scene for comparison.
        {"10 type 1 object red.jpg center duration 1000", 10, 1010, {10, 1009}, 1010},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.line);
        load(std::string("@sync\n") + c.line + "\n@end\n");
        for (int32_t t : c.shown) {
            EXPECT_TRUE(redAt(t)) << "at " << t;
            ASSERT_EQ(script.scenes.size(), 1u);
            EXPECT_EQ(script.scenes[0].startTime, c.startTime);
            EXPECT_EQ(script.scenes[0].endTime, c.endTime);
            EXPECT_GE(script.scenes[0].progress, 0.0f);
            EXPECT_LE(script.scenes[0].progress, 1.0f);
        }
        EXPECT_FALSE(redAt(c.gone));
        EXPECT_TRUE(script.scenes.empty());
    }
}

// A start time too large for 32 bits stands at the limit, as its listed time does: the line is
// read at the very end of the clock and has no time left to run.
TEST_F(Times, AStartPastTheRangeIsReadAtTheLimitLikeItsListedTime)
{
    for (const char* line : {"99999999999 type 1 object red.jpg center duration 1000",
                             "-99999999999 type 1 object red.jpg center duration 1000"}) {
        SCOPED_TRACE(line);
        load(std::string("@sync\n") + line + "\n@end\n");
        ASSERT_EQ(script.startTimes.size(), 1u);
        int32_t listed = script.startTimes[0];
        EXPECT_FALSE(redAt(std::max(listed, 0)));
        EXPECT_EQ(script.nextLine, 1);
        EXPECT_TRUE(script.scenes.empty());
        // The record as the parser makes it, before the walk erases it.
        script.nextLine = 0;
        script.parse();
        ASSERT_EQ(script.scenes.size(), 1u);
        EXPECT_EQ(script.scenes[0].startTime, listed);
        EXPECT_EQ(script.scenes[0].endTime, listed > 0 ? INT32_MAX : INT32_MIN + 1000);
    }
}

// A sync entry whose end lies past the clock's range plays to the end of the show: it is not
// re-triggered in every frame from an end that wrapped to before its start.
TEST_F(Times, ASyncEntryPastTheRangePlaysToTheEndWithoutRetriggering)
{
    struct SyncCase {
        const char* sync;
        std::vector<int32_t> clocks;   // frames, the first after the first trigger
        int32_t startTime;             // of the entry playing in the later frames
    } cases[] = {
        // One entry of 9999999 s, first triggered at 100.
        {"Sync 1 9999999.0", {100, 101, 5000, 2000000000, INT32_MAX - 1}, 100},
        // The second entry's end passes 2^31 - 1 only as the sum of the schedule.
        {"Sync 1 1000.0 1 2147483.0", {1000100, 1000101, 2000000000, INT32_MAX - 1}, 1000100},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.sync);
        load(std::string(c.sync) +
             "\n@sync\n"
             "0 track 1 insync type 1 object red.jpg center\n"
             "100 track 5 sync 0 object red.jpg center duration 9999999.0\n"
             "@end\n");
        EXPECT_FALSE(redAt(0));   // the template alone draws nothing
        EXPECT_TRUE(redAt(100));
        for (int32_t t : c.clocks) {
            SCOPED_TRACE(testing::Message() << "clock " << t);
            EXPECT_TRUE(redAt(t));
            ASSERT_EQ(script.scenes.size(), 2u);
            const CScene& s = script.scenes[0];
            ASSERT_TRUE(s.isSync);
            EXPECT_EQ(s.startTime, c.startTime);
            EXPECT_EQ(s.endTime, INT32_MAX);
            EXPECT_EQ(s.syncTime, INT32_MAX);
            EXPECT_EQ(s.syncEndTime, INT32_MAX);
            EXPECT_GT(s.progress, 0.0f);
            EXPECT_LE(s.progress, 1.0f);
        }
    }
}

// progress from differences of times at or near the int32 limits: the differences do not fit
// 32 bits, and progress still runs from 1 at the start to 0 at the end.
TEST(TimesProgress, DifferencesBeyond32BitsGiveProgressBetweenStartAndEnd)
{
    const struct {
        int32_t start, end, elapsed;
        double progress;
    } cases[] = {
        {0, INT32_MAX, 0, 1.0},
        {0, INT32_MAX, INT32_MAX, 0.0},
        {0, INT32_MAX, 1 << 30, 1.0 - double(1 << 30) / INT32_MAX},
        // A start at the lower limit (a start time of -99999999999) and an end above 0.
        {INT32_MIN, INT32_MAX, 0, 1.0 - 2147483648.0 / 4294967295.0},
        {INT32_MIN, INT32_MAX, INT32_MAX, 0.0},
        // A sync entry of the most negative duration: its end lies before its start.
        {100, 100 + INT32_MIN, 100, 1.0},
        {100, 100 + INT32_MIN, 100 + (1 << 30), 1.5},
        {INT32_MAX, INT32_MIN, INT32_MAX, 1.0},
        {INT32_MAX, INT32_MIN, 0, 1.0 - 2147483647.0 / 4294967295.0},
    };
    for (const auto& c : cases) {
        CScene s{};
        s.startTime = c.start;
        s.endTime = c.end;
        timer.elapsed = c.elapsed;
        s.timeUpdate();
        EXPECT_FLOAT_EQ(s.progress, static_cast<float>(c.progress))
            << c.start << " to " << c.end << " at " << c.elapsed;
    }
}

TEST(TimesSum, AddTimesStandsAtTheLimits)
{
    const struct {
        int32_t a, b, sum;
    } cases[] = {
        {1, 2, 3},
        {INT32_MAX - 1, 1, INT32_MAX},
        {INT32_MAX, 1, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {1000000, 2147483000, INT32_MAX},
        {-5, INT32_MIN, INT32_MIN},
        {INT32_MIN, INT32_MIN, INT32_MIN},
        {INT32_MIN, INT32_MAX, -1},
        {100, -300, -200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addTimes(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
