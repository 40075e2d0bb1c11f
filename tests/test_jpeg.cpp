// JPEG textures and their registry, checked by reading the uploaded texels back under X.
#include "assets/dir.h"
#include "assets/imageloader.h"
#include "support/glwindow.h"
#include "support/jpegwriter.h"
#include "support/process.h"
#include "support/scenefixture.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Textures : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        openTestWindow(64, 64);
        dir = enterShowFolder();
        ASSERT_FALSE(dir.empty());
    }

    void TearDown() override
    {
        leaveShowFolder(dir);
    }

    // Writes data/NAME and loads it; the new head of the registry, or null when none was added.
    STextures* load(const std::string& name, const std::string& bytes)
    {
        writeFile("data/" + name, bytes);
        STextures* before = gfx.textures;
        loadTexture("data/" + name);
        return gfx.textures == before ? nullptr : gfx.textures;
    }
};

struct Level {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* at(int s, int t) const { return &rgba[4 * (static_cast<size_t>(t) * width + s)]; }
};

Level readLevel(GLuint name, int level = 0)
{
    Level l;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &l.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &l.height);
    l.rgba.resize(static_cast<size_t>(l.width) * l.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!l.rgba.empty())
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return l;
}

::testing::AssertionResult near(const uint8_t* p, int r, int g, int b, int tolerance = 6)
{
    if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
        std::abs(p[2] - b) <= tolerance && p[3] == 255)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "texel " << int(p[0]) << "," << int(p[1]) << ","
                                         << int(p[2]) << "," << int(p[3]) << " expected " << r
                                         << "," << g << "," << b << ",255";
}

// An image whose top half is one colour and bottom half another, for any kind of file.
struct TwoTone {
    const char* what;
    JpegKind kind;
    std::vector<uint8_t> top, bottom;   // the samples as written: 1, 3 or 4 bytes
    int r0, g0, b0, r1, g1, b1;         // the RGB expected of each half
};

std::string twoTone(const TwoTone& c, int size)
{
    std::vector<uint8_t> px;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            px.insert(px.end(), (y < size / 2 ? c.top : c.bottom).begin(),
                      (y < size / 2 ? c.top : c.bottom).end());
    return encodeJpeg(size, size, px, c.kind, 95);
}

}  // namespace

TEST_F(Textures, RegistryAfterTwoLoads)
{
    EXPECT_EQ(getTextureNum("a.jpg"), -1);
    EXPECT_EQ(getTexture(0, 0), -1);
    EXPECT_EQ(getTexture(-1, 0), -1);

    STextures* a = load("a.jpg", encodeJpeg(8, 8, solidRgb(8, 8, 255, 0, 0)));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(boundTexture(), 0);
    STextures* b = load("b.jpg", encodeJpeg(16, 4, solidRgb(16, 4, 0, 0, 255)));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(boundTexture(), 0);

    EXPECT_EQ(a->name, "a.jpg");
    EXPECT_EQ(b->next, a);
    EXPECT_NE(a->glName, b->glName);
    EXPECT_TRUE(glIsTexture(a->glName));
    EXPECT_EQ(getTextureNum("b.jpg"), 0);
    EXPECT_EQ(getTextureNum("a.jpg"), 1);
    for (const char* miss : {"A.jpg", "data/a.jpg", "a"})
        EXPECT_EQ(getTextureNum(miss), -1) << miss;
    EXPECT_EQ(getTexture(1, 0), static_cast<int>(a->glName));
    EXPECT_EQ(getTexture(-5, 0), static_cast<int>(b->glName));
    EXPECT_EQ(getTexture(0, 1), 16);
    EXPECT_EQ(getTexture(0, 2), 4);
    EXPECT_EQ(getTexture(2, 0), -1);
    EXPECT_EQ(getTexture(0, 3), -1);
    EXPECT_EQ(getTexture(-1, 0), -1);

    GLint minFilter = 0, magFilter = 0;
    glBindTexture(GL_TEXTURE_2D, a->glName);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(magFilter, GL_LINEAR);
    Level level = readLevel(a->glName);
    EXPECT_TRUE(near(level.at(3, 3), 255, 0, 0));
}

