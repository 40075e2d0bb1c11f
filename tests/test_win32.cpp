// The Windows forms of the player's platform differences, built for Windows and run under wine:
// the data folder listed with the Win32 find-file calls, the script read in text mode, and the
// object drawing that also draws each directly following record of the same name.
#include "assets/dir.h"
#include "assets/imageloader.h"
#include "assets/objectloader.h"
#include "script/script.h"
#include "shell/init.h"
#include "support/chunkwriter.h"
#include "support/glwindow.h"
#include "support/jpegwriter.h"
#include "support/process.h"

#include <GL/gl.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// The names as FindFirstFileA and FindNextFileA give them, "." and ".." included.
Names listing(const char* pattern)
{
    Names names;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(entry.cFileName);
    while (FindNextFileA(find, &entry));
    FindClose(find);
    return names;
}

Names objectNames()
{
    Names names;
    for (SObjects* o = gfx.objects; o; o = o->next)
        names.push_back(o->name);
    return names;
}

Names textureNames()
{
    Names names;
    for (STextures* t = gfx.textures; t; t = t->next)
        names.push_back(t->name);
    return names;
}

// Registry order for files loaded in byte order: the last loaded first.
Names registryOrder(Names names)
{
    std::sort(names.begin(), names.end());
    std::reverse(names.begin(), names.end());
    return names;
}

// Names that sort differently by bytes and without case, and no two that differ only in case
// (Windows cannot hold such a pair, though wine would list both).
const Names kObjects = {"b.3ds", "A.3ds", "a2.3ds", "B2.3ds", ".hidden.3ds", "_x.3ds", "c.3ds"};
const Names kTextures = {"y.JPG", "Z.jpg", "x.jpg", ".dot.jpg", "W.JPG"};
const Names kIgnored = {"script.txt", "model.3DS", "pic.Jpg", "notes"};

TEST(Win32Scan, LoadsInByteOrderWhateverOrderTheListingGives)
{
    openTestWindow(64, 64);
    std::string dir = enterShowFolder();
    ASSERT_FALSE(dir.empty());
    for (const std::string& n : kObjects)
        writeFile("data/" + n, make3ds({}));
    for (const std::string& n : kTextures)
        writeFile("data/" + n, encodeJpeg(8, 8, solidRgb(8, 8, 200, 100, 50)));
    for (const std::string& n : kIgnored)
        writeFile("data/" + n, "x");

    Names listed = listing("data\\*");
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], ".");
    EXPECT_EQ(listed[1], "..");
    EXPECT_FALSE(std::is_sorted(listed.begin() + 2, listed.end()))
        << "the listing came in byte order, so it does not show the sort";
    Names all = kObjects;
    all.insert(all.end(), kTextures.begin(), kTextures.end());
    all.insert(all.end(), kIgnored.begin(), kIgnored.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sortedNames(listed), all);   // "." and ".." left out, dot files kept

    einit.dir();
    // The registry names are the names as listed: "data\" is five characters, as "data/".
    EXPECT_EQ(objectNames(), registryOrder(kObjects));
    EXPECT_EQ(textureNames(), registryOrder(kTextures));
    EXPECT_EQ(getObjectNum(".hidden.3ds"), 6);
    EXPECT_EQ(getObjectNum("c.3ds"), 0);
    EXPECT_EQ(getTextureNum(".dot.jpg"), 4);
    leaveShowFolder(dir);
}

TEST(Win32Scan, MissingFolderLoadsNothing)
{
    std::string dir = enterShowFolder(false);
    ASSERT_FALSE(dir.empty());
    einit.dir();
    EXPECT_EQ(gfx.objects, nullptr);
    EXPECT_EQ(gfx.textures, nullptr);
    leaveShowFolder(dir);
}

class Win32Script : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite() { dir = makeTempDir(); }
    static void TearDownTestSuite() { removeTree(dir); }

    // What the script leaves for the show after reading these bytes through the script path.
    struct Outcome {
        Names sceneLines;
        std::vector<int32_t> startTimes;
        std::vector<std::vector<std::pair<int32_t, int32_t>>> syncs;
        bool windowed, soundOn;
        int32_t width, height;

        bool operator==(const Outcome& o) const
        {
            return sceneLines == o.sceneLines && startTimes == o.startTimes && syncs == o.syncs &&
                   windowed == o.windowed && soundOn == o.soundOn && width == o.width &&
                   height == o.height;
        }
    };

    static Outcome read(const std::string& bytes)
    {
        std::string path = dir + "\\script.txt";
        writeFile(path, bytes);
        einit.defaults();
        CScript s;
        s.init(path.c_str());
        Outcome out{s.sceneLines, s.startTimes, {}, einit.windowed, einit.soundOn,
                    einit.width, einit.height};
        for (const std::vector<SYNC>& track : s.syncs) {
            out.syncs.emplace_back();
            for (const SYNC& e : track)
                out.syncs.back().emplace_back(e.track, e.duration);
        }
        return out;
    }

    static Names stored(const std::string& body) { return read("@sync\n" + body).sceneLines; }
};

std::string Win32Script::dir;

// Every line ending matters somewhere here: the end of a Define's text, a continuation's
// backslash, "@end", a comment, an empty line, the option words and the Sync durations.
const char kShow[] =
    "# show\n"
    "Define FADE opacity 1 to 0\n"
    "Define SHORT duration 0.5\n"
    "\n"
    "Sync 1 0.5 2 250\n"
    "Default !fullscreen !sound 800x600\n"
    "Sync 3 \\\n"
    "  1.25\n"
    "@sync\n"
    "0 scene 0 FADE SHORT\n"
    "1.5 blendFunc GL_SRC_ALPHA GL_ONE \\\n"
    "  SHORT\n"
    "20.0 end\n"
    "@end\n"
    "30 never\n";

