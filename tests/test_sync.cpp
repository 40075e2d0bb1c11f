// The frame player's parse trigger, sync re-triggering and erasure, driven through whole frames
// of CEffect::DrawGLScene under a test window at clock values set by the test, and read back
// from the records it leaves and from the screen.
#include "script/effect.h"
#include "script/script.h"
#include "shell/timer.h"
#include "support/glwindow.h"
#include "support/pixelcheck.h"
#include "support/scenefixture.h"

#include <gtest/gtest.h>

namespace {

// One frame at clock t; the records of the list that run at t, in list order.
std::vector<CScene> frameAt(int32_t t)
{
    timer.elapsed = t;
    effect.DrawGLScene();
    std::vector<CScene> running;
    for (CScene& s : script.scenes)
        if (s.isRunning())
            running.push_back(s);
    return running;
}

// The window and the textures that all tests here share.
class Walk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openTestWindow(640, 480);
        clearRegistries();
        addTexture("red.jpg", solidTexture(64, 64, 255, 0, 0), 64, 64);
        addTexture("green.jpg", solidTexture(64, 64, 0, 255, 0), 64, 64);
        addTexture("small.jpg", solidTexture(100, 50, 0, 0, 255), 100, 50);
    }
    static void TearDownTestSuite() { clearRegistries(); }
    void SetUp() override
    {
        resetShow();
    }
    void TearDown() override { resetScript(); }
};

struct Expect {
    int32_t clock;
    float angle;        // which template plays (7: the line's own settings)
    int32_t start, end;
};

class Sync : public Walk {
protected:
    void SetUp() override
    {
        Walk::SetUp();
        // Templates A (track 10) and B (track 20), told apart by their angle; the sync scene
        // on track 5 plays sync track 0 from 100 ms for 10 s.
        addLine(0, "0 track 10 insync type 1 angle 1");
        addLine(0, "0 track 20 insync type 1 angle 2");
        addLine(100, "100 track 5 sync 0 duration 10000 angle 7");
    }

    // The one running record after a frame at t: the sync scene.
    CScene at(int32_t t)
    {
        std::vector<CScene> running = frameAt(t);
        EXPECT_EQ(running.size(), 1u) << "at " << t;
        return running.empty() ? CScene{} : running[0];
    }

    void expectSchedule(const std::vector<Expect>& frames)
    {
        for (const Expect& e : frames) {
            CScene s = at(e.clock);
            SCOPED_TRACE(testing::Message() << "clock " << e.clock);
            EXPECT_FLOAT_EQ(s.angleStart, e.angle);
            EXPECT_EQ(s.startTime, e.start);
            EXPECT_EQ(s.endTime, e.end);
        }
    }
};

TEST_F(Sync, EntriesPlayInOrderAndRepeatWithoutDrift)
{
    script.syncs = {{{10, 300}, {20, 200}}};
    EXPECT_TRUE(frameAt(0).empty());   // templates are listed, never run
    expectSchedule(
                   {
                       {100, 1, 100, 400},
                       {250, 1, 100, 400},
                       {399, 1, 100, 400},
                       {400, 2, 400, 600},
                       {599, 2, 400, 600},
                       {600, 1, 600, 900},
                       {900, 2, 900, 1100},
                   });
    // The sync scene keeps its place behind the templates although it now has their track.
    ASSERT_EQ(script.scenes.size(), 3u);
    EXPECT_TRUE(script.scenes[2].isSync);
    EXPECT_EQ(script.scenes[2].track, 20);
    EXPECT_EQ(script.scenes[2].syncEndTime, 10100);
}

TEST_F(Sync, ALateFrameStartsTheEntryLateAndEndsItOnSchedule)
{
    script.syncs = {{{10, 300}, {20, 200}}};
    frameAt(0);
    CScene first = at(100);
    EXPECT_FLOAT_EQ(first.progress, 1);
    CScene late = at(420);
    EXPECT_FLOAT_EQ(late.angleStart, 2);
    EXPECT_EQ(late.startTime, 420);
    EXPECT_EQ(late.endTime, 600);
    EXPECT_FLOAT_EQ(late.progress, 1);   // the entry runs from 1 in its first frame
    EXPECT_FLOAT_EQ(at(510).progress, 0.5f);
}