// The top-left pixel of the file is texel (0, 0); the record keeps the size as decoded while
// GLU uploads the 3 by 2 image scaled to power-of-two sides. (GLU's mipmap builder leaves the
// last row of an image it widens but does not heighten black, so only the top row is checked.)
TEST_F(Textures, ThreeByTwoImageTopLeftIsTexelZero)
{
    const std::vector<uint8_t> px = {255, 0, 0,     0, 255, 0, 0, 0,   255,
                                     255, 255, 255, 0, 0,   0, 255, 255, 0};
    STextures* t = load("small.jpg", encodeJpeg(3, 2, px, JpegKind::Baseline, 100));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->imageWidth, 3);
    EXPECT_EQ(t->imageHeight, 2);
    EXPECT_EQ(getTexture(0, 1), 3);
    EXPECT_EQ(getTexture(0, 2), 2);
    Level level = readLevel(t->glName);
    ASSERT_EQ(level.width, 4);
    ASSERT_EQ(level.height, 2);
    EXPECT_TRUE(near(level.at(0, 0), 255, 0, 0, 12));
    EXPECT_TRUE(near(level.at(3, 0), 0, 0, 255, 12));
    EXPECT_EQ(readLevel(t->glName, 2).width, 1);   // the mipmap chain down to 1 by 1
}

// Every kind of file comes out as RGB, upright; grey is expanded and the inks converted.
TEST_F(Textures, KindsOfFileLoadAsRgb)
{
    const std::vector<TwoTone> cases = {
        {"baseline", JpegKind::Baseline, {200, 30, 60}, {10, 90, 250}, 200, 30, 60, 10, 90, 250},
        {"progressive", JpegKind::Progressive, {200, 30, 60}, {10, 90, 250}, 200, 30, 60, 10, 90,
         250},
        {"grey", JpegKind::Grey, {200}, {40}, 200, 200, 200, 40, 40, 40},
        // Adobe files store inverted inks: the samples are 255 - C, 255 - M, 255 - Y, 255 - K.
        {"cmyk inverted", JpegKind::Cmyk, {200, 100, 50, 255}, {255, 255, 255, 128}, 200, 100,
         50, 128, 128, 128},
        {"ycck", JpegKind::Ycck, {200, 100, 50, 255}, {255, 255, 255, 128}, 200, 100, 50, 128,
         128, 128},
        {"cmyk plain", JpegKind::CmykPlain, {55, 155, 205, 0}, {0, 0, 0, 127}, 200, 100, 50, 128,
         128, 128},
    };
    for (const TwoTone& c : cases) {
        SCOPED_TRACE(c.what);
        STextures* t = load(std::string(c.what) + ".jpg", twoTone(c, 16));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->imageWidth, 16);
        Level level = readLevel(t->glName);
        ASSERT_EQ(level.width, 16);
        EXPECT_TRUE(near(level.at(0, 0), c.r0, c.g0, c.b0));
        EXPECT_TRUE(near(level.at(15, 4), c.r0, c.g0, c.b0));
        EXPECT_TRUE(near(level.at(0, 15), c.r1, c.g1, c.b1));
        EXPECT_TRUE(near(level.at(15, 12), c.r1, c.g1, c.b1));
    }
}

// A file the library cannot decode is named on stderr with the library's message, registers
// nothing, leaves no texture name behind, and the next file still loads.
TEST_F(Textures, UndecodableFilesAreSkippedWithAMessage)
{
    std::string good = encodeJpeg(8, 8, solidRgb(8, 8, 0, 255, 0));
    std::string lossless = good;   // a frame type this library does not decode
    lossless[lossless.find("\xFF\xC0") + 1] = '\xC3';
    struct Bad {
        const char* name;
        std::string bytes;
        bool folder;
    };
    const std::vector<Bad> bad = {
        {"empty.jpg", "", false},
        {"text.jpg", "this is a text file, not an image\n", false},
        {"folder.jpg", "", true},
        {"header.jpg", good.substr(0, 40), false},
        {"kind.jpg", lossless, false},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        GLuint probe = 0;
        glGenTextures(1, &probe);
        glDeleteTextures(1, &probe);
        testing::internal::CaptureStderr();
        STextures* t;
        if (b.folder) {
            mkdir((std::string("data/") + b.name).c_str(), 0755);
            STextures* before = gfx.textures;
            loadTexture(std::string("data/") + b.name);
            t = gfx.textures == before ? nullptr : gfx.textures;
        } else {
            t = load(b.name, b.bytes);
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t, nullptr);
        EXPECT_EQ(getTextureNum(b.name), -1);
        EXPECT_NE(err.find(std::string("data/") + b.name), std::string::npos) << err;
        EXPECT_NE(err.find("not loaded"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        for (GLuint n = probe; n < probe + 4; n++)
            EXPECT_FALSE(glIsTexture(n)) << n;
        EXPECT_EQ(boundTexture(), 0);
        EXPECT_NE(load("after.jpg", good), nullptr);
        clearRegistries();
    }
}

TEST_F(Textures, CutFileWarnsAndLoadsAsDecoded)
{
    std::vector<uint8_t> px;
    for (int i = 0; i < 64 * 64; i++)
        px.insert(px.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 64), 128});
    std::string whole = encodeJpeg(64, 64, px);
    testing::internal::CaptureStderr();
    STextures* t = load("cut.jpg", whole.substr(0, whole.size() * 6 / 10));
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->imageWidth, 64);
    EXPECT_EQ(t->imageHeight, 64);
    EXPECT_NE(err.find("data/cut.jpg"), std::string::npos) << err;
    EXPECT_NE(err.find("Premature end"), std::string::npos) << err;
    EXPECT_NE(err.find("loaded as decoded"), std::string::npos) << err;
}

