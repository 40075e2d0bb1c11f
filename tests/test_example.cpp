// The bundled example show, read by the script reader and played through its timeline by the
// frame player under a test window, on a clock set by the test: every keyword is used, the
// scenes come and go when the comments say, the sync track re-triggers its templates, and "end"
// ends it.
#include "script/effect.h"
#include "script/script.h"
#include "shell/init.h"
#include "shell/timer.h"
#include "support/glwindow.h"
#include "support/scenefixture.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

class ExampleShow : public ::testing::Test {
protected:
    static uint32_t logo, mask, sky;

    static void SetUpTestSuite()
    {
        openTestWindow(640, 480);
        logo = solidTexture(256, 128, 255, 200, 100);
        mask = solidTexture(256, 128, 40, 40, 40);
        sky = solidTexture(512, 512, 0, 60, 200);
    }

    void SetUp() override
    {
        resetShow();
        clearRegistries();
        einit.defaults();
        addTexture("logo.jpg", logo, 256, 128);
        addTexture("mask.jpg", mask, 256, 128);
        addTexture("sky.jpg", sky, 512, 512);
        addObject("cube.3ds");
        script.init(SOURCE_DIR "/example/data/script.txt");
    }
    void TearDown() override
    {
        resetScript();
        clearRegistries();
        einit.defaults();
    }

    // One frame of the frame player at clock t.
    void frameAt(int32_t t)
    {
        timer.elapsed = t;
        effect.DrawGLScene();
    }

    // The running scenes at the last frame, as "track:type" words in list order. A scene the
    // frame did not bring to its clock (its progress is not the clock's) is marked "stale".
    std::string running()
    {
        std::string out;
        for (CScene& s : script.scenes) {
            if (!s.isRunning())
                continue;
            out += (out.empty() ? "" : " ") + std::to_string(s.track) + ":" +
                   std::to_string(s.sceneNo == 1 ? 9 : s.type);
            CScene now = s;
            now.timeUpdate();
            if (s.sceneNo == 0 && now.progress != s.progress)
                out += " stale";
        }
        return out;
    }
};

uint32_t ExampleShow::logo, ExampleShow::mask, ExampleShow::sky;

TEST_F(ExampleShow, UsesEveryKeywordAndItsOptions)
{
    EXPECT_TRUE(einit.windowed);
    EXPECT_TRUE(einit.soundOn);
    ASSERT_EQ(script.syncs.size(), 1u);
    ASSERT_EQ(script.syncs[0].size(), 3u);
    EXPECT_EQ(script.syncs[0][0].track, 20);
    EXPECT_EQ(script.syncs[0][0].duration, 500);
    EXPECT_EQ(script.syncs[0][1].duration, 250);
    EXPECT_EQ(script.syncs[0][2].track, 21);

    std::set<std::string> tokens;
    for (const std::string& line : script.sceneLines) {
        std::istringstream words(line);
        for (std::string w; words >> w;)
            tokens.insert(w);
    }
    for (const char* keyword :
         {"scene", "track", "type", "sync", "insync", "duration", "object", "mask", "blendFunc",
          "opacity", "color", "angle", "rotate", "scale", "translate", "move", "blend", "envmap",
          "reflect", "wireframe", "center", "???", "end", "to"})
        EXPECT_EQ(tokens.count(keyword), 1u) << keyword;
    EXPECT_EQ(script.sceneLines.back(), "45000 end");
}

TEST_F(ExampleShow, ScenesComeAndGoOnTheTimeline)
{
    struct At {
        int32_t clock;
        const char* running;   // track:type of the running scenes (9: the tube)
    };
    const At frames[] = {
        {0, "9:1"},
        {5000, "9:1 5:1"},
        {9000, "3:0"},
        {13000, "20:1 3:0"},   // the sync scene takes its template's track
        {19000, "20:1 3:0"},
        {23000, "3:0 2:1"},
        {27000, "3:0 2:1"},
        {31000, "3:0 0:9"},
        {39000, "1:1 0:9"},
        {44900, ""},
    };
    int32_t t = 0;
    for (const At& f : frames) {
        for (; t <= f.clock; t += 20)
            frameAt(t);
        EXPECT_EQ(running(), f.running) << "at " << f.clock;
    }
    // Only the two templates are left before the end.
    EXPECT_EQ(script.scenes.size(), 2u);
    EXPECT_EQ(static_cast<std::size_t>(script.nextLine), script.sceneLines.size() - 1);
    EXPECT_EQ(scene1.sceneNo, 1);
    EXPECT_FLOAT_EQ(scene1.translateStart.z, -45);
}

// The frame in which the clock reaches "end" ends the process with status 0. The child runs
// the test afresh with its own window: a forked one would shut down the parent's.
TEST_F(ExampleShow, ItsEndLineEndsTheShow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<int32_t> times(script.startTimes.begin(), script.startTimes.end() - 1);
    for (int32_t t : times)
        frameAt(t);
    EXPECT_EQ(static_cast<std::size_t>(script.nextLine), script.sceneLines.size() - 1);
    EXPECT_EXIT(frameAt(45000), ::testing::ExitedWithCode(0), "");
}

TEST_F(ExampleShow, ItsLinesReadAsTheCommentsSay)
{
    for (int32_t t = 0; t <= 26000; t += 1000)
        frameAt(t);
    // Every scene whose image the line names finds it; the continued wireframe line keeps its
    // second half.
    bool sawWireframe = false;
    for (const CScene& s : script.scenes) {
        if (s.type == 1) {
            EXPECT_GT(s.objectStart, 0) << "track " << s.track;
        }
        if (s.useWireframe) {
            sawWireframe = true;
            EXPECT_TRUE(s.useTranslate && s.useScale && s.animScale && s.animColor);
            EXPECT_FLOAT_EQ(s.translateEnd.x, 2);
            EXPECT_EQ(s.endTime, 32000);
        }
    }
    EXPECT_TRUE(sawWireframe);
}

TEST_F(ExampleShow, TheSyncScenePlaysItsTemplatesInTurn)
{
    std::vector<float> reds;
    // Every line before the sync scene's is parsed on the half second; from it on every 10 ms.
    for (int32_t t = 0; t <= 12000 + 1000; t += t < 12000 ? 500 : 10) {
        frameAt(t);
        if (t < 12000)
            continue;
        for (const CScene& s : script.scenes)
            if (s.isSync && (reds.empty() || reds.back() != s.colorStart.x))
                reds.push_back(s.colorStart.x);
    }
    // Track 20 (red 1), track 21 (red 0.2) for two entries, and track 20 again.
    ASSERT_GE(reds.size(), 3u);
    EXPECT_FLOAT_EQ(reds[0], 1.0f);
    EXPECT_FLOAT_EQ(reds[1], 0.2f);
    EXPECT_FLOAT_EQ(reds[2], 1.0f);
}

}  // namespace
