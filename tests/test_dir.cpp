// The data directory scan: load order, the endings table, and what each loader is handed.
#include "assets/dir.h"
#include "assets/imageloader.h"
#include "assets/objectloader.h"
#include "shell/init.h"
#include "shell/sound.h"
#include "support/chunkwriter.h"
#include "support/glwindow.h"
#include "support/jpegwriter.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// Tests the data folder scan in two stages: first the name sorting and the ending-to-kind mapping
// on plain strings, then the whole scan through einit.dir() on real files. The scan tests create
// their files under the relative path data, so the fixture has to enter a folder of its own before
// they start. They read the result from globals: the linked lists in gfx, walked from the head,
// and sound.soundSystem.
TEST(SortedNames, ByteOrderWithoutDotEntries)
{
    // Capitals sort before small letters (Z is 0x5A, a is 0x61), and img10 comes before img2
    // because digits compare one by one. The 0xC3 name comes last only if bytes compare as
    // unsigned. A leading dot alone does not drop a name.
    std::vector<std::string> in = {"b.jpg", ".",        "img10.jpg",   "A.jpg", "a.jpg", "..",
                                   "img2.jpg", "a.JPG", ".hidden.jpg", "\xC3\xA9.jpg", "img1.jpg",
                                   "ab",       "a",     "Z"};
    std::vector<std::string> want = {".hidden.jpg", "A.jpg",    "Z",        "a",
                                     "a.JPG",       "a.jpg",    "ab",       "b.jpg",
                                     "img1.jpg",    "img10.jpg", "img2.jpg", "\xC3\xA9.jpg"};
    EXPECT_EQ(sortedNames(in), want);
}

TEST(DataKind, EndingsTableTakenExactly)
{
    struct Row {
        const char* path;
        DataKind kind;
    };
    // The jpg and 3ds endings match without a dot, while xm and it need one: skyjpg is a texture,
    // tunexm is nothing. Mixed case never matches, and 3ds has no capital form.
    const Row rows[] = {
        {"data/sky.jpg", DataKind::Texture},  {"data/SKY.JPG", DataKind::Texture},
        {"data/skyjpg", DataKind::Texture},   {"data/xjpg", DataKind::Texture},
        {"data/pic.Jpg", DataKind::None},     {"data/pic.jpeg", DataKind::None},
        {"data/ship.3ds", DataKind::Object},  {"data/ship3ds", DataKind::Object},
        {"data/model.3DS", DataKind::None},   {"data/a.mp3", DataKind::Music},
        {"data/a.MP3", DataKind::Music},      {"data/song.Mp3", DataKind::None},
        {"data/a.ogg", DataKind::Music},      {"data/a.OGG", DataKind::Music},
        {"data/tune.xm", DataKind::Music},    {"data/tune.XM", DataKind::Music},
        {"data/tunexm", DataKind::None},      {"data/tune.it", DataKind::Music},
        {"data/tune.IT", DataKind::Music},    {"data/tuneit", DataKind::None},
        {"data/sound.wav", DataKind::None},   {"data/script.txt", DataKind::None},
    };
    for (const Row& r : rows)
        EXPECT_EQ(dataKind(r.path), r.kind) << r.path;
}

namespace {

class Scan : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        dir = enterShowFolder(false);
        // A fatal failure in SetUp skips the test body, so no test writes its data folder into
        // some other directory.
        ASSERT_FALSE(dir.empty());
    }

    void TearDown() override
    {
        leaveShowFolder(dir);
    }
};

std::vector<std::string> textureNames()
{
    std::vector<std::string> names;
    for (STextures* t = gfx.textures; t; t = t->next)
        names.push_back(t->name);
    return names;
}

std::vector<std::string> objectNames()
{
    std::vector<std::string> names;
    for (SObjects* o = gfx.objects; o; o = o->next)
        names.push_back(o->name);
    return names;
}

}  // namespace