// Sides over 32767 do not fit the record: refused from the header, before any pixel is decoded
// (the file is cut right after its first scan's start, which a decode would warn about).
TEST_F(Textures, SidesOver32767AreRefusedBeforeDecoding)
{
    struct Size {
        int width, height;
        bool loads;
    };
    for (const Size& s : {Size{32768, 8, false}, Size{8, 32768, false}, Size{32767, 8, true}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        clearRegistries();
        std::string bytes = encodeJpeg(s.width, s.height, solidRgb(s.width, s.height, 9, 9, 9));
        size_t sos = bytes.find("\xFF\xDA");
        ASSERT_NE(sos, std::string::npos);
        testing::internal::CaptureStderr();
        STextures* t = load("big.jpg", s.loads ? bytes : bytes.substr(0, sos + 20));
        std::string err = testing::internal::GetCapturedStderr();
        if (s.loads) {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(getTexture(0, 1), 32767);
            EXPECT_TRUE(err.empty()) << err;
        } else {
            EXPECT_EQ(t, nullptr);
            EXPECT_NE(err.find("data/big.jpg"), std::string::npos) << err;
            EXPECT_NE(err.find("32767"), std::string::npos) << err;
            EXPECT_EQ(err.find("Premature"), std::string::npos) << err;
        }
    }
}

TEST_F(Textures, MissingFileLeavesNoTrace)
{
    GLuint probe = 0;
    glGenTextures(1, &probe);
    glDeleteTextures(1, &probe);
    loadTexture("data/none.jpg");
    EXPECT_EQ(gfx.textures, nullptr);
    GLuint next = 0;
    glGenTextures(1, &next);
    EXPECT_LE(next, probe + 1);   // no name was taken for the missing file
    glDeleteTextures(1, &next);
}

// The unused whole-file loader: RGB rows stored bottom-up, grey expanded, null on failure.
TEST_F(Textures, LoadJpegStoresRowsBottomUp)
{
    TwoTone colour{"", JpegKind::Baseline, {250, 0, 0}, {0, 0, 250}, 0, 0, 0, 0, 0, 0};
    TwoTone grey{"", JpegKind::Grey, {220}, {20}, 0, 0, 0, 0, 0, 0};
    writeFile("data/c.jpg", twoTone(colour, 8));
    writeFile("data/g.jpg", twoTone(grey, 8));
    for (const char* path : {"data/c.jpg", "data/g.jpg"}) {
        SCOPED_TRACE(path);
        tImageJPG* image = Load_JPEG(path);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->imageWidth, 8);
        EXPECT_EQ(image->imageHeight, 8);
        EXPECT_EQ(image->rowBytes, 24);
        const unsigned char* first = image->pixels;                       // the file's last row
        const unsigned char* last = image->pixels + 7 * image->rowBytes;  // the file's first row
        bool isGrey = std::string(path) == "data/g.jpg";
        EXPECT_NEAR(first[isGrey ? 0 : 2], isGrey ? 20 : 250, 6);
        EXPECT_NEAR(last[0], isGrey ? 220 : 250, 6);
        if (isGrey) {
            EXPECT_EQ(first[0], first[1]);
            EXPECT_EQ(first[0], first[2]);
        }
        std::free(image->pixels);
        std::free(image);
    }
    EXPECT_EQ(Load_JPEG("data/none.jpg"), nullptr);
    writeFile("data/t.jpg", "text");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load_JPEG("data/t.jpg"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("data/t.jpg"), std::string::npos);
}
