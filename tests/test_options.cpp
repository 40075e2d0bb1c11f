// The option block and the timeline split, on script files written into a temporary folder:
// Sync tracks, Default options, the "@sync" marker and the start times of the timeline lines.
#include "script/script.h"
#include "shell/init.h"
#include "support/process.h"

#include <gtest/gtest.h>

namespace {

using Track = std::vector<std::pair<int32_t, int32_t>>;

class OptionsTest : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite() { dir = makeTempDir(); }
    static void TearDownTestSuite() { removeTree(dir); }
    void SetUp() override { einit.defaults(); }

    static CScript read(const std::string& bytes)
    {
        std::string path = dir + "/script.txt";
        writeFile(path, bytes);
        CScript s;
        s.init(path.c_str());
        return s;
    }
};

std::string OptionsTest::dir;

std::vector<Track> tracksOf(const CScript& s)
{
    std::vector<Track> out;
    for (const std::vector<SYNC>& t : s.syncs) {
        Track track;
        for (const SYNC& e : t)
            track.emplace_back(e.track, e.duration);
        out.push_back(track);
    }
    return out;
}

TEST_F(OptionsTest, SyncTracks)
{
    struct {
        const char* script;
        std::vector<Track> want;
    } const cases[] = {
        {"Sync 1 500 2 500\n", {{{1, 500}, {2, 500}}}},
        {"Sync 1 500 2 500   \n", {{{1, 500}, {2, 500}}}},
        {"Sync 1 500 2 500\r \n", {{{1, 500}, {2, 500}}}},   // a CR blank inside the line
        {"Sync 1 500 2 500\r\n", {{{1, 500}, {2, 500}}}},
        {"Sync 0 0.3 1 2.5\n", {{{0, 299}, {1, 2500}}}},   // seconds, read as milliseconds
        {"Sync 3 1.5 \\\n4 2.\n", {{{3, 1500}, {4, 2000}}}},
        {"Sync 1 500\nDefault !sound\nx y\nSync 2 100\n", {{{1, 500}}, {{2, 100}}}},
        {"Sync\nSync   \nSync 5 5\n", {{}, {}, {{5, 5}}}},   // empty tracks still count
        {"   \nSync 1 2\n  \n", {{{1, 2}}}},                  // lines of blanks: nothing
        {"x Sync 7 70\n", {{{7, 70}}}},                       // after an ignored word
        {"Default !sound Sync 1 1\n", {}},                    // "Sync" as an option word
        {"Sync 1 500abc -2 +40\n", {{{1, 500}, {-2, 40}}}},
        {"Sync 1 99999999999 2 -99999999999\n", {{{1, INT32_MAX}, {2, INT32_MIN}}}},
        {"sync 1 500\nSYNC 1 500\n", {}},
        // Issue 4, mend 8: a last word without a partner makes no entry, and neither does a pair
        // with a word that does not begin with a number.
        {"Sync 1 500 2\n", {{{1, 500}}}},
        {"Sync 7\n", {{}}},
        {"Sync 1 x 2 500\n", {{{2, 500}}}},
        {"Sync a 500 3 300\n", {{{3, 300}}}},
        {"Sync - 5 + 6 -7 8\n", {{{-7, 8}}}},
        {"Sync 1 .5x 2 500\n", {{{2, 500}}}},
    };
    for (const auto& c : cases) {
        CScript s = read(c.script);
        EXPECT_EQ(tracksOf(s), c.want) << c.script;
        EXPECT_TRUE(s.sceneLines.empty()) << c.script;   // no "@sync": no timeline
    }
}

TEST_F(OptionsTest, DefaultOptions)
{
    struct Settings {
        bool windowed, soundOn, anaglyph, gui;
        int32_t width, height;
    };
    const Settings defaults = {false, true, false, true, 640, 480};
    struct {
        const char* script;
        Settings want;
    } const cases[] = {
        {"", defaults},
        {"Default !fullscreen\n", {true, true, false, true, 640, 480}},
        {"Default !sound\n", {false, false, false, true, 640, 480}},
        {"Default anaglyphic\n", {false, true, true, true, 640, 480}},
        {"Default !gui\n", {false, true, false, false, 640, 480}},
        {"Default 800x600\n", {false, true, false, true, 800, 600}},
        {"Default 1024x768\n", {false, true, false, true, 1024, 768}},
        {"Default 1024x768 640x480\n", defaults},   // a later size wins
        {"Default 800x600\nx\nDefault !sound 1024x768\n", {false, false, false, true, 1024, 768}},
        {"Default !fullscreen !sound anaglyphic !gui 800x600\n",
         {true, false, true, false, 800, 600}},
        {"Default !Fullscreen fullscreen sound 800X600 1024x768x\n", defaults},
        {"x Default !sound\n", {false, false, false, true, 640, 480}},
        {"Default\nDefault   \n", defaults},
        // "@sync" among the options does not end the block; a later "@sync" does.
        {"Default !gui @sync !sound\nDefault 800x600\n@sync\nDefault !fullscreen\n@end\n",
         {false, false, false, false, 800, 600}},
        {"Default !sound\n@end\nDefault !gui\n", {false, false, false, true, 640, 480}},
    };
    for (const auto& c : cases) {
        einit.defaults();
        uint32_t flags = einit.videoFlags = 0x1234;
        einit.screen = nullptr;
        read(c.script);
        EXPECT_EQ(einit.windowed, c.want.windowed) << c.script;
        EXPECT_EQ(einit.soundOn, c.want.soundOn) << c.script;
        EXPECT_EQ(einit.anaglyph, c.want.anaglyph) << c.script;
        EXPECT_EQ(einit.gui, c.want.gui) << c.script;
        EXPECT_EQ(einit.width, c.want.width) << c.script;
        EXPECT_EQ(einit.videoWidth, c.want.width) << c.script;
        EXPECT_EQ(einit.height, c.want.height) << c.script;
        EXPECT_EQ(einit.videoHeight, c.want.height) << c.script;
        EXPECT_EQ(einit.videoFlags, flags) << c.script;
        EXPECT_EQ(einit.screen, nullptr) << c.script;
    }
}

