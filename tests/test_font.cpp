/*
 * Checks the bitmap font and the overlay text in two stages: the Rasters tests look at the glyph
 * table's bytes, and the others compare drawn pixels with that table. For a drawing test,
 * expectedText builds the wanted picture on the CPU, readRegion fetches the real one, and
 * countDifferences compares the two. Because the wanted picture comes from the same table, a wrong
 * glyph shows up only in the Rasters tests. beginTextFrame has to run before the font is made or
 * drawn, since it opens the window and sets the pixel coordinates.
 */
#include "effects/font.h"
#include "shell/init.h"
#include "support/glwindow.h"

#include <GL/gl.h>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The table starts at the space, so 'A' (65) is entry 33. There is no range check: callers must
// pass 32 to 126.
const unsigned char* glyph(int code)
{
    return rasters[code - 32];
}

TEST(Rasters, KeepsItsSixFixedGlyphs)
{
    // Rows run from bottom to top and the high bit is the leftmost pixel. In '!', rows 2 and 3 are
    // the dot and rows 6 to 12 the stroke.
    struct Case {
        int code;
        unsigned char rows[13];
    } cases[] = {
        {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {'!', {0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},
        {'0', {0x00, 0x00, 0x3c, 0x66, 0xc3, 0xe3, 0xf3, 0xdb, 0xcf, 0xc7, 0xc3, 0x66, 0x3c}},
        {'A', {0x00, 0x00, 0xc3, 0xc3, 0xc3, 0xc3, 0xff, 0xc3, 0xc3, 0xc3, 0x66, 0x3c, 0x18}},
        {'g', {0x7e, 0xc3, 0x03, 0x03, 0x7f, 0xc3, 0xc3, 0xc3, 0x7e, 0x00, 0x00, 0x00, 0x00}},
        {'~', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x8f, 0xf1, 0x60, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::memcmp(glyph(c.code), c.rows, 13), 0) << "code " << c.code;
}

// The shape rules every glyph keeps: capitals and digits 11 rows high on the baseline row 2
// with nothing below; descenders only where the letter has one; the x-height of g.
TEST(Rasters, GlyphsKeepTheCapHeightAndDescenders)
{
    // The set is sorted, so begin() gives the lowest lit row and rbegin() the highest: 0 and 8 for
    // 'g'.
    auto rowsUsed = [](int code) {
        std::set<int> rows;
        for (int r = 0; r < 13; ++r)
            if (glyph(code)[r])
                rows.insert(r);
        return rows;
    };
    // The letters i and t and the descender letters are in neither height list below, so only
    // their lowest row is checked.
    const std::string descenders = "gjpqy";
    const std::string xHeight = "acemnorsuvwxz";
    const std::string ascenders = "bdfhkl";
    for (int c = 32; c < 127; ++c) {
        std::set<int> rows = rowsUsed(c);
        // The space has no lit row and must skip the checks below, which dereference begin() and
        // rbegin().
        if (c == ' ') {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        EXPECT_FALSE(rows.empty()) << char(c);
        bool cap = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        bool lower = c >= 'a' && c <= 'z';
        if (cap) {
            EXPECT_EQ(*rows.begin(), 2) << char(c);
            EXPECT_EQ(*rows.rbegin(), 12) << char(c);
        }
        if (lower) {
            bool desc = descenders.find(char(c)) != std::string::npos;
            EXPECT_EQ(*rows.begin(), desc ? 0 : 2) << char(c);
            if (xHeight.find(char(c)) != std::string::npos) {
                EXPECT_EQ(*rows.rbegin(), 8) << char(c);
            }
            if (ascenders.find(char(c)) != std::string::npos) {
                EXPECT_EQ(*rows.rbegin(), 12) << char(c);
            }
        }
    }
    // Each shape is stored with its explicit length of 13, because glyph rows contain zero bytes
    // that would end a C string early.
    std::set<std::string> shapes;
    for (int c = 32; c < 127; ++c)
        shapes.insert(std::string(reinterpret_cast<const char*>(glyph(c)), 13));
    EXPECT_EQ(shapes.size(), 95u) << "two glyphs share a shape";
}

std::vector<RGB> readRegion(int x0, int y0, int w, int h)
{
    std::vector<RGB> px(static_cast<size_t>(w) * h);
    // The default alignment of 4 pads rows whose byte length is not a multiple of 4, while the
    // vector holds rows without gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// What a string drawn with its raster position at (x, y) looks like: each glyph 8 by 13
// pixels, 2 rows below the raster position, 10 pixels apart; white on black.
std::vector<RGB> expectedText(const std::string& s, int x, int y, int w, int h)
{
    std::vector<RGB> px(static_cast<size_t>(w) * h, RGB{0, 0, 0});
    for (size_t n = 0; n < s.size(); ++n) {
        int code = static_cast<unsigned char>(s[n]);
        for (int row = 0; row < 13; ++row)
            for (int col = 0; col < 8; ++col) {
                // With y = 0, glyph rows 0 and 1 land at -2 and -1 and are clipped, just as the
                // window's edge cuts them off.
                int px_x = x + int(n) * 10 + col, px_y = y - 2 + row;
                if (px_x < 0 || px_y < 0 || px_x >= w || px_y >= h)
                    continue;
                // Column 0 tests bit 0x80, so a row of 0x18 lights columns 3 and 4.
                if (glyph(code)[row] & (0x80 >> col))
                    px[size_t(px_y) * w + px_x] = RGB{255, 255, 255};
            }
    }
    return px;
}

// Counts every mismatch but reports only the first five, so a wholly wrong frame does not flood
// the log. want must be at least as long as got.
int countDifferences(const std::vector<RGB>& got, const std::vector<RGB>& want, int w)
{
    int bad = 0;
    for (size_t k = 0; k < got.size(); ++k)
        if (!(got[k] == want[k]) && ++bad <= 5)
            ADD_FAILURE() << "pixel (" << k % w << ", " << k / w << "): got " << int(got[k].r)
                          << " " << int(got[k].g) << " " << int(got[k].b);
    return bad;
}

// Window-pixel text space on a cleared window, white current colour.
void beginTextFrame(int w, int h)
{
    openTestWindow(w, h);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit becomes one pixel with the origin at the lower left, so glRasterPos2i takes window
    // pixels.
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Set before any glRasterPos call, because OpenGL fixes a bitmap's colour when the raster
    // position is set.
    glColor3f(1, 1, 1);
}

// pos needs room for four floats: x, y, z and w, with x and y in window coordinates.
void rasterPosition(GLfloat* pos)
{
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
}

TEST(Font, DrawsEveryGlyphBitForBit)
{
    beginTextFrame(640, 480);
    makeRasterFont();
    std::string all;
    // Codes 32 to 126 make 95 characters, which leaves 31 for the last of the lines below.
    for (int c = 32; c < 127; ++c)
        all += char(c);
    // Three lines of 32 glyphs, 20 pixels apart.
    std::vector<std::string> lines = {all.substr(0, 32), all.substr(32, 32), all.substr(64)};
    for (size_t l = 0; l < lines.size(); ++l) {
        glRasterPos2i(4, 100 - 20 * int(l));
        printString(lines[l]);
    }
    std::vector<RGB> want(640u * 480u, RGB{0, 0, 0});
    // Only lit pixels are merged, since copying a line's black background would erase the lines
    // already placed.
    for (size_t l = 0; l < lines.size(); ++l) {
        std::vector<RGB> one = expectedText(lines[l], 4, 100 - 20 * int(l), 640, 480);
        for (size_t k = 0; k < one.size(); ++k)
            if (one[k].r)
                want[k] = one[k];
    }
    EXPECT_EQ(countDifferences(readRegion(0, 0, 640, 480), want, 640), 0);
}

TEST(Font, ControlBytesAndEmptyStringsDrawNothingAndKeepTheRasterPosition)
{
    beginTextFrame(640, 480);
    makeRasterFont();
    std::string controls;
    // Starts at byte 0, so the string has an embedded null and printString must go by length to
    // reach the rest.
    for (int b = 0; b < 32; ++b)
        controls += char(b);
    controls += char(127);

    glRasterPos2i(50, 50);
    printString(controls);
    printString("");
    GLfloat pos[4];
    rasterPosition(pos);
    EXPECT_NEAR(pos[0], 50, 1e-3);
    EXPECT_NEAR(pos[1], 50, 1e-3);
    EXPECT_EQ(countDifferences(readRegion(0, 0, 640, 480),
                               std::vector<RGB>(640u * 480u, RGB{0, 0, 0}), 640),
              0);

    glRasterPos2i(50, 50);
    // Two glyphs advance 10 pixels each, from 50 to 70. The expected text leaves the control bytes
    // out because expectedText gives each byte a cell and would index outside the table.
    printString("A" + controls + "A");
    rasterPosition(pos);
    EXPECT_NEAR(pos[0], 70, 1e-3);
    EXPECT_NEAR(pos[1], 50, 1e-3);
    EXPECT_EQ(countDifferences(readRegion(0, 0, 640, 480), expectedText("AA", 50, 50, 640, 480),
                               640),
              0);
}

// The overlay text lands in window pixels at the lower-left corner whatever the window size:
// 24 glyphs at 10 pixels, 240 pixels wide, the descender rows below the window's edge.
TEST(Overlay, TextIs240PixelsWideFromTheLowerLeftCorner)
{
    const std::string text = "MIKS EI PORNO PYOERI???+";
    for (auto size : {std::pair<int, int>{640, 480}, std::pair<int, int>{1024, 768}}) {
        int w = size.first, h = size.second;
        SCOPED_TRACE(std::to_string(w) + " by " + std::to_string(h));
        beginTextFrame(w, h);
        // A value other than the default 0, so the check below can tell a restored list base from
        // a reset one.
        glListBase(7);
        DrawGLScene();

        EXPECT_EQ(countDifferences(readRegion(0, 0, w, h), expectedText(text, 0, 0, w, h), w), 0);
        GLfloat pos[4];
        rasterPosition(pos);
        EXPECT_NEAR(pos[0], 240, 1e-3);
        EXPECT_NEAR(pos[1], 0, 1e-3);
        int rightmost = -1;
        // Glyph rows 2 to 12 land on window rows 0 to 10, so 11 rows hold all that is visible of
        // the text.
        std::vector<RGB> strip = readRegion(0, 0, w, 11);
        for (size_t k = 0; k < strip.size(); ++k)
            if (strip[k].r)
                rightmost = std::max(rightmost, int(k % w));
        // The 24th glyph starts at 23 * 10 = 230 and its cell ends at 237.
        EXPECT_GT(rightmost, 230);   // the last glyph, "+", is drawn
        EXPECT_LT(rightmost, 240);

        // What the overlay leaves behind.
        GLint viewport[4], mode = 0, shade = 0, listBase = 0, unpack = 0;
        GLfloat colour[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], w);
        EXPECT_EQ(viewport[3], h);
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        EXPECT_EQ(shade, GL_FLAT);
        glGetIntegerv(GL_LIST_BASE, &listBase);
        EXPECT_EQ(listBase, 7);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        EXPECT_EQ(unpack, 1);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1.0f);
        EXPECT_EQ(colour[1], 1.0f);
        EXPECT_EQ(colour[2], 1.0f);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        // Undone here so that a GL_FLAT left by this pass cannot satisfy the check for the next
        // window size.
        glShadeModel(GL_SMOOTH);
        glListBase(0);
    }
}

// Drawn every frame, the overlay builds its font on the first call and reuses it after: no
// new block of lists per call.
TEST(Overlay, BuildsTheFontOnceAndReusesIt)
{
    beginTextFrame(640, 480);
    DrawGLScene();
    const int first = fontOffset;
    // glGenLists returns 0 on failure, which would make the comparisons below meaningless.
    ASSERT_NE(first, 0);
    for (int frame = 0; frame < 5; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        // Makes each frame prove that the overlay sets GL_FLAT itself, also when the font already
        // exists.
        glShadeModel(GL_SMOOTH);
        DrawGLScene();
        EXPECT_EQ(fontOffset, first);
        GLint shade = 0;
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        EXPECT_EQ(shade, GL_FLAT);
    }
    // Five rebuilds of 128 lists each, handed out one after another, would fill first + 128 to
    // first + 767.
    for (int name = first + 128; name < first + 128 * 6; ++name)
        ASSERT_FALSE(glIsList(GLuint(name))) << "list " << name;
    EXPECT_EQ(countDifferences(readRegion(0, 0, 640, 480),
                               expectedText("MIKS EI PORNO PYOERI???+", 0, 0, 640, 480), 640),
              0);
}

}  // namespace
