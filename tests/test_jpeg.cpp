// JPEG textures and their registry, checked by reading the uploaded texels back under X.
#include "assets/dir.h"
#include "assets/imageloader.h"
#include "script/script.h"
#include "support/glwindow.h"
#include "support/jpegwriter.h"
#include "support/process.h"
#include "support/scenefixture.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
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

// Ramps: red down the rows, green across the columns, blue fixed.
uint8_t ramp(int i, int n)
{
    return static_cast<uint8_t>(n == 1 ? 120 : 40 + (180 * i + (n - 1) / 2) / (n - 1));
}

std::string rampJpeg(int width, int height)
{
    return encodeJpegRows(
        width, height,
        [&](int y, uint8_t* row) {
            for (int x = 0; x < width; x++) {
                row[3 * x] = ramp(y, height);
                row[3 * x + 1] = ramp(x, width);
                row[3 * x + 2] = 150;
            }
        },
        JpegKind::Baseline, 100);
}

// The mean of a ramp of n samples over the i-th of parts equal parts.
double rampMean(int n, int i, int parts)
{
    double lo = static_cast<double>(i) * n / parts, hi = static_cast<double>(i + 1) * n / parts;
    double sum = 0;
    for (int j = static_cast<int>(lo); j < hi; j++)
        sum += (std::min<double>(hi, j + 1) - std::max<double>(lo, j)) * ramp(j, n);
    return sum / (hi - lo);
}

// Every texel of every level of a texture made from rampJpeg(width, height) against the ramps'
// mean over the part of the image it stands for; the chain must run down to 1 by 1.
::testing::AssertionResult rampLevelsRight(GLuint name, int width, int height, int tolerance)
{
    for (int level = 0;; level++) {
        Level l = readLevel(name, level);
        if (l.width == 0)
            return ::testing::AssertionFailure() << "the chain stops before 1 by 1, at " << level;
        std::vector<double> red(l.height), green(l.width);
        for (int t = 0; t < l.height; t++)
            red[t] = rampMean(height, t, l.height);
        for (int s = 0; s < l.width; s++)
            green[s] = rampMean(width, s, l.width);
        int wrong = 0;
        std::string first;
        for (int t = 0; t < l.height; t++)
            for (int s = 0; s < l.width; s++) {
                const uint8_t* p = l.at(s, t);
                if (std::abs(p[0] - red[t]) <= tolerance && std::abs(p[1] - green[s]) <= tolerance &&
                    std::abs(p[2] - 150) <= tolerance && p[3] == 255)
                    continue;
                if (wrong++ == 0)
                    first = "(" + std::to_string(s) + "," + std::to_string(t) + ") is " +
                            std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
                            std::to_string(p[2]) + "," + std::to_string(p[3]) + ", expected " +
                            std::to_string(red[t]) + "," + std::to_string(green[s]) + ",150";
            }
        if (wrong)
            return ::testing::AssertionFailure() << "level " << level << " (" << l.width << "x"
                                                 << l.height << "): " << wrong
                                                 << " texels wrong, first " << first;
        if (l.width == 1 && l.height == 1)
            return ::testing::AssertionSuccess();
    }
}

// The level-0 sides gluBuild2DMipmaps gives an image of width by height, on a scratch texture.
std::pair<int, int> gluLevelZero(int width, int height)
{
    std::vector<uint8_t> px(4 * static_cast<size_t>(width) * height, 255);
    GLuint scratch = 0;
    glGenTextures(1, &scratch);
    glBindTexture(GL_TEXTURE_2D, scratch);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &scratch);
    return {w, h};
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

// The top-left pixel of the file is texel (0, 0); the record keeps the file's size while the
// texture is the image widened to 4 by 2, every texel of every level the area average of the
// image under it (GLU's own widening blackened the last row).
TEST_F(Textures, ThreeByTwoImageWhole)
{
    const std::vector<uint8_t> px = {255, 0, 0,     0, 255, 0, 0, 0,   255,
                                     255, 255, 255, 0, 0,   0, 255, 255, 0};
    STextures* t = load("small.jpg", encodeJpeg(3, 2, px, JpegKind::Baseline, 100));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->imageWidth, 3);
    EXPECT_EQ(t->imageHeight, 2);
    EXPECT_EQ(getTexture(0, 1), 3);
    EXPECT_EQ(getTexture(0, 2), 2);
    // Each texel of level 0 covers three quarters of a pixel: the outer ones lie in one pixel,
    // the inner ones take a third of one neighbour and two thirds of the other.
    struct Texel {
        int level, s, t, r, g, b;
    };
    const Texel expected[] = {
        {0, 0, 0, 255, 0, 0},     {0, 1, 0, 85, 170, 0},   {0, 2, 0, 0, 170, 85},
        {0, 3, 0, 0, 0, 255},     {0, 0, 1, 255, 255, 255}, {0, 1, 1, 85, 85, 85},
        {0, 2, 1, 85, 85, 0},     {0, 3, 1, 255, 255, 0},  {1, 0, 0, 170, 128, 85},
        {1, 1, 0, 85, 128, 85},   {2, 0, 0, 128, 128, 85},
    };
    const int sides[3][2] = {{4, 2}, {2, 1}, {1, 1}};
    for (int level = 0; level < 3; level++) {
        Level l = readLevel(t->glName, level);
        ASSERT_EQ(l.width, sides[level][0]) << level;
        ASSERT_EQ(l.height, sides[level][1]) << level;
        for (const Texel& e : expected) {
            if (e.level != level)
                continue;
            EXPECT_TRUE(near(l.at(e.s, e.t), e.r, e.g, e.b, 12))
                << "level " << level << " texel " << e.s << "," << e.t;
        }
    }
    EXPECT_EQ(readLevel(t->glName, 3).width, 0);   // the chain ends at 1 by 1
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

