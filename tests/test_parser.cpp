/*
 * Feeds script lines to the global script object and checks the CScene records that come out.
 * addLine queues a line under a listed start time, and script.parse() turns the next batch of
 * equally listed lines into records in script.scenes, moving nextLine past them. The tests cover
 * batching and track order first, then defaults, keywords, malformed and oversized numbers, file
 * names, and finally scene 1 and "end". All of them share the global script, the registries and
 * scene1, so the fixture resets script and registries around each test.
 */
#include "script/effect.h"
#include "script/script.h"
#include "support/scenefixture.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Parser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both resets are needed: one covers the queued lines and records, the other the texture
        // and object names that a line can refer to.
        resetScript();
        clearRegistries();
    }
    void TearDown() override
    {
        // Cleaning up again here keeps queued lines and registered names from reaching whichever
        // test runs next in the same process.
        resetScript();
        clearRegistries();
    }

    // The record of one line parsed alone.
    CScene parseOne(const std::string& line)
    {
        // Drops the records of the previous call, so a table loop can call this repeatedly and
        // still find exactly one record. Registered textures and objects survive it, which the
        // file name test relies on.
        resetScript();
        // The listed time is 0 whatever the line says. With a single line there is nothing to
        // group, and the record takes its startTime from the text: "1500x" gives 1500.
        addLine(0, line);
        script.parse();
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do
        // not compile in a function that returns a record.
        EXPECT_EQ(script.scenes.size(), 1u) << line;
        // If nothing was listed, a value-initialised record is returned instead of indexing an
        // empty vector; the failure is already recorded above.
        return script.scenes.empty() ? CScene{} : script.scenes[0];
    }
};

// Reduces the list to its track numbers, in list order, so that one comparison checks both the
// sorting and the count.
std::vector<int32_t> tracksOf(const std::vector<CScene>& scenes)
{
    std::vector<int32_t> tracks;
    for (const CScene& s : scenes)
        tracks.push_back(s.track);
    return tracks;
}

// Records are kept by descending track, and equal tracks keep file order. Tracks 5, 3, 5, -2
// therefore become 5, 5, 3, -2, with angles 1, 3, 2, 4.
TEST_F(Parser, OneCallParsesTheBatchOfEqualListedStartTimesIntoTrackOrder)
{
    // The angle tells the lines apart.
    addLine(1000, "1000 track 5 angle 1");
    addLine(1000, "1000 track 3 angle 2");
    addLine(1000, "1000 track 5 angle 3");
    addLine(1000, "1000 track -2 angle 4");
    // Another listed time ends the first batch here, so the first call stops with nextLine at 4.
    addLine(2000, "2000 track 9 angle 5");
    script.parse();
    EXPECT_EQ(script.nextLine, 4);
    // ASSERT, because the indexing below needs these records to exist.
    ASSERT_EQ(tracksOf(script.scenes), (std::vector<int32_t>{5, 5, 3, -2}));
    EXPECT_EQ(script.scenes[0].angleStart, 1);
    EXPECT_EQ(script.scenes[1].angleStart, 3);   // behind the earlier line of the same track
    EXPECT_EQ(script.scenes[2].angleStart, 2);

    script.parse();
    EXPECT_EQ(script.nextLine, 5);
    // The second batch is merged into the existing list, not appended: track 9 goes in front of
    // the four older records.
    EXPECT_EQ(tracksOf(script.scenes), (std::vector<int32_t>{9, 5, 5, 3, -2}));

    // Past the last line a call changes nothing.
    script.parse();
    EXPECT_EQ(script.nextLine, 5);
    EXPECT_EQ(script.scenes.size(), 5u);
}

TEST_F(Parser, BatchesFollowTheListedTimesNotTheLinesOwnStartTimes)
{
    addLine(1000, "1000 track 1");
    addLine(1000, "7 track 2");     // listed at 1000: same batch, keeps its own startTime 7
    addLine(500, "500 track 3");    // earlier but later in the file: the next call
    script.parse();
    // The listed times are 1000, 1000, 500. The batch ends where the time changes, even though the
    // new time is smaller, so two lines are consumed.
    EXPECT_EQ(script.nextLine, 2);
    ASSERT_EQ(script.scenes.size(), 2u);
    // Track 2 sorts ahead of track 1, so the record with startTime 7 comes first; start times play
    // no part in the order.
    EXPECT_EQ(script.scenes[0].startTime, 7);
    EXPECT_EQ(script.scenes[1].startTime, 1000);
    script.parse();
    EXPECT_EQ(script.nextLine, 3);
    // Track 3 is the highest so far, so the record parsed last moves to the front.
    EXPECT_EQ(script.scenes[0].startTime, 500);
}