TEST_F(Win32Script, CrLfFileReadsExactlyLikeItsLfTwin)
{
    Outcome lf = read(kShow);
    Outcome crlf = read(withCrLf(kShow));
    EXPECT_EQ(crlf.sceneLines, lf.sceneLines);
    EXPECT_TRUE(crlf == lf);
    const Names want = {"0 scene 0 opacity 1 to 0 duration 500",
                        "1500 blendFunc 770 1   duration 500", "20000 end"};
    EXPECT_EQ(lf.sceneLines, want);
    EXPECT_EQ(lf.startTimes, (std::vector<int32_t>{0, 1500, 20000}));
    EXPECT_EQ(lf.syncs.size(), 2u);
    EXPECT_TRUE(lf.windowed);
    EXPECT_FALSE(lf.soundOn);
    EXPECT_EQ(lf.width, 800);
}

TEST_F(Win32Script, TextModeEndings)
{
    const struct {
        const char* script;
        Names want;
    } cases[] = {
        {"0 a\r\n@end\r\n1 b\r\n", {"0 a"}},   // "@end" before CR LF ends the reading
        {"0 a\n\x1a" "1 b\n", {"0 a"}},        // Ctrl-Z ends the file
        {"0 a \x1a b\n1 c\n", {"0 a "}},       // also inside a line
        {"0 a\rb\r\n", {"0 a\rb"}},            // a lone carriage return stays
        {"Define A x\r\n0 A y\r\n", {"0 x y"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stored(c.script), c.want) << testing::PrintToString(std::string(c.script));
}

// Object drawing: hand-made records, so that two of them can share a name.
class Win32Drawing : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        openTestWindow(kSize, kSize);
        gfx.objects = nullptr;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }

    void TearDown() override
    {
        while (SObjects* o = gfx.objects) {
            gfx.objects = o->next;
            delete o;
        }
    }

    // Appends a record of one triangle in the corner (cx, cy), each -1 or 1, at the tail.
    void add(const std::string& name, float cx, float cy)
    {
        SObjects* o = new SObjects;
        o->name = name;
        o->vertices = {
            {cx * 0.9f, cy * 0.9f, 0}, {cx * 0.1f, cy * 0.9f, 0}, {cx * 0.9f, cy * 0.1f, 0}};
        o->vertexCount = 3;
        o->polygons = {{0, 1, 2}};
        o->polygonCount = 1;
        o->hasFaces = true;
        o->meshes = {SMesh{0, 3, 0, 0, 0, 1, false}};
        SObjects** tail = &gfx.objects;
        while (*tail)
            tail = &(*tail)->next;
        *tail = o;
    }

    // Whether the corner (cx, cy) is drawn.
    static bool lit(float cx, float cy)
    {
        RGB p = readPixel(static_cast<int>((cx * 0.7f + 1) * kSize / 2),
                          static_cast<int>((cy * 0.7f + 1) * kSize / 2));
        return p.r > 128 && p.g > 128 && p.b > 128;
    }

    // A quarter grey added per pass, the depth test off: a second pass shows as 128.
    static void additive()
    {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glColor3f(0.25f, 0.25f, 0.25f);
    }

    static void opaque()
    {
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }

    static int stackDepth()
    {
        GLint depth = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        return depth;
    }
};

TEST_F(Win32Drawing, RecordsOfOneNameThatFollowTheChosenOneAreDrawnToo)
{
    add("twin.3ds", -1, -1);   // position 0
    add("twin.3ds", 1, 1);     // position 1
    add("other.3ds", -1, 1);   // position 2
    add("twin.3ds", 1, -1);    // position 3: follows a record of another name
    EXPECT_EQ(Show3DS(0, -1), 1);
    EXPECT_TRUE(lit(-1, -1));
    EXPECT_TRUE(lit(1, 1));
    EXPECT_FALSE(lit(-1, 1));   // the walk stops at the first record of another name
    EXPECT_FALSE(lit(1, -1));
    EXPECT_EQ(stackDepth(), 1);
    EXPECT_EQ(boundTexture(), 0);
}

TEST_F(Win32Drawing, FromTheIndexOnNotBefore)
{
    add("twin.3ds", -1, -1);
    add("twin.3ds", 1, 1);
    Show3DS(1, -1);
    EXPECT_FALSE(lit(-1, -1));
    EXPECT_TRUE(lit(1, 1));
}

TEST_F(Win32Drawing, UniqueNameIsDrawnOnce)
{
    add("solo.3ds", -1, -1);
    add("next.3ds", 1, 1);
    additive();
    Show3DS(0, -1);
    opaque();
    RGB p = readPixel(static_cast<int>(0.3f * kSize / 2), static_cast<int>(0.3f * kSize / 2));
    EXPECT_NEAR(p.r, 64, 2);
    EXPECT_FALSE(lit(1, 1));
    EXPECT_EQ(stackDepth(), 1);
}

TEST_F(Win32Drawing, TwinsAreEachDrawnOnceWithTheirOwnTexture)
{
    add("twin.3ds", -1, -1);
    add("twin.3ds", -1, -1);   // the same triangle: two passes
    additive();
    Show3DS(0, 5);   // a texture name given: each pass binds it
    opaque();
    RGB p = readPixel(static_cast<int>(0.3f * kSize / 2), static_cast<int>(0.3f * kSize / 2));
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_EQ(boundTexture(), 5);
}

}  // namespace