// The image goes to the power-of-two sides gluBuild2DMipmaps would choose, and every row and
// column of every level is right: GLU's own scaling blackened the last row whenever it changed
// only the width (32767 by 1 came out all black).
TEST_F(Textures, EveryRowOfEveryLevelRight)
{
    const std::pair<int, int> sizes[] = {{640, 512}, {1280, 1024}, {100, 64}, {3, 2},
                                         {32767, 1}, {64, 100},   {1000, 700}, {256, 256}};
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        STextures* t = load("ramp.jpg", rampJpeg(width, height));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->imageWidth, width);
        EXPECT_EQ(t->imageHeight, height);
        Level zero = readLevel(t->glName);
        EXPECT_EQ(std::make_pair(zero.width, zero.height), gluLevelZero(width, height));
        EXPECT_TRUE(rampLevelsRight(t->glName, width, height, 6));
        clearRegistries();
    }
}

// Over 2^26 pixels the file is decoded at the largest reduced scale within that, here 1/2, and
// says so once; the record keeps the file's size, and the texture is right throughout.
TEST_F(Textures, HugeImageDecodedAtReducedScale)
{
    testing::internal::CaptureStderr();
    STextures* t = load("huge.jpg", rampJpeg(8200, 8200));
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(getTexture(0, 1), 8200);
    EXPECT_EQ(getTexture(0, 2), 8200);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("data/huge.jpg"), std::string::npos) << err;
    EXPECT_NE(err.find("1/2 scale"), std::string::npos) << err;
    Level zero = readLevel(t->glName);
    EXPECT_EQ(std::make_pair(zero.width, zero.height), gluLevelZero(4100, 4100));
    EXPECT_TRUE(rampLevelsRight(t->glName, 8200, 8200, 6));
}

// The scale is the largest of 1/2, 1/4 and 1/8 that brings the decoded image within the
// budget (sides rounded up); within it already, full size; over it even at 1/8, refused.
TEST_F(Textures, PixelBudgetTakesTheLargestScaleWithin)
{
    struct Case {
        int width, height;
        int decodedWidth, decodedHeight;   // 0: refused
        const char* scale;                 // in the line on stderr; null: no line
    };
    const Case cases[] = {
        {64, 64, 64, 64, nullptr},   {65, 64, 33, 32, "1/2"},     {130, 128, 33, 32, "1/4"},
        {256, 256, 64, 64, "1/4"},   {512, 512, 64, 64, "1/8"},   {513, 512, 0, 0, nullptr},
        {1, 4096, 1, 4096, nullptr}, {1, 4097, 1, 2049, "1/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        writeFile("data/b.jpg",
                  encodeJpeg(c.width, c.height, solidRgb(c.width, c.height, 200, 100, 50)));
        FILE* file = std::fopen("data/b.jpg", "rb");
        ASSERT_NE(file, nullptr);
        testing::internal::CaptureStderr();
        tImageJPG* image = decodeJpeg(file, "data/b.jpg", 4, false, 64 * 64);
        std::string err = testing::internal::GetCapturedStderr();
        std::fclose(file);
        if (!c.decodedWidth) {
            EXPECT_EQ(image, nullptr);
            EXPECT_NE(err.find("not loaded"), std::string::npos) << err;
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->imageWidth, c.decodedWidth);
        EXPECT_EQ(image->imageHeight, c.decodedHeight);
        EXPECT_EQ(image->fileWidth, c.width);
        EXPECT_EQ(image->fileHeight, c.height);
        EXPECT_EQ(image->rowBytes, 4 * c.decodedWidth);
        EXPECT_TRUE(near(image->pixels, 200, 100, 50));
        EXPECT_TRUE(near(image->pixels + 4 * (c.decodedWidth * c.decodedHeight - 1), 200, 100, 50));
        if (c.scale) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find("data/b.jpg"), std::string::npos) << err;
            EXPECT_NE(err.find(std::string(c.scale) + " scale"), std::string::npos) << err;
        } else {
            EXPECT_TRUE(err.empty()) << err;
        }
        std::free(image->pixels);
        std::free(image);
    }
}

// Files that fail to decode take no texture name: the good ones around them get consecutive
// names, so a flipbook from the first good file to the last binds a texture at every step.
TEST_F(Textures, FailedFilesLeaveNoGapInTextureNames)
{
    std::string good = encodeJpeg(8, 8, solidRgb(8, 8, 0, 255, 0));
    testing::internal::CaptureStderr();
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
        load(name, name[0] == 'b' || name[0] == 'd' ? std::string("not an image") : good);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(getTextureNum("b.jpg"), -1);
    ASSERT_EQ(getTextureNum("e.jpg"), 0);
    GLuint first = static_cast<GLuint>(getTexture(getTextureNum("a.jpg"), 0));
    EXPECT_EQ(getTexture(getTextureNum("c.jpg"), 0), static_cast<int>(first + 1));
    EXPECT_EQ(getTexture(getTextureNum("e.jpg"), 0), static_cast<int>(first + 2));

    resetScript();
    addLine(0, "0 object a.jpg to e.jpg duration 1.0");
    script.parse();
    ASSERT_EQ(script.scenes.size(), 1u);
    CScene scene = script.scenes[0];
    std::set<int> bound;
    for (int step = 0; step <= 40; step++) {
        scene.progress = step / 40.0f;
        scene.typeUpdate();
        bound.insert(scene.objectId);
    }
    EXPECT_EQ(bound, (std::set<int>{static_cast<int>(first), static_cast<int>(first + 1),
                                    static_cast<int>(first + 2)}));
    for (int n : bound)
        EXPECT_TRUE(glIsTexture(static_cast<GLuint>(n))) << n;
    resetScript();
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