// The same two schedules on the screen: template A red, B green, each drawn centred at the
// 100 by 50 size of the sync line's own image, and nothing once the sync scene has ended.
TEST_F(Walk, TheScheduleIsWhatTheScreenShows)
{
    const RGB red{255, 0, 0}, green{0, 255, 0}, black{0, 0, 0};
    struct Shown {
        int32_t clock;
        RGB colour;
    };
    const std::vector<Shown> onTime = {{0, black},   {100, red},   {399, red},  {400, green},
                                       {599, green}, {600, red},   {899, red},  {900, green},
                                       {1099, green}, {1100, red}, {1150, black}};
    const std::vector<Shown> late = {{0, black}, {100, red}, {420, green}, {599, green},
                                     {600, red}, {899, red}, {900, green}};
    for (const std::vector<Shown>* run : {&onTime, &late}) {
        SCOPED_TRACE(run == &onTime ? "on time" : "late frame at 420");
        resetScript();
        script.syncs = {{{10, 300}, {20, 200}}};
        addLine(0, "0 track 10 insync type 1 object red.jpg center blendFunc 1 0");
        addLine(0, "0 track 20 insync type 1 object green.jpg center blendFunc 1 0");
        addLine(100, "100 track 5 sync 0 object small.jpg duration 1050");
        for (const Shown& f : *run) {
            SCOPED_TRACE(testing::Message() << "clock " << f.clock);
            frameAt(f.clock);
            EXPECT_PIXEL(320, 240, f.colour);
            EXPECT_PIXEL(270, 215, f.colour);
            EXPECT_PIXEL(369, 264, f.colour);
            EXPECT_PIXEL(269, 240, black);
            EXPECT_PIXEL(320, 265, black);
        }
    }
}

TEST_F(Sync, FarBehindItCatchesUpOneEntryPerFrame)
{
    script.syncs = {{{10, 300}, {20, 200}}};
    frameAt(0);
    expectSchedule(
                   {
                       {100, 1, 100, 400},
                       {1000, 2, 1000, 600},
                       {1001, 1, 1001, 900},
                       {1002, 2, 1002, 1100},
                       {1003, 2, 1002, 1100},   // caught up: no trigger
                       {1100, 1, 1100, 1400},
                   });
}

