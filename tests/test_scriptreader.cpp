// The script reader on script files written into a temporary folder: the worked lines, the
// millisecond table, continuation, Define, CR LF files, the bounds on replacements, the file
// that cannot be opened, and the reader against a plain model on generated scripts.
#include "script/script.h"
#include "shell/init.h"
#include "support/process.h"
#include "support/scriptmodel.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

class ScriptReaderTest : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite() { dir = makeTempDir(); }
    static void TearDownTestSuite() { removeTree(dir); }
    void SetUp() override { einit.defaults(); }

    static std::string path() { return dir + "/script.txt"; }

    // The script record after reading these bytes as a script file.
    static CScript read(const std::string& bytes)
    {
        writeFile(path(), bytes);
        CScript s;
        s.init(path().c_str());
        return s;
    }

    // The lines the reader stores for this script text: behind a first line "@sync" every
    // stored line becomes a timeline line, filed as it was stored.
    static Lines stored(const std::string& body) { return read("@sync\n" + body).sceneLines; }
};

std::string ScriptReaderTest::dir;

struct LinesCase {
    const char* script;   // a line feed stands between the physical lines of one case
    Lines want;
};

// The worked lines; the rows marked "mended" put a replacement where its token stands and scan
// the replaced text also at the end of the line.
const LinesCase kWorkedLines[] = {
    {"0.5 scene 0 type 1 duration 2.5", {"500 scene 0 type 1 duration 2500"}},
    {"1.2 opacity 0.3", {"1199 opacity 0.3"}},
    {"Sync 0 0.3 1 2.5", {"Sync 0 299 1 2500"}},
    {"Sync 0 1.5 \\\n1 2.5", {"Sync 0 1500 1 2500"}},
    {"2000 blendFunc GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA", {"2000 blendFunc 770 771"}},
    {"0 scene 0 \\\nduration 2.5", {"0 scene 0 duration 2500"}},
    {"0 duration \\\n2.5", {"0 duration 2500"}},
    {"Define FADE opacity 1 to 0\n0 scene 0 FADE duration 2",
     {"0 scene 0 opacity 1 to 0 duration 2"}},
    {"Define A GL_ONE\n0 blendFunc A GL_ZERO", {"0 blendFunc 1 0"}},
    {"Define A GL_ONE\n0 blendFunc GL_ZERO A", {"0 blendFunc 0 1"}},                // mended
    {"2 rotate 0 1.5 0 duration 1.5", {"2 rotate 0 1.5 0 duration 1500"}},           // mended
    {"2 rotate 0 1.5 0 duration 1.5 type 0", {"2 rotate 0 1.5 0 duration 1500 type 0"}},
    {"2 opacity 10.5 duration 0.5 type 1", {"2 opacity 10.5 duration 500 type 1"}},  // mended
    {"Define a 1\n0 object a.3ds scale a a a", {"0 object a.3ds scale 1 1 1"}},      // mended
    {"0 a \\ b\nc", {"0 a \\ c"}},
    {"x \\\n@end", {}},
    {"\\\n2.5 x", {"2500 x"}},
};

TEST_F(ScriptReaderTest, WorkedLines)
{
    for (const LinesCase& c : kWorkedLines)
        EXPECT_EQ(stored(c.script), c.want) << c.script;
}