TEST_F(OptionsTest, TimelineSplit)
{
    struct {
        const char* script;
        std::vector<std::string> lines;
        std::vector<int32_t> starts;
    } const cases[] = {
        {"@sync\n1500 scene 0\n", {"1500 scene 0"}, {1500}},
        {"@sync\nscene 0\n12ab x\n-40 x\n+7 x\n", {"scene 0", "12ab x", "-40 x", "+7 x"},
         {0, 12, -40, 7}},
        {"@sync\n   \n", {"   "}, {0}},                         // a line of blanks starts at 0
        {"@sync\n\t 250 x\n", {"\t 250 x"}, {250}},
        {"@sync\n@end x\n@end\n", {"@end x"}, {0}},               // not the end of the timeline
        {"@sync\n@end\n", {}, {}},
        {"@sync\n", {}, {}},
        {"Default !sound\n3 a\n", {}, {}},                         // no "@sync": no timeline
        {"x @sync y\n1 a\n", {"1 a"}, {1}},                        // the rest of its line ignored
        {"@sync\n900 a\n100 b\n", {"900 a", "100 b"}, {900, 100}},   // file order, not sorted
        {"@sync\n1.5 a\n0.25 b\n", {"1500 a", "250 b"}, {1500, 250}},
        {"@sync\n99999999999 a\n", {"99999999999 a"}, {INT32_MAX}},
        {"@sync\nSync 1 2\nDefault !gui\n", {"Sync 1 2", "Default !gui"}, {0, 0}},
    };
    for (const auto& c : cases) {
        einit.defaults();
        CScript s = read(c.script);
        EXPECT_EQ(s.sceneLines, c.lines) << c.script;
        EXPECT_EQ(s.startTimes, c.starts) << c.script;
        EXPECT_TRUE(s.lines.empty()) << c.script;
        EXPECT_TRUE(s.constants.empty()) << c.script;
        EXPECT_TRUE(s.scenes.empty()) << c.script;
        EXPECT_EQ(s.nextLine, 0) << c.script;
    }
    // Timeline lines are no options: the defaults stay.
    einit.defaults();
    CScript s = read("@sync\nSync 1 2\nDefault !gui !sound\n");
    EXPECT_TRUE(s.syncs.empty());
    EXPECT_TRUE(einit.gui);
    EXPECT_TRUE(einit.soundOn);
}

// A whole script: comments, macros and constants, the option block, then the timeline.
TEST_F(OptionsTest, WholeScript)
{
    CScript s = read(
        "# show\r\n"
        "Define FADE opacity 1 to 0\r\n"
        "Define SHORT duration 0.5\r\n"
        "Sync 1 0.5 2 250\r\n"
        "Default !fullscreen 800x600\r\n"
        "Sync 3 \\\r\n"
        "  1.25\r\n"
        "@sync\r\n"
        "0 scene 0 FADE SHORT\r\n"
        "1.5 blendFunc GL_SRC_ALPHA GL_ONE \\\r\n"
        "  SHORT\r\n"
        "20.0 end\r\n"
        "@end\r\n"
        "30 never\r\n");
    EXPECT_EQ(tracksOf(s), (std::vector<Track>{{{1, 500}, {2, 250}}, {{3, 1250}}}));
    EXPECT_TRUE(einit.windowed);
    EXPECT_EQ(einit.width, 800);
    EXPECT_EQ(s.sceneLines, (std::vector<std::string>{
                                "0 scene 0 opacity 1 to 0 duration 500",
                                "1500 blendFunc 770 1   duration 500",
                                "20000 end",
                            }));
    EXPECT_EQ(s.startTimes, (std::vector<int32_t>{0, 1500, 20000}));
}

}  // namespace