// The template is the first record of the list on the entry's track, whatever it is: a
// running scene, a template, or a scene that has ended but is walked (and erased) later.
TEST_F(Walk, TheFirstRecordOnTheTrackIsTheTemplate)
{
    const struct {
        const char* first;
        const char* second;
        float angle;   // what the sync scene plays
    } cases[] = {
        {"0 track 10 duration 10000 angle 3", "0 track 10 insync angle 1", 3},
        {"0 track 10 insync angle 1", "0 track 10 duration 10000 angle 3", 1},
        {"0 track 10 duration 50 angle 4", "0 track 10 insync angle 1", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        resetScript();
        script.syncs = {{{10, 300}}};
        addLine(0, c.first);
        addLine(0, c.second);
        addLine(100, "100 track 50 sync 0 duration 10000 angle 7");
        frameAt(0);
        frameAt(100);
        ASSERT_FALSE(script.scenes.empty());
        const CScene& s = script.scenes[0];
        EXPECT_TRUE(s.isSync);
        EXPECT_FLOAT_EQ(s.angleStart, c.angle);
        EXPECT_EQ(s.startTime, 100);
        EXPECT_EQ(s.endTime, 400);
    }
}

TEST_F(Sync, AnEntryWithoutTemplateIsSkippedAndAddsNoTime)
{
    script.syncs = {{{10, 300}, {99, 200}, {20, 100}}};
    frameAt(0);
    expectSchedule(
                   {
                       {100, 1, 100, 400},
                       {400, 1, 100, 400},   // track 99: nothing found, A's times stay
                       {401, 2, 401, 500},   // the next entry in the next frame
                       {500, 1, 500, 800},   // wrapped to entry 0
                   });
}

TEST_F(Sync, WithoutATemplateForTheFirstEntryTheLineItselfPlaysToItsEnd)
{
    script.syncs = {{{99, 300}, {20, 200}}};
    frameAt(0);
    expectSchedule(
                   {
                       {100, 7, 100, 10100},
                       {400, 7, 100, 10100},
                       {10099, 7, 100, 10100},
                   });
    EXPECT_TRUE(frameAt(10100).empty());
    EXPECT_EQ(script.scenes.size(), 2u);
}

TEST_F(Sync, TheSceneEndsAtItsLinesEndEvenInTheMiddleOfAnEntry)
{
    script.sceneLines[2] = "100 track 5 sync 0 duration 1050 angle 7";
    script.syncs = {{{10, 300}, {20, 200}}};
    frameAt(0);
    expectSchedule({{100, 1, 100, 400}, {400, 2, 400, 600}, {600, 1, 600, 900},
                    {900, 2, 900, 1100}, {1100, 1, 1100, 1400}, {1149, 1, 1100, 1400}});
    EXPECT_TRUE(frameAt(1150).empty());
    // Erased; the templates stay for the whole show.
    ASSERT_EQ(script.scenes.size(), 2u);
    EXPECT_TRUE(script.scenes[0].isInsync);
    EXPECT_TRUE(script.scenes[1].isInsync);
    EXPECT_TRUE(frameAt(50000).empty());
    EXPECT_EQ(script.scenes.size(), 2u);
}

// A sync index that names no track, or a track without entries, reads no entry: the scene
// plays its own line for its whole duration and is never re-triggered.
TEST_F(Sync, SyncTrackThatReadsNoEntry)
{
    for (const char* track : {"-1", "2", "1", "2147483647"}) {
        SCOPED_TRACE(track);
        resetScript();
        addLine(0, "0 track 10 insync type 1 angle 1");
        addLine(0, "0 track 20 insync type 1 angle 2");
        addLine(100, std::string("100 track 5 sync ") + track + " duration 1000 angle 7");
        script.syncs = {{{10, 300}, {20, 200}}, {}};
        frameAt(0);
        expectSchedule(
                       {{100, 7, 100, 1100}, {400, 7, 100, 1100}, {700, 7, 100, 1100},
                        {1099, 7, 100, 1100}});
        EXPECT_EQ(script.scenes.back().track, 5);
        EXPECT_TRUE(frameAt(1100).empty());
        EXPECT_EQ(script.scenes.size(), 2u);
    }
}

TEST_F(Walk, FinishedNeighboursAreBothErasedInOneFrameAndTheNextIsStillDrawn)
{
    addLine(0, "0 track 9 duration 100 angle 1");
    addLine(0, "0 track 8 duration 100 angle 2");
    addLine(0, "0 track 7 insync angle 3");
    addLine(0, "0 track 6 duration 100 angle 4");
    addLine(0, "0 track 5 duration 100 angle 5");
    addLine(0, "0 track 4 duration 500 angle 6");
    EXPECT_EQ(frameAt(0).size(), 5u);
    std::vector<CScene> drawn = frameAt(100);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].angleStart, 6);
    ASSERT_EQ(script.scenes.size(), 2u);
    EXPECT_FLOAT_EQ(script.scenes[0].angleStart, 3);   // the template stays
    EXPECT_FLOAT_EQ(script.scenes[1].angleStart, 6);
    EXPECT_FLOAT_EQ(drawn[0].progress, 0.8f);   // updated in this frame: 100 ms of 500
}

TEST_F(Walk, ALineIsParsedAndRunsInTheFrameItsTimeComes)
{
    addLine(0, "0 duration 50 angle 1");
    addLine(200, "200 duration 50 angle 2");
    addLine(300, "300");                         // no duration: never runs
    EXPECT_EQ(frameAt(0).size(), 1u);
    EXPECT_TRUE(frameAt(199).empty());
    std::vector<CScene> drawn = frameAt(230);    // late: parsed and drawn at once
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].angleStart, 2);
    EXPECT_FLOAT_EQ(drawn[0].progress, 0.4f);    // brought to this frame's clock
    EXPECT_TRUE(frameAt(300).empty());
    EXPECT_TRUE(script.scenes.empty());
    EXPECT_EQ(script.nextLine, 3);
}

}  // namespace