// Issue 4, mend 4: files with CR LF endings read exactly like files with LF endings.
TEST_F(ScriptReaderTest, CrLfFilesReadLikeLfFiles)
{
    for (const LinesCase& c : kWorkedLines)
        EXPECT_EQ(stored(withCrLf(std::string(c.script) + "\n")), c.want) << c.script;

    const LinesCase cases[] = {
        {"0 a\r\n@end\r\n1 b\r\n", {"0 a"}},                // "@end" ends the file
        {"Define A x\r\n0 A y\r\n", {"0 x y"}},              // no CR in the macro text
        {"0 a \\\r\nb\r\n", {"0 a b"}},                      // the backslash is dropped
        {"Define F a \\\r\nb\r\n0 F\r\n", {"0 a b"}},
        {"0 a\r\n\r\n#c\r\n1 b\r\n", {"0 a", "1 b"}},        // empty and comment lines dropped
        {"0 a\rb\r\n", {"0 a\rb"}},                          // a CR inside a line stays
        {"0 a\r", {"0 a\r"}},                                // no line feed follows: it stays
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(stored(c.script), c.want) << c.script;
}

TEST_F(ScriptReaderTest, MillisecondTable)
{
    struct {
        const char* token;
        const char* ms;
    } const cases[] = {
        {"0.3", "299"}, {"0.7", "699"}, {"1.2", "1199"}, {"4.35", "4349"},
        {"12.34", "12339"}, {"2147483.647", "2147483646"}, {"0.1", "100"}, {"1.1", "1100"},
        {"2.5", "2500"}, {"5.", "5000"}, {".5", "500"}, {"1.2.3", "1199"}, {"0.0", "0"},
        {"007.5", "7500"},
        // Issue 4, mend 6: beyond the 32-bit range the time stands at its largest value.
        {"2147483.648", "2147483647"}, {"2147484.5", "2147483647"},
        {"99999999999999999999.5", "2147483647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stored(std::string(c.token) + " x"), Lines{std::string(c.ms) + " x"})
            << c.token;
        EXPECT_EQ(stored(std::string("0 duration ") + c.token),
                  Lines{std::string("0 duration ") + c.ms})
            << c.token;
    }
    std::string huge(400, '9');
    EXPECT_EQ(stored(huge + ".0"), Lines{"2147483647"});
}

TEST_F(ScriptReaderTest, TimePositions)
{
    const LinesCase cases[] = {
        // Not dotted numbers, or outside a time position: left as written.
        {"25 x 0.5", {"25 x 0.5"}},
        {"-0.5 x", {"-0.5 x"}},
        {". x", {". x"}},
        {"0 color 0.5 0.5 1.0", {"0 color 0.5 0.5 1.0"}},
        {"0 Duration 2.5", {"0 Duration 2.5"}},
        // Every token after "Sync" stands in a time position, on a continuation line too...
        {"x Sync 1.5 x 2.5", {"x Sync 1500 x 2500"}},
        {"Sync \\\n0.5", {"Sync 500"}},
        // ...and, once the scan restarts, also the dotted numbers before it.
        {"x 0.5 Sync 1.5", {"x 500 Sync 1500"}},
        {"x 0.5 Sync 1", {"x 0.5 Sync 1"}},
        // A start time that comes from a macro is not converted (its previous token is the
        // macro name), unless "Sync" follows and the scan restarts.
        {"Define T 1.5\nT scene 0", {"1.5 scene 0"}},
        {"Define T 1.5\nT Sync 2.5", {"1500 Sync 2500"}},
        // The replaced token is the previous token of the first one after a restart.
        {"Define T 1.5\nDefine duration 7\nT duration", {"1500 7"}},
        {"Define T 1.5\nDefine Sync 7\nT Sync", {"1500 7"}},
        {"Define T 1.5\nDefine duration 7\nT x duration", {"1500 x 7"}},
        {"Define T 1.5\nDefine duration 7\nT x duration 0.5", {"1500 x 7 0.5"}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(stored(c.script), c.want) << c.script;
}

TEST_F(ScriptReaderTest, LinesAndComments)
{
    const LinesCase cases[] = {
        {"", {}},
        {"# only\n\n# comments\n", {}},
        {"   ", {"   "}},                                   // a line of blanks is kept whole
        {" # not a comment", {" # not a comment"}},
        {" @end\n@end \n1 x", {" @end", "@end ", "1 x"}},  // not the end marker
        {"0 a\n@end\n1 b", {"0 a"}},                        // nothing after "@end" is read
        {"0 a\tb  c", {"0 a\tb  c"}},
        {"0 a\n1 b\n", {"0 a", "1 b"}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(stored(c.script), c.want) << c.script;

    // The option block after the end marker is never read.
    CScript s = read("0 a\n@end\nDefault !sound 1024x768\n");
    EXPECT_TRUE(einit.soundOn);
    EXPECT_EQ(einit.width, 640);
}

TEST_F(ScriptReaderTest, Continuation)
{
    const LinesCase cases[] = {
        {"0 a \\\n", {"0 a "}},                  // at the end of the file: the joined text alone
        {"0 a \\", {"0 a "}},
        {"0 a \\\n#b\n", {"0 a #b"}},            // a continuation line is read as it is
        {"0 a \\\n\n1 b", {"0 a ", "1 b"}},
        {"0 a \\\nb \\\nc", {"0 a b c"}},
        {"0 a \\ \nb", {"0 a \\b"}},              // the blank after the backslash is dropped
        {"0 \\\nGL_ONE GL_ZERO", {"0 1 0"}},
        {"Define A 1\n0 \\\nx A", {"0 x 1"}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(stored(c.script), c.want) << c.script;
}

TEST_F(ScriptReaderTest, Defines)
{
    const LinesCase cases[] = {
        // A "Define" anywhere makes the line a definition; it is not stored.
        {"0 scene 0 Define X 1\n0 X", {"0 1"}},
        {"Define\n0 a", {"0 a"}},
        {"Define X\n0 X y", {"0  y"}},                  // an empty text
        {"Define P  x\n0 P", {"0  x"}},                 // the second blank is part of the text
        {"Define GL_ONE 5\n0 GL_ONE", {"0 1"}},         // constants are asked first
        {"Define A 1\nDefine A 2\n0 A", {"0 2"}},       // a later definition replaces
        {"Define A 1\nDefine B A A\n0 B", {"0 1 1"}},   // macros in a macro text
        {"Define D 0 duration 2.5\nD", {"0 duration 2500"}},
        {"Define A x.5 a\n0 A", {"0 x.5 a"}},
        {"Define 1.5 x\n0 1.5", {"0 x"}},               // a dotted number named as a macro
        {"Define define x\n0 define Define", {}},
        // A Define that makes a new name which an earlier token of its line is: once the scan
        // restarts, that token is replaced by the macro's text as it was before the restart,
        // and the "Sync" in it turns the dotted numbers after it into times.
        {"A Define A 1.5 GL_ONE Sync\n0 A", {"0 1500 1 Sync"}},
        // Issue 4, mend 2: the replaced text is scanned also when its token ends the line.
        {"Define A B\nDefine B 7\n0 A", {"0 7"}},
        {"Define A B\nDefine B 7\n0 A x", {"0 7 x"}},
        // Issue 4, mend 1: a replacement goes where its token stands.
        {"Define a 1\n0 aa a", {"0 aa 1"}},
        {"Define T 5\n0 scale 0.5 T", {"0 scale 0.5 5"}},
        {"Define x y\n0 y x x", {"0 y y y"}},
        {"1.5 x 1.5", {"1500 x 1.5"}},
        {"1 opacity 1.5 duration 1.5", {"1 opacity 1.5 duration 1500"}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(stored(c.script), c.want) << c.script;
}

// Issue 4, mend 5: a continued Define takes the joined text of all its physical lines, is not
// stored and leaves nothing behind for the next line.
TEST_F(ScriptReaderTest, ContinuedDefine)
{
    const LinesCase cases[] = {
        {"Define F opacity 1 \\\nto 0\n0 F", {"0 opacity 1 to 0"}},
        {"Define F a \\\nb\n0 x\n1 F", {"0 x", "1 a b"}},
        {"Define F a \\\nb \\\nc\n0 F", {"0 a b c"}},
        {"Define F 0.5 \\\nGL_ONE\n0 F", {"0 0.5 1"}},
        {"0 x \\\nDefine G 2\n1 G", {"1 2"}},
        {"Define F \\\n\n0 F y", {"0  y"}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(stored(c.script), c.want) << c.script;
}

// Issue 4, mend 3: a line whose macros do not end is dropped after 1000 macro replacements, or
// once they have grown it by 1 MiB, with one message naming the line; it leaves no macro behind
// and reading goes on.
TEST_F(ScriptReaderTest, EndlessReplacementsStopTheLine)
{
    struct {
        const char* script;
        Lines want;
        const char* line;   // the line the message names
    } const cases[] = {
        {"Define X a X\n0 X", {"0 X"}, "line 2: "},
        {"Define X X\n0 X", {"0 X"}, "line 2: "},
        {"Define A B\nDefine B A\n0 A", {"0 B"}, "line 3: "},
        {"Define X 1\nDefine X a X\n0 X", {"0 1"}, "line 3: "},
        {"# c\nDefine A \\\nA\n0 A", {"0 A"}, "line 4: "},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        Lines got = stored(c.script);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(got, c.want) << c.script;
        EXPECT_NE(err.find(path() + ": " + c.line), std::string::npos) << err;
        EXPECT_NE(err.find("line not stored"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }

    // The message quotes the line as it stands in the file, cut short.
    testing::internal::CaptureStderr();
    stored("Define X X " + std::string(100, 'y'));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(": Define X X yyy"), std::string::npos) << err;
    EXPECT_LT(err.size(), 200u) << err;
}

// Issue 10, mend 8: only macro replacements count toward the 1000 a line. A Sync line of 1001
// durations in seconds was dropped, and the next Sync line took its track number.
TEST_F(ScriptReaderTest, OnlyMacroReplacementsAreBounded)
{
    std::string beat = "Sync";
    for (int i = 0; i < 1001; ++i)
        beat += " " + std::to_string(i % 2 + 1) + " 0.5";
    CScript s = read(beat + "\nSync 3 1.5\n");
    ASSERT_EQ(s.syncs.size(), 2u);
    ASSERT_EQ(s.syncs[0].size(), 1001u);
    for (int i = 0; i < 1001; ++i) {
        EXPECT_EQ(s.syncs[0][i].track, i % 2 + 1);
        EXPECT_EQ(s.syncs[0][i].duration, 500);
    }
    ASSERT_EQ(s.syncs[1].size(), 1u);
    EXPECT_EQ(s.syncs[1][0].track, 3);
    EXPECT_EQ(s.syncs[1][0].duration, 1500);

    // 1000 macro replacements among 2000 constants and times are allowed, 1001 are not.
    std::string line = "0.5", want = "500", more;
    for (int i = 0; i < 1000; ++i) {
        line += " O GL_ONE duration 0.5";
        want += " 1 1 duration 500";
    }
    EXPECT_EQ(stored("Define O 1\n" + line), Lines{want});
    testing::internal::CaptureStderr();
    EXPECT_EQ(stored("Define O 1\n" + line + " O\n1 x"), Lines{"1 x"});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 3: macro replacements do not end"), std::string::npos) << err;
}

// Issue 10, mend 10: replacements may grow a line by 1 MiB, not 64 KiB, so long macros and
// many uses of one read; macros that double each other are still stopped.
TEST_F(ScriptReaderTest, LineGrowthIsBounded)
{
    std::string big(1000, 'z'), uses;
    for (int i = 0; i < 70; ++i)
        uses += " B";
    Lines got = stored("Define B " + big + "\n0" + uses);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 1 + 70 * 1001u);

    std::string huge(100000, 'h');
    got = stored("Define H " + huge + "\n0 H H");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "0 " + huge + " " + huge);

    // Macros that double each other's text: A14 (671,743 characters) still fits, A15 does not
    // and stays undefined.
    std::string script = "Define A0 " + std::string(40, 'x') + "\n";
    for (int i = 1; i <= 15; ++i)
        script += "Define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" +
                  std::to_string(i - 1) + "\n";
    script += "0 A14\n1 A15\n";
    testing::internal::CaptureStderr();
    got = stored(script);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size(), 2 + 41 * 16384u - 1);
    EXPECT_EQ(got[1], "1 A15");
    EXPECT_NE(err.find("line 17: replacements grow the line by more than 1 MiB"),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Issue 10, mend 9: each macro of a line of many Defines has the rest of that line as its
// text (the line is kept once for all of them).
TEST_F(ScriptReaderTest, ManyDefinesOnOneLine)
{
    std::string line;
    for (int k = 0; k < 2000; ++k)
        line += "Define N" + std::to_string(k) + " a" + std::to_string(k) + " ";
    // The text of N1998 holds the Define of N1999: its use is a definition, not stored.
    Lines got = stored(line + "\n0 N1999\n1 N1998\n2 N1999 x\n");
    EXPECT_EQ(got, (Lines{"0 a1999 ", "2 a1999  x"}));
}

// Issue 4, mend 7: a script file that cannot be opened ends start-up with status 1 and one
// message naming the path.
TEST_F(ScriptReaderTest, MissingFileEndsStartUp)
{
    std::string missing = dir + "/no-such-script.txt";
    EXPECT_EXIT(CScript().init(missing.c_str()), testing::ExitedWithCode(1),
                "^" + missing + ": cannot open the script file, start-up stopped\n$");
    EXPECT_EXIT(CScript().init(dir.c_str()), testing::ExitedWithCode(1),
                "^" + dir + ": cannot open the script file");
}

TEST_F(ScriptReaderTest, PlayerWithoutScriptStopsBeforeTheWindow)
{
    std::string show = makeTempDir();
    ASSERT_FALSE(show.empty());
    // No display is reachable: the player must stop before it tries to open its window.
    ProcessResult r = runProcess({playerPath()}, show, {"DISPLAY=:987654"});
    removeTree(show);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "data/script.txt: cannot open the script file, start-up stopped\n");
}

// The reader against the plain model, which restarts every scan at the start of the text, on
// generated scripts full of the cases where a restart matters: "Sync", "duration", macros of
// those names, dotted numbers, Defines, continuations and CR LF endings.
TEST_F(ScriptReaderTest, MatchesThePlainModel)
{
    const char* words[] = {
        "0.5", "1.5", "2.", ".5", "1.2.3", "25", "-0.5", "7", "duration", "Sync", "Define",
        "Define", "\\", "A", "B", "T", "D", "S", "GL_ONE", "GL_SRC_ALPHA", "x", "a.3ds", "@end",
        "@sync", "#", "Sync", "duration", "A", "T",
    };
    const char* blanks[] = {" ", " ", " ", "  ", "\t", " \r "};
    std::mt19937 rng(4);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    constexpr size_t kModelWorkLimit = 1 << 18;
    int stoppedLines = 0, gaveUp = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string script;
        int lineCount = 1 + pick(8);
        for (int l = 0; l < lineCount; ++l) {
            std::string line, name;
            int kind = pick(10);
            if (kind == 0)
                name = words[12 + pick(8)];
            else if (kind == 1)
                name = pick(2) ? "Sync" : "duration";
            else if (kind == 2)   // a name used before the Define that makes it
                line = std::string(words[13 + pick(4)]) + " 0.5 ";
            if (kind <= 2) {
                name = name.empty() ? words[13 + pick(4)] : name;
                line += "Define " + name;
            }
            if (pick(6) == 0)
                line += " ";
            int n = pick(7);
            for (int w = 0; w < n; ++w) {
                if (!line.empty())
                    line += blanks[pick(6)];
                // A macro that names itself is endless; a few of those are plenty.
                std::string word = words[pick(sizeof words / sizeof *words)];
                line += word == name && pick(10) ? "x" : word;
            }
            if (line == "@end" && pick(4))
                line = "@end x";
            script += line;
            if (l + 1 < lineCount || pick(3))
                script += pick(3) ? "\n" : "\r\n";
        }
        testing::internal::CaptureStderr();
        Lines got = stored(script);
        std::string err = testing::internal::GetCapturedStderr();
        // The model copies and rescans the whole line at each replacement: a line of macros
        // that double each other up to the growth bound is beyond it.
        ScriptModelResult model = modelReadScript("@sync\n" + script, kModelWorkLimit);
        if (model.gaveUp) {
            ++gaveUp;
            continue;
        }
        ASSERT_GE(model.lines.size(), 2u);
        Lines want(model.lines.begin() + 1, model.lines.end() - 1);
        ASSERT_EQ(got, want) << "script:\n" << script;
        ASSERT_EQ(std::count(err.begin(), err.end(), '\n'), model.stopped) << script;
        stoppedLines += model.stopped;
    }
    EXPECT_GT(stoppedLines, 0);   // the generator reaches endless lines too
    EXPECT_LT(gaveUp, 200);       // and the model checks nearly every script
}

}  // namespace
