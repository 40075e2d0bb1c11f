// The running list frame by frame, through the real frame player, against a plain model of the
// list as it was kept before: every record inserted on its own by a walk from the front, and
// every ended record erased at once, the records behind it moving down. Generated scripts mix
// batches of lines, tracks, templates, sync scenes (which take their template's track where
// they stand, so the list leaves track order), scenes that end together, and lines out of time
// order.
#include "script/effect.h"
#include "script/script.h"
#include "shell/camera.h"
#include "shell/timer.h"
#include "support/glwindow.h"
#include "support/scenefixture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint32_t seed = 2024;
int randomInt(int lo, int hi)
{
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
}

// The old insert: walk from the front, insert before the first scene of a lower track.
void oldInsert(std::vector<CScene>& list, const CScene& s)
{
    auto at = list.begin();
    while (at != list.end() && at->track >= s.track)
        ++at;
    list.insert(at, s);
}

// The record the parser makes of one line, from a script of that line alone.
CScene recordOf(const std::string& line)
{
    CScript one;
    one.sceneLines = {line};
    one.startTimes = {0};
    one.parse();
    return one.scenes.at(0);
}

// One frame of the model at the current clock: lines [from, to) inserted one by one, then the
// old walk, which erases each ended record at once (sceneBookkeeping does exactly that).
void modelFrame(std::vector<CScene>& model, int32_t from, int32_t to)
{
    for (int32_t k = from; k < to; k++)
        oldInsert(model, recordOf(script.sceneLines[k]));
    script.scenes.swap(model);
    for (std::size_t i = 0; i < script.scenes.size();) {
        SceneStep step = sceneBookkeeping(i);
        if (step == SceneStep::Erased)
            continue;
        if (step == SceneStep::Draw && script.scenes[i].sceneNo == 0)
            script.scenes[i].timeUpdate();
        i++;
    }
    script.scenes.swap(model);
}

// The first difference of two lists, or "" when they agree.
std::string difference(const std::vector<CScene>& got, const std::vector<CScene>& want)
{
    std::ostringstream out;
    if (got.size() != want.size()) {
        out << got.size() << " records, the model has " << want.size();
        return out.str();
    }
    for (std::size_t k = 0; k < got.size(); k++) {
        const CScene& a = got[k];
        const CScene& b = want[k];
        if (a.track != b.track || a.angleStart != b.angleStart || a.startTime != b.startTime ||
            a.endTime != b.endTime || a.duration != b.duration || a.syncEndTime != b.syncEndTime ||
            a.syncIndex != b.syncIndex || a.syncTime != b.syncTime || a.isSync != b.isSync ||
            a.isInsync != b.isInsync || a.type != b.type || a.progress != b.progress) {
            out << "record " << k << ": track " << a.track << " angle " << a.angleStart
                << " start " << a.startTime << " end " << a.endTime << " syncIndex "
                << a.syncIndex << "; the model's: track " << b.track << " angle " << b.angleStart
                << " start " << b.startTime << " end " << b.endTime << " syncIndex "
                << b.syncIndex;
            return out.str();
        }
    }
    return "";
}

// A timeline line at time t; its angle tells it apart.
std::string randomLine(int32_t t, int id)
{
    std::string l = std::to_string(t) + " track " + std::to_string(randomInt(-3, 5));
    int kind = randomInt(0, 9);
    if (kind < 2)
        l += " insync type 1";
    else if (kind < 4)
        l += " sync " + std::to_string(randomInt(0, 2)) + " duration " +
             std::to_string(randomInt(0, 2500));
    else
        l += " type 100 duration " + std::to_string(randomInt(0, 4) * 300);
    return l + " angle " + std::to_string(id);
}

class RunList : public ::testing::Test {
protected:
    static void SetUpTestSuite() { openTestWindow(640, 480); }
    void SetUp() override
    {
        clearRegistries();
        camera.init();
        resetScript();
    }
    void TearDown() override { resetScript(); }
};

TEST_F(RunList, FrameByFrameTheOrderOfInsertingAndErasingOneAtATime)
{
    for (int run = 0; run < 150; run++) {
        resetScript();
        // Sync track 0 plays templates of tracks that may or may not be listed; track 1 has
        // no entries; a "sync 2" names no track.
        std::vector<SYNC> entries;
        for (int k = randomInt(1, 4); k > 0; k--)
            entries.push_back({randomInt(-3, 6), randomInt(-1, 8) * 50});
        script.syncs = {entries, {}};
        int32_t t = 0;
        int lines = randomInt(1, 60);
        for (int k = 0; k < lines; k++) {
            int step = randomInt(0, 9);
            if (step >= 5)
                t += step < 8 ? 100 : 400;
            else if (step == 0 && t >= 300)
                t -= 300;   // out of order: parsed in the frame after the line before it
            addLine(t, randomLine(t, k));
        }

        std::vector<CScene> model;
        for (int32_t clock = 0; clock < 6000;) {
            int32_t from = script.nextLine;
            timer.elapsed = clock;
            effect.DrawGLScene();
            modelFrame(model, from, script.nextLine);
            std::string diff = difference(script.scenes, model);
            ASSERT_EQ(diff, "") << "run " << run << " at clock " << clock;
            const int steps[] = {0, 1, 16, 50, 100, 300, 700};
            clock += steps[randomInt(0, 6)];
        }
    }
}

// A batch inserted into a list that is out of track order: the sync scene listed with track 5
// has taken its template's track 1, so lines of track 3 go in front of it, and so in front of
// the track-4 scene behind it, as a walk from the front puts them; a line of track 1 goes last.
TEST_F(RunList, ABatchGoesInWhereTheWalkPutsItWhenSyncScenesChangedTheirTrack)
{
    script.syncs = {{{1, 1000}}};
    addLine(0, "0 track 1 insync type 1 angle 1");
    addLine(0, "0 track 5 sync 0 duration 5000 angle 2");
    addLine(0, "0 track 4 type 100 duration 5000 angle 3");
    addLine(100, "100 track 1 type 100 duration 5000 angle 4");
    addLine(100, "100 track 3 type 100 duration 5000 angle 5");
    addLine(100, "100 track 9 type 100 duration 5000 angle 6");
    addLine(100, "100 track 3 type 100 duration 5000 angle 7");
    timer.elapsed = 0;
    effect.DrawGLScene();
    timer.elapsed = 100;
    effect.DrawGLScene();
    std::vector<float> angles;
    std::vector<int32_t> tracks;
    for (const CScene& s : script.scenes) {
        tracks.push_back(s.track);
        angles.push_back(s.isSync ? 2 : s.angleStart);
    }
    EXPECT_EQ(tracks, (std::vector<int32_t>{9, 3, 3, 1, 4, 1, 1}));
    EXPECT_EQ(angles, (std::vector<float>{6, 5, 7, 2, 3, 1, 4}));
}

}  // namespace