// Every file goes to its loader in byte order, so the registries hold them last-loaded first;
// a file that fails to decode is skipped and the scan goes on.
TEST_F(Scan, LoadsEveryFileInByteOrder)
{
    openTestWindow(64, 64);
    mkdir("data", 0755);
    // The same valid image goes under every name, so pic.Jpg and pic.jpeg can be left out only
    // because of their endings.
    std::string jpeg = encodeJpeg(4, 4, solidRgb(4, 4, 10, 20, 30));
    for (const char* name : {"b.jpg", "A.jpg", "a.jpg", "a.JPG", ".hidden.jpg", "xjpg",
                             "pic.Jpg", "pic.jpeg", "img10.jpg", "img2.jpg", "img1.jpg"})
        writeFile(std::string("data/") + name, jpeg);
    // Sorts between b.jpg and img1.jpg, so the img names in the list prove that the scan went on
    // after the failure.
    writeFile("data/bad.jpg", "not an image");
    std::string object = make3ds({{"m", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}}});
    for (const char* name : {"m2.3ds", "m1.3ds", "model.3DS"})
        writeFile(std::string("data/") + name, object);
    // A directory, yet its name still puts an entry in the object list.
    mkdir("data/dir.3ds", 0755);
    writeFile("data/script.txt", "@end\n");

    testing::internal::CaptureStderr();
    einit.dir();
    std::string err = testing::internal::GetCapturedStderr();

    std::vector<std::string> textures = {"xjpg",     "img2.jpg", "img10.jpg", "img1.jpg",
                                         "b.jpg",    "a.jpg",    "a.JPG",     "A.jpg",
                                         ".hidden.jpg"};
    EXPECT_EQ(textureNames(), textures);
    // Counted from the head, starting at 0: xjpg, img2, img10 and img1 come before b.jpg. A.jpg
    // gives 7, not the 5 of a.jpg, so case counts.
    EXPECT_EQ(getTextureNum("b.jpg"), 4);
    EXPECT_EQ(getTextureNum("A.jpg"), 7);
    EXPECT_EQ(objectNames(), (std::vector<std::string>{"m2.3ds", "m1.3ds", "dir.3ds"}));
    EXPECT_EQ(gfx.objects->polygons.size(), 1u);
    EXPECT_NE(err.find("data/bad.jpg"), std::string::npos) << err;
}

TEST_F(Scan, MissingOrEmptyDataFolderLoadsNothing)
{
    einit.dir();
    EXPECT_EQ(gfx.textures, nullptr);
    EXPECT_EQ(gfx.objects, nullptr);
    mkdir("data", 0755);
    einit.dir();
    EXPECT_EQ(gfx.textures, nullptr);
    EXPECT_EQ(gfx.objects, nullptr);
}

// What can be seen of the music here is whether the sound was asked to open anything: the sound
// layer on this branch opens no stream, so which file plays last cannot be seen from here.
TEST_F(Scan, MusicFilesGoToTheSound)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mkdir("data", 0755);
    writeFile("data/song.Mp3", "x");
    writeFile("data/tunexm", "x");
    einit.soundOn = true;
    // A fresh object, so a soundSystem left by an earlier test cannot affect the null checks.
    sound = CSound{};
    einit.dir();
    EXPECT_EQ(sound.soundSystem, nullptr) << "no music file in the folder";

    for (const char* name : {"a.ogg", "b.mp3", "c.xm"})
        writeFile(std::string("data/") + name, "x");
    // Real music endings are present now, so only the switch can keep soundSystem null.
    einit.soundOn = false;
    einit.dir();
    EXPECT_EQ(sound.soundSystem, nullptr) << "sound off";

    einit.soundOn = true;
    einit.dir();
    EXPECT_NE(sound.soundSystem, nullptr);
    // Must come before the reset, which overwrites the soundSystem pointer.
    sound.exit();
    sound = CSound{};
}