TEST_F(Parser, ALineOfItsStartTimeAloneIsARecordOfDefaults)
{
    // The third line holds only words that are no keywords, among them "Blend" and "TO" in the
    // wrong case and a "to" with no value group before it.
    for (const char* line : {"500", "500 \r", "500 no keyword here Blend TO to"}) {
        CScene s = parseOne(line);
        SCOPED_TRACE(line);
        EXPECT_EQ(flagNames(s), "");
        EXPECT_EQ(s.startTime, 500);
        // The end time stays 0 rather than 500: without a duration it is not derived from the
        // start time.
        EXPECT_EQ(s.endTime, 0);
        EXPECT_EQ(s.duration, 0);
        EXPECT_EQ(s.type, 100);
        EXPECT_EQ(s.sceneNo, 0);
        EXPECT_EQ(s.track, 0);
        // 770 and 1 are the values of GL_SRC_ALPHA and GL_ONE.
        EXPECT_EQ(s.blendSrc, 770);
        EXPECT_EQ(s.blendDst, 1);
        // -1 stands for "none" here, since 0 is a valid object position.
        EXPECT_EQ(s.objectStart, -1);
        EXPECT_EQ(s.objectEnd, -1);
        EXPECT_EQ(s.objectId, -1);
        EXPECT_EQ(s.maskStart, -1);
        EXPECT_EQ(s.maskEnd, -1);
        EXPECT_EQ(s.maskId, -1);
        // Both ends default to 1, so a line that gives only one of them leaves the other fully
        // opaque.
        EXPECT_EQ(s.opacityStart, 1.0f);
        EXPECT_EQ(s.opacityEnd, 1.0f);
        EXPECT_EQ(s.opacity, 1.0f);
        EXPECT_EQ(s.imageWidth, 0);
        EXPECT_EQ(s.imageHeight, 0);
        EXPECT_EQ(s.syncTrack, 0);
        EXPECT_EQ(s.syncIndex, 0);
        EXPECT_EQ(s.syncEndTime, 0);
        EXPECT_EQ(s.scaleStart.x, 0);
        EXPECT_EQ(s.moveEnd.y, 0);
        EXPECT_EQ(s.progress, 0);
    }
    // No tokens at all: startTime 0.
    CScene empty = parseOne("  \t ");
    // A line of blanks still produces a record; it is not skipped.
    EXPECT_EQ(empty.startTime, 0);
    EXPECT_EQ(empty.type, 100);
}

// One line and what its record must hold. The flags are compared as a single string, so they must
// be written in the order flagNames lists them, not in line order: "color 1 0 0 wireframe" expects
// "useWireframe useColor".
struct KeywordCase {
    const char* line;
    const char* flags;                         // every flag that must be set, and no other
    std::function<void(const CScene&)> check;  // the fields
};

