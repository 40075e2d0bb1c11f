// The frame player's bookkeeping without a window: the parse trigger and the walk over the
// scene list on a clock set by the test, with the drawing left out.
#include "script/effect.h"
#include "script/script.h"
#include "shell/timer.h"
#include "support/scenefixture.h"

#include <gtest/gtest.h>

namespace {

// One frame's walk at clock t, as the frame player runs it but without GL: the records that
// would be drawn, with their progress computed.
std::vector<CScene> frameAt(int32_t t)
{
    timer.elapsed = t;
    if (static_cast<std::size_t>(script.nextLine) < script.startTimes.size() &&
        t >= script.startTimes[script.nextLine])
        script.parse();
    std::vector<CScene> drawn;
    for (std::size_t i = 0; i < script.scenes.size();) {
        SceneStep step = sceneBookkeeping(i);
        if (step == SceneStep::Erased)
            continue;
        if (step == SceneStep::Draw) {
            script.scenes[i].timeUpdate();
            drawn.push_back(script.scenes[i]);
        }
        i++;
    }
    return drawn;
}

struct Expect {
    int32_t clock;
    float angle;        // which template plays (7: the line's own settings)
    int32_t start, end;
};

class Sync : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetScript();
        timer.elapsed = 0;
        // Templates A (track 10) and B (track 20), told apart by their angle; the sync scene
        // on track 5 plays sync track 0 from 100 ms for 10 s.
        addLine(0, "0 track 10 insync type 1 angle 1");
        addLine(0, "0 track 20 insync type 1 angle 2");
        addLine(100, "100 track 5 sync 0 duration 10000 angle 7");
    }
    void TearDown() override { resetScript(); }

    // The single drawn record of a frame: the sync scene.
    CScene at(int32_t t)
    {
        std::vector<CScene> drawn = frameAt(t);
        EXPECT_EQ(drawn.size(), 1u) << "at " << t;
        return drawn.empty() ? CScene{} : drawn[0];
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
    EXPECT_TRUE(frameAt(0).empty());   // templates are listed, never drawn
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

TEST(Walk, FinishedNeighboursAreBothErasedInOneFrameAndTheNextIsStillDrawn)
{
    resetScript();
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
    resetScript();
}

TEST(Walk, ALineIsParsedAndRunsInTheFrameItsTimeComes)
{
    resetScript();
    addLine(0, "0 duration 50 angle 1");
    addLine(200, "200 duration 50 angle 2");
    addLine(300, "300");                         // no duration: never runs
    EXPECT_EQ(frameAt(0).size(), 1u);
    EXPECT_TRUE(frameAt(199).empty());
    std::vector<CScene> drawn = frameAt(230);    // late: parsed and drawn at once
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].angleStart, 2);
    EXPECT_TRUE(frameAt(300).empty());
    EXPECT_TRUE(script.scenes.empty());
    EXPECT_EQ(script.nextLine, 3);
    resetScript();
}

}  // namespace