// Compares each component separately, so a failure shows which one is off, and allows the few
// units of rounding that EXPECT_FLOAT_EQ permits.
void expectVector(const VECTOR& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// Each keyword takes a fixed number of tokens, and a "to" directly after them starts a second
// group for the end values and sets the matching anim flag. When the line runs out, its last token
// is repeated: "scale 2" gives 2, 2, 2.
TEST_F(Parser, KeywordsValuesAndToGroups)
{
    const KeywordCase cases[] = {
        {"0 scene 2 track -3 type 1", "",
         [](const CScene& s) {
             EXPECT_EQ(s.sceneNo, 2);
             EXPECT_EQ(s.track, -3);
             EXPECT_EQ(s.type, 1);
         }},
        {"0 duration 3000", "",
         [](const CScene& s) {
             EXPECT_EQ(s.duration, 3000);
             EXPECT_EQ(s.endTime, 3000);
         }},
        {"1000 sync 2 duration 4000", "isSync",
         [](const CScene& s) {
             EXPECT_EQ(s.syncTrack, 2);
             // The keyword moves syncIndex from its default 0 to -1.
             EXPECT_EQ(s.syncIndex, -1);
             EXPECT_EQ(s.endTime, 5000);
             EXPECT_EQ(s.syncEndTime, 5000);
         }},
        // syncEndTime is the end of the line, whichever order the keywords come in.
        {"1000 duration 4000 sync 1", "isSync",
         [](const CScene& s) { EXPECT_EQ(s.syncEndTime, 5000); }},
        {"0 insync blend envmap reflect wireframe center ???",
         "useBlend useEnvmap useWireframe useReflect isInsync useCenter", nullptr},
        // Keywords are case-sensitive; "to" outside a group is ignored.
        {"0 Blend BLEND to blend", "useBlend", nullptr},
        {"0 blendFunc 768 769", "useBlendFunc",
         [](const CScene& s) {
             EXPECT_EQ(s.blendSrc, 768);
             EXPECT_EQ(s.blendDst, 769);
         }},
        // A missing second factor repeats the line's last token.
        {"0 blendFunc 0", "useBlendFunc",
         [](const CScene& s) {
             EXPECT_EQ(s.blendSrc, 0);
             // The default factor 1 is overwritten by the repeated 0.
             EXPECT_EQ(s.blendDst, 0);
         }},
        {"0 opacity 0.5 blend", "useBlend useOpacity",
         [](const CScene& s) {
             EXPECT_FLOAT_EQ(s.opacityStart, 0.5f);
             EXPECT_FLOAT_EQ(s.opacityEnd, 1.0f);
         }},
        // A capital To starts no animation; it and what follows are ignored.
        {"0 opacity 0.5 To 0.2", "useOpacity",
         [](const CScene& s) {
             EXPECT_FLOAT_EQ(s.opacityStart, 0.5f);
             EXPECT_FLOAT_EQ(s.opacityEnd, 1.0f);
         }},
        {"0 opacity 1 to 0", "animOpacity useOpacity",
         [](const CScene& s) {
             EXPECT_FLOAT_EQ(s.opacityStart, 1);
             EXPECT_FLOAT_EQ(s.opacityEnd, 0);
         }},
        // "to" as the last token: the end value repeats "to", which is no number.
        {"0 opacity 0.25 to", "animOpacity useOpacity",
         [](const CScene& s) {
             EXPECT_FLOAT_EQ(s.opacityStart, 0.25f);
             // The anim flag is set all the same, but the end value keeps its default of 1.
             EXPECT_FLOAT_EQ(s.opacityEnd, 1.0f);
         }},
        // A group takes its full count of tokens, keywords included.
        {"0 color 1 1 blend", "useColor", [](const CScene& s) { expectVector(s.colorStart, 1, 1, 0); }},
        {"0 color 1 0", "useColor", [](const CScene& s) { expectVector(s.colorStart, 1, 0, 0); }},
        {"0 color 1 0 0 wireframe", "useWireframe useColor",
         [](const CScene& s) { expectVector(s.colorStart, 1, 0, 0); }},
        {"0 color 1 0.5 0 to 0 0 1 blend", "useBlend animColor useColor",
         [](const CScene& s) {
             // Three tokens for the start and three for the end use up both groups, so "blend" is
             // read as a keyword again. In "color 1 1 blend" it is swallowed as the third value
             // and useBlend stays off.
             expectVector(s.colorStart, 1, 0.5f, 0);
             expectVector(s.colorEnd, 0, 0, 1);
         }},
        {"0 scale 2", "useScale", [](const CScene& s) { expectVector(s.scaleStart, 2, 2, 2); }},
        {"0 scale 1 1 1 to 3", "animScale useScale",
         [](const CScene& s) { expectVector(s.scaleEnd, 3, 3, 3); }},
        {"0 angle 0 to 90", "animAngle useRotate",
         [](const CScene& s) {
             // angle and rotate share useRotate but have separate anim flags, so the angle can be
             // animated while the axis stands still, or the reverse.
             EXPECT_FLOAT_EQ(s.angleStart, 0);
             EXPECT_FLOAT_EQ(s.angleEnd, 90);
         }},
        {"0 rotate 0 1 0 to 1 0 0", "animRotate useRotate",
         [](const CScene& s) {
             expectVector(s.axisStart, 0, 1, 0);
             expectVector(s.axisEnd, 1, 0, 0);
         }},
        {"0 translate 1 -2 3e1 to -4 5.5 +6", "animTranslate useTranslate",
         [](const CScene& s) {
             expectVector(s.translateStart, 1, -2, 30);
             expectVector(s.translateEnd, -4, 5.5f, 6);
         }},
        {"0 move 10 20 to 30 40", "animMove useMove",
         [](const CScene& s) {
             // move takes two values per group, unlike the three of translate.
             EXPECT_FLOAT_EQ(s.moveStart.x, 10);
             EXPECT_FLOAT_EQ(s.moveStart.y, 20);
             EXPECT_FLOAT_EQ(s.moveEnd.x, 30);
             EXPECT_FLOAT_EQ(s.moveEnd.y, 40);
         }},
        // A keyword given twice overwrites its start values; its "to" stays.
        {"0 angle 0 to 90 angle 45", "animAngle useRotate",
         [](const CScene& s) {
             EXPECT_FLOAT_EQ(s.angleStart, 45);
             EXPECT_FLOAT_EQ(s.angleEnd, 90);
         }},
        // A carriage return at the end of the line is a blank.
        {"0 type 0 blend\r", "useBlend", [](const CScene& s) { EXPECT_EQ(s.type, 0); }},
    };
    for (const KeywordCase& k : cases) {
        // Adds the script line to every failure in this scope, including those raised inside the
        // check lambdas, which do not print it themselves.
        SCOPED_TRACE(k.line);
        CScene s = parseOne(k.line);
        EXPECT_EQ(flagNames(s), k.flags);
        // Entries that test flags alone pass nullptr, and calling an empty std::function throws
        // std::bad_function_call.
        if (k.check)
            k.check(s);
    }
}

// A number is read from the front of its token as far as it goes: "12abc" gives 12, "2e" gives 2,
// "0x10" gives 0. If nothing can be read, or the value is out of range or not finite, the field is
// untouched. Lines that give a keyword twice show that the earlier value is kept, not the default
// restored.
TEST_F(Parser, AFailedNumberLeavesItsFieldAsItWas)
{
    const KeywordCase cases[] = {
        {"0 type word", "", [](const CScene& s) { EXPECT_EQ(s.type, 100); }},
        {"0 track 5 track x", "", [](const CScene& s) { EXPECT_EQ(s.track, 5); }},
        {"0 track 12abc", "", [](const CScene& s) { EXPECT_EQ(s.track, 12); }},
        {"0 track 2.9", "", [](const CScene& s) { EXPECT_EQ(s.track, 2); }},
        {"0 track -2147483648", "", [](const CScene& s) { EXPECT_EQ(s.track, INT32_MIN); }},
        {"0 track 7 track 2147483648", "", [](const CScene& s) { EXPECT_EQ(s.track, 7); }},
        {"0 track 7 track -99999999999999999999", "", [](const CScene& s) { EXPECT_EQ(s.track, 7); }},
        {"0 track 7 track + track -", "", [](const CScene& s) { EXPECT_EQ(s.track, 7); }},
        {"0 duration soon", "",
         [](const CScene& s) {
             EXPECT_EQ(s.duration, 0);
             EXPECT_EQ(s.endTime, 0);
         }},
        {"0 opacity 0.25 opacity zz", "useOpacity",
         [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, 0.25f); }},
        {"0 opacity inf", "useOpacity", [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, 1); }},
        {"0 opacity nan", "useOpacity", [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, 1); }},
        {"0 opacity 1e999", "useOpacity", [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, 1); }},
        {"0 opacity 0x10", "useOpacity", [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, 0); }},
        {"0 opacity .5", "useOpacity", [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, 0.5f); }},
        {"0 opacity 5.", "useOpacity", [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, 5); }},
        {"0 opacity 2e", "useOpacity", [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, 2); }},
        {"0 opacity -1.5e-1x", "useOpacity",
         [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, -0.15f); }},
        {"0 opacity . opacity -.e1", "useOpacity",
         [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityStart, 1); }},
        // The second group: 2 for x, then "x" twice (the line's last token) for y and z.
        {"0 scale 3 3 3 scale 2 x", "useScale",
         [](const CScene& s) { expectVector(s.scaleStart, 2, 3, 3); }},
        {"0 opacity 1 to zero", "animOpacity useOpacity",
         [](const CScene& s) { EXPECT_FLOAT_EQ(s.opacityEnd, 1); }},
        {"0 object picture", "", [](const CScene& s) { EXPECT_EQ(s.objectStart, -1); }},
    };
    for (const KeywordCase& k : cases) {
        SCOPED_TRACE(k.line);
        CScene s = parseOne(k.line);
        EXPECT_EQ(flagNames(s), k.flags);
        // No guard here: each entry of this table has a check.
        k.check(s);
    }
    // The start time: a first word that is no number leaves 0; digits then letters count.
    EXPECT_EQ(parseOne("abc blend").startTime, 0);
    EXPECT_EQ(parseOne("1500x").startTime, 1500);
    EXPECT_EQ(parseOne("-20").startTime, -20);
}

// Unlike other numbers, a start time or duration past the int32 range stands at the limit of
// its sign (as the listed start times and the Sync durations do), and so does the end time.
TEST_F(Parser, TimesPastTheInt32RangeStandAtTheLimit)
{
    // The end time is start plus duration, held to the int32 range after the duration itself was
    // limited. With 100 and INT32_MIN the sum still fits and is exact; with -100 and INT32_MIN it
    // would fall below the range and stays at INT32_MIN.
    const struct {
        const char* line;
        int32_t startTime, duration, endTime;
    } cases[] = {
        {"99999999999", INT32_MAX, 0, 0},
        {"-99999999999 duration 10", INT32_MIN, 10, INT32_MIN + 10},
        {"0 duration 2147483648", 0, INT32_MAX, INT32_MAX},
        {"7 duration 99999999999999999999999", 7, INT32_MAX, INT32_MAX},
        {"2147483647 duration 2147483647", INT32_MAX, INT32_MAX, INT32_MAX},
        {"100 duration -2147483648", 100, INT32_MIN, INT32_MIN + 100},
        {"-100 duration -2147483649", -100, INT32_MIN, INT32_MIN},
        // Not a number at all: the field stays as it was.
        {"3 duration 5 duration soon", 3, 5, 3 + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CScene s = parseOne(c.line);
        EXPECT_EQ(s.startTime, c.startTime);
        EXPECT_EQ(s.duration, c.duration);
        // The sum must not wrap: 2147483647 + 2147483647 is 4294967294, which an int32 cannot
        // hold, so INT32_MAX is expected.
        EXPECT_EQ(s.endTime, c.endTime);
    }
}

TEST_F(Parser, FileNamesResolveThroughTheRegistries)
{
    // The arguments after the name are the id that objectStart or maskStart receives, then the
    // width and height that an object line copies into its record.
    addTexture("logo.jpg", 11, 256, 128);
    addTexture("MASK.JPG", 12, 64, 32);
    addTexture("1sky.jpg", 13, 512, 512);
    addTexture(".jpg", 14, 2, 2);
    // Object positions count back from the last one added, so a.3ds ends up at 1.
    addObject("a.3ds");
    addObject("b.3DS");   // loaded last: position 0
    struct FileCase {
        const char* line;
        int objectStart, objectEnd, width, height, maskStart, maskEnd;
    };
    // The image size comes from the start name alone: "logo.jpg to MASK.JPG" keeps 256 by 128, not
    // 64 by 32. An unregistered .jpg gives a size of -1, while .3ds names and numbers leave it at
    // 0. Mask names never touch it.
    const FileCase cases[] = {
        {"0 object logo.jpg", 11, -1, 256, 128, -1, -1},
        {"0 object nothere.jpg", -1, -1, -1, -1, -1, -1},
        {"0 object 1sky.jpg", 13, -1, 512, 512, -1, -1},    // not read as the number 1
        {"0 object .jpg", 14, -1, 2, 2, -1, -1},
        {"0 object logo.jpg to MASK.JPG", 11, 12, 256, 128, -1, -1},
        {"0 object a.3ds to b.3DS", 1, 0, 0, 0, -1, -1},
        {"0 object b.3DS to logo.jpg", 0, 11, 0, 0, -1, -1},
        {"0 object c.3ds to 4", -1, 4, 0, 0, -1, -1},
        {"0 object logo.JPg", -1, -1, 0, 0, -1, -1},        // neither ending: no number either
        {"0 object 12 mask 0", 12, -1, 0, 0, 0, -1},
        {"0 object 7.5", 7, -1, 0, 0, -1, -1},              // short: an integer
        {"0 object 1234", 1234, -1, 0, 0, -1, -1},
        {"0 mask logo.jpg to MASK.JPG", -1, -1, 0, 0, 11, 12},
        {"0 mask nothere.JPG", -1, -1, 0, 0, -1, -1},
        {"0 mask a.3ds", -1, -1, 0, 0, -1, -1},             // no object case for masks
        {"0 mask sky.png", -1, -1, 0, 0, -1, -1},
        {"0 mask 3 to 9", -1, -1, 0, 0, 3, 9},
    };
    for (const FileCase& k : cases) {
        SCOPED_TRACE(k.line);
        CScene s = parseOne(k.line);
        EXPECT_EQ(s.objectStart, k.objectStart);
        EXPECT_EQ(s.objectEnd, k.objectEnd);
        EXPECT_EQ(s.imageWidth, k.width);
        EXPECT_EQ(s.imageHeight, k.height);
        EXPECT_EQ(s.maskStart, k.maskStart);
        EXPECT_EQ(s.maskEnd, k.maskEnd);
    }
    // Objects have no use flag, only animObject, whereas a mask sets useMask even without a "to".
    EXPECT_EQ(flagNames(parseOne("0 object logo.jpg to MASK.JPG")), "animObject");
    EXPECT_EQ(flagNames(parseOne("0 mask logo.jpg to MASK.JPG")), "useMask animMask");
    EXPECT_EQ(flagNames(parseOne("0 mask logo.jpg blend")), "useBlend useMask");
}

TEST_F(Parser, EveryLineStartsFromAFreshRecord)
{
    addLine(1000, "1000 track 2 angle 0 to 90 blend opacity 0.5");
    addLine(1000, "1000 track 1 angle 45");
    script.parse();
    // Track 2 sorts first, so index 1 is the plain line, parsed right after the one full of
    // settings.
    ASSERT_EQ(script.scenes.size(), 2u);
    const CScene& second = script.scenes[1];
    EXPECT_EQ(flagNames(second), "useRotate");
    EXPECT_FLOAT_EQ(second.angleStart, 45);
    // Neither the 90 nor the opacity 0.5 of the line before carries over.
    EXPECT_FLOAT_EQ(second.angleEnd, 0);
    EXPECT_FLOAT_EQ(second.opacityStart, 1);
}

// A line with "scene 1" goes to two places: the list, like every other record here, and the global
// scene1.
TEST_F(Parser, SceneNumberOneFillsTheTubeRecordAndIsListedToo)
{
    addLine(0, "0 scene 1 duration 2000 angle 30 track 4");
    addLine(0, "0 scene 0 angle 60");
    script.parse();
    EXPECT_EQ(script.scenes.size(), 2u);
    EXPECT_EQ(scene1.sceneNo, 1);
    EXPECT_EQ(scene1.endTime, 2000);
    // track and angle follow "scene 1" in the line, so scene1 must hold the finished record, not a
    // snapshot taken at the keyword.
    EXPECT_EQ(scene1.track, 4);
    EXPECT_FLOAT_EQ(scene1.angleStart, 30);   // the ordinary line behind it leaves it alone
    EXPECT_TRUE(scene1.useRotate);
}

// Exit handler for the test below. It takes no arguments, so it reads the global script, and it
// writes to stderr because that is the stream EXPECT_EXIT matches.
void reportListSize()
{
    std::fprintf(stderr, "scenes listed at exit: %zu\n", script.scenes.size());
}

// "end" leaves the process through exit() while its line is being parsed, so neither "track 3" nor
// the line after it is reached.
TEST_F(Parser, EndExitsWithStatusZeroInTheMiddleOfItsLine)
{
    // The first line of the batch is listed; the line of "end" is not.
    addLine(1000, "1000 track 1");
    addLine(1000, "1000 track 2 blend end track 3");
    addLine(1000, "1000 track 4");
    // The statement runs in a child process, so the exit does not stop the test program. The
    // handler is registered inside it and runs only on a normal exit, making the count visible
    // after parse() has failed to return.
    EXPECT_EXIT(
        {
            std::atexit(reportListSize);
            script.parse();
        },
        ::testing::ExitedWithCode(0), "scenes listed at exit: 1\n");
}

}  // namespace
