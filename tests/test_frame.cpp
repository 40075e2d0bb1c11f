// Whole frames under an X display at set clock values, read back from the framebuffer.
//
// DrawGLScene ends with the swap. On this Mesa (llvmpipe, X11) the back buffer keeps the frame
// after SDL_GL_SwapBuffers, while reading GL_FRONT gives black; BackBufferKeepsTheFrame checks
// that, and the other tests read the back buffer after the swap.
#include "assets/objectloader.h"
#include "script/effect.h"
#include "script/script.h"
#include "shell/init.h"
#include "shell/timer.h"
#include "support/chunkwriter.h"
#include "support/glfeedback.h"
#include "support/glwindow.h"
#include "support/pixelcheck.h"
#include "support/process.h"
#include "support/scenefixture.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr RGB kBlack{0, 0, 0};
constexpr RGB kRed{255, 0, 0};
constexpr RGB kGreen{0, 255, 0};

class Frame : public ::testing::Test {
protected:
    static GLuint red, green, dimGreen, white, small;

    static void SetUpTestSuite()
    {
        openTestWindow(640, 480);
        red = solidTexture(256, 128, 255, 0, 0);
        green = solidTexture(256, 128, 0, 255, 0);
        dimGreen = solidTexture(256, 128, 0, 100, 0);
        white = solidTexture(256, 128, 255, 255, 255);
        small = solidTexture(100, 50, 255, 0, 0);
        clearRegistries();
        addTexture("red.jpg", red, 256, 128);
        addTexture("green.jpg", green, 256, 128);
        addTexture("dim.jpg", dimGreen, 256, 128);
        addTexture("white.jpg", white, 256, 128);
        addTexture("small.jpg", small, 100, 50);
        addTexture("odd.jpg", red, 255, 127);

        // A square of side 2 in the plane z = 0, in the white texture of its material.
        MeshSpec square;
        square.name = "square";
        square.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        square.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
        square.mapcoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // The loader names a record by its path less the folder "data/".
        std::string folder = makeTempDir();
        mkdir((folder + "/data").c_str(), 0755);
        writeFile(folder + "/data/square.3ds", make3ds({square}, "white.jpg"));
        char here[4096];
        if (getcwd(here, sizeof here) && chdir(folder.c_str()) == 0) {
            Load3DS("data/square.3ds");
            if (chdir(here) != 0)
                std::abort();
        }
        removeTree(folder);
    }
    static void TearDownTestSuite() { clearRegistries(); }

    void SetUp() override
    {
        resetShow();
    }
    void TearDown() override { resetScript(); }

    // One frame at clock t of the given timeline lines (all listed at 0).
    void frame(const std::vector<std::string>& lines, int32_t t = 0)
    {
        for (const std::string& l : lines)
            addLine(0, l);
        timer.elapsed = t;
        effect.DrawGLScene();
    }
};

GLuint Frame::red, Frame::green, Frame::dimGreen, Frame::white, Frame::small;

TEST_F(Frame, BackBufferKeepsTheFrameAfterTheSwap)
{
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    SDL_GL_SwapBuffers();
    EXPECT_PIXEL(5, 5, (RGB{51, 102, 153}));
}

struct Corners {
    const char* line;
    int x0, y0, x1, y1;   // the covered pixels are x0 .. x1-1 and y0 .. y1-1
};

TEST_F(Frame, ImageQuadCornersInScreenPixels)
{
    const Corners cases[] = {
        {"0 type 1 object red.jpg center duration 1000", 192, 176, 448, 304},
        {"0 type 1 object odd.jpg center duration 1000", 193, 177, 448, 304},
        {"0 type 1 object red.jpg duration 1000", 0, 0, 256, 128},
        // Scaled about the centre of the unscaled quad.
        {"0 type 1 object red.jpg center scale 2 2 1 duration 1000", 64, 112, 576, 368},
        {"0 type 1 object red.jpg center scale 0.5 0.25 9 duration 1000", 256, 224, 384, 256},
        {"0 type 1 object small.jpg scale 2 2 1 duration 1000", 0, 0, 150, 75},
        // move replaces the centring.
        {"0 type 1 object red.jpg center move 100 50 duration 1000", 100, 50, 356, 178},
        {"0 type 1 object red.jpg move 0 0 to 200 100 duration 1000", 0, 0, 256, 128},
    };
    for (const Corners& k : cases) {
        SCOPED_TRACE(k.line);
        resetScript();
        frame({k.line});
        EXPECT_PIXEL(k.x0, k.y0, kRed);
        EXPECT_PIXEL(k.x1 - 1, k.y1 - 1, kRed);
        EXPECT_PIXEL(k.x0 + 1, k.y1 - 2, kRed);
        if (k.x0 > 0) {
            EXPECT_PIXEL(k.x0 - 1, k.y0, kBlack);
        }
        if (k.y0 > 0) {
            EXPECT_PIXEL(k.x0, k.y0 - 1, kBlack);
        }
        EXPECT_PIXEL(k.x1, k.y1 - 1, kBlack);
        EXPECT_PIXEL(k.x1 - 1, k.y1, kBlack);
    }
    // An animated move halfway: at 500 of 1000 ms the quad stands at 100, 50.
    resetScript();
    frame({"0 type 1 object red.jpg move 0 0 to 200 100 duration 1000"}, 500);
    EXPECT_PIXEL(100, 50, kRed);
    EXPECT_PIXEL(99, 50, kBlack);
    EXPECT_PIXEL(355, 177, kRed);
    EXPECT_PIXEL(356, 177, kBlack);
}

TEST_F(Frame, RotationTurnsTheScreenAboutItsCentreBeforeTheProjection)
{
    // A quarter turn of normalised device coordinates: the 256 by 128 quad becomes about
    // 171 by 192 pixels on the 4:3 screen, centred.
    frame({"0 type 1 object red.jpg center angle 90 rotate 0 0 1 duration 1000"});
    EXPECT_PIXEL(320, 150, kRed);
    EXPECT_PIXEL(240, 240, kRed);
    EXPECT_PIXEL(200, 240, kBlack);
    EXPECT_PIXEL(320, 340, kBlack);
}

struct BlendCase {
    const char* line;   // drawn over a green quad that replaced the black background
    RGB want;
};

TEST_F(Frame, ImagesBlendWithTheirFactorsAndColour)
{
    const char* under = "0 track 9 type 1 object green.jpg center blendFunc 1 0 duration 1000";
    const BlendCase cases[] = {
        // The default factors GL_SRC_ALPHA, GL_ONE add, with or without "blend".
        {"0 type 1 object red.jpg center duration 1000", {255, 255, 0}},
        {"0 type 1 object red.jpg center blend duration 1000", {255, 255, 0}},
        {"0 type 1 object red.jpg center opacity 0.5 duration 1000", {128, 255, 0}},
        {"0 type 1 object red.jpg center blendFunc 1 0 duration 1000", {255, 0, 0}},
        {"0 type 1 object red.jpg center blendFunc 0 1 duration 1000", {0, 255, 0}},
        {"0 type 1 object red.jpg center blendFunc 770 771 opacity 0.5 duration 1000", {128, 128, 0}},
        {"0 type 1 object red.jpg center blendFunc 774 0 duration 1000", {0, 0, 0}},
        // Colour tints the texture; without opacity its alpha is 1.
        {"0 type 1 object white.jpg center blendFunc 1 0 color 0.5 0 1 duration 1000", {128, 0, 255}},
        {"0 type 1 object white.jpg center color 0 0 1 duration 1000", {0, 255, 255}},
        {"0 type 1 object white.jpg center color 0 0 1 opacity 0.5 duration 1000", {0, 255, 128}},
        {"0 type 1 object white.jpg center opacity 0 to 1 duration 1000", {64, 255, 64}},
    };
    for (const BlendCase& k : cases) {
        SCOPED_TRACE(k.line);
        resetScript();
        frame({under, k.line}, 250);   // a quarter in: an opacity from 0 to 1 stands at 0.25
        EXPECT_PIXEL(320, 240, k.want);
        EXPECT_PIXEL(100, 100, kBlack);
    }
}

TEST_F(Frame, MaskQuadFirstThenImageAndLowerTracksOnTop)
{
    // Replacing factors: the image quad, drawn after the mask quad, is what shows.
    frame({"0 type 1 object red.jpg mask green.jpg center blendFunc 1 0 duration 1000"});
    EXPECT_PIXEL(320, 240, kRed);
    // Adding factors: both quads, with the mask's size and place those of the image.
    resetScript();
    frame({"0 type 1 object red.jpg mask green.jpg center duration 1000"});
    EXPECT_PIXEL(192, 176, (RGB{255, 255, 0}));
    EXPECT_PIXEL(447, 303, (RGB{255, 255, 0}));
    EXPECT_PIXEL(448, 303, kBlack);
    // Lower tracks come later in the list and are drawn over higher ones.
    resetScript();
    frame({"0 track 3 type 1 object green.jpg center blendFunc 1 0 duration 1000",
           "0 track 5 type 1 object red.jpg center blendFunc 1 0 duration 1000"});
    EXPECT_PIXEL(320, 240, kGreen);
}

// An image scene whose image is not loaded draws no image quad, and one whose mask is not
// loaded no mask quad: neither shows the texture bound last, nor an empty texture object.
TEST_F(Frame, NegativeIdsDrawNoQuad)
{
    // A mask that is not loaded: the image alone, not over a quad of an empty texture.
    frame({"0 type 1 object red.jpg mask nothere.jpg center duration 1000"});
    EXPECT_PIXEL(320, 240, kRed);

    // An image that is not loaded, at a size of its own: a sync scene keeps its own line's
    // image size (256 by 128 here) and plays a template that names no loadable image. With the
    // mask alone, one quad of the dim mask, not a second one with the mask still bound; with no
    // mask, no quad at all, though the scene before it has just bound the red texture.
    struct Case {
        const char* templ;
        RGB want;
    };
    const Case cases[] = {
        {"object -1 mask dim.jpg center", {0, 100, 0}},
        {"object nothere.jpg center", kBlack},
        {"object -1 color 1 1 1 center", kBlack},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.templ);
        resetScript();
        script.syncs = {{{10, 1000}}};
        frame({"0 track 50 type 1 object red.jpg move 0 0 duration 1000",
               std::string("0 track 10 insync type 1 ") + k.templ,
               "0 track 5 sync 0 object red.jpg duration 1000"});
        EXPECT_PIXEL(10, 10, kRed);
        EXPECT_PIXEL(320, 240, k.want);
        EXPECT_PIXEL(193, 177, k.want);
    }
}

GLint getInt(GLenum what)
{
    GLint v = -1;
    glGetIntegerv(what, &v);
    return v;
}

bool isIdentity(GLenum matrix)
{
    GLfloat m[16];
    glGetFloatv(matrix, m);
    for (int k = 0; k < 16; k++)
        if (m[k] != ((k % 5 == 0) ? 1.0f : 0.0f))
            return false;
    return true;
}

TEST_F(Frame, StateIsBackAfterAnyNumberOfScenes)
{
    std::vector<std::string> lines = {
        "0 type 1 object red.jpg center blend wireframe envmap angle 30 rotate 0 0 1 duration 5000",
        "0 type 0 object 0 color 0 0 1 opacity 0.5 translate 1 2 3 angle 40 rotate 1 0 0 scale 2 2 2 "
        "blend wireframe envmap duration 5000",
        "0 type 100 blend wireframe envmap duration 5000",
        "0 scene 2 blend duration 5000",
        "0 scene 1 blend envmap duration 5000",
        "0 type 1 object green.jpg mask red.jpg move 10 10 scale 3 3 3 duration 5000",
        "0 track 4 insync type 1 object red.jpg blend",
    };
    GLint projectionDepth = getInt(GL_PROJECTION_STACK_DEPTH);
    GLint modelviewDepth = getInt(GL_MODELVIEW_STACK_DEPTH);
    GLint attribDepth = getInt(GL_ATTRIB_STACK_DEPTH);
    for (int copies = 0; copies < 20; copies++)
        for (const std::string& l : lines)
            addLine(0, l);
    for (int32_t t = 0; t < 100; t += 10) {
        timer.elapsed = t;
        effect.DrawGLScene();
        SCOPED_TRACE(t);
        EXPECT_EQ(getInt(GL_PROJECTION_STACK_DEPTH), projectionDepth);
        EXPECT_EQ(getInt(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
        EXPECT_EQ(getInt(GL_ATTRIB_STACK_DEPTH), attribDepth);
        EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_PROJECTION);
        EXPECT_TRUE(isIdentity(GL_MODELVIEW_MATRIX));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLint modes[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], GL_FILL);
        EXPECT_EQ(modes[1], GL_FILL);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1.0f);
        EXPECT_EQ(colour[2], 1.0f);
        EXPECT_EQ(colour[3], 1.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_EQ(script.scenes.size(), 140u);
}

TEST_F(Frame, AnObjectScenesColourAndTransformsStayWithIt)
{
    // The frame's projection, for comparison.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.33, 1.33, -1, 1, 1.5, 10000);
    GLfloat want[16], got[16];
    glGetFloatv(GL_PROJECTION_MATRIX, want);

    frame({"0 track 2 type 0 object 0 color 0 0 1 opacity 0.2 translate 5 0 -9 angle 30 "
           "rotate 0 1 0 scale 3 duration 1000",
           "0 track 1 type 1 object white.jpg center duration 1000"});
    // The image after it is drawn white at full alpha, not tinted blue; also in the next
    // frame, after the swap.
    EXPECT_PIXEL(320, 240, (RGB{255, 255, 255}));
    timer.elapsed = 10;
    effect.DrawGLScene();
    EXPECT_PIXEL(320, 240, (RGB{255, 255, 255}));
    glGetFloatv(GL_PROJECTION_MATRIX, got);
    for (int k = 0; k < 16; k++)
        EXPECT_FLOAT_EQ(got[k], want[k]) << k;
}

TEST_F(Frame, ObjectScenesDrawWhereTheyAreAndLeaveNothingToTheNext)
{
    // At z -5 the square covers pixels 248 to 392 by 168 to 312. The first one is moved to the
    // right, turned, shrunk and tinted blue; the second one is drawn plain where it belongs.
    frame({"0 track 2 type 0 object square.3ds translate 3 0 -5 angle 45 rotate 0 0 1 "
           "scale 0.5 0.5 0.5 color 0 0 1 duration 1000",
           "0 track 1 type 0 object square.3ds translate 0 0 -5 duration 1000"});
    const RGB white{255, 255, 255};
    EXPECT_PIXEL(536, 240, (RGB{0, 0, 255}));
    // Turned into a diamond: a tip beyond the unturned square's side, a corner of it left out.
    EXPECT_PIXEL(580, 240, (RGB{0, 0, 255}));
    EXPECT_PIXEL(569, 272, kBlack);
    EXPECT_PIXEL(320, 240, white);
    EXPECT_PIXEL(250, 170, white);
    EXPECT_PIXEL(390, 310, white);
    EXPECT_PIXEL(245, 240, kBlack);
    EXPECT_PIXEL(395, 240, kBlack);
    EXPECT_PIXEL(320, 315, kBlack);
    // The object's map, or the texture named by "mask" in its place.
    resetScript();
    frame({"0 type 0 object square.3ds translate 0 0 -5 mask red.jpg duration 1000"});
    EXPECT_PIXEL(320, 240, kRed);
}

// Sphere-map texture coordinates of a vertex of the square: the modelview is the identity, so
// the eye sees the object's own coordinates, and the vertex position is its unnormalised normal.
void sphereMap(double x, double y, float& s, float& t)
{
    double len = std::sqrt(x * x + y * y);
    double ux = x / len, uy = y / len;
    double nu = x * ux + y * uy;
    double rx = ux - 2 * x * nu, ry = uy - 2 * y * nu;
    double m = 2 * std::sqrt(rx * rx + ry * ry + 1);
    s = static_cast<float>(rx / m + 0.5);
    t = static_cast<float>(ry / m + 0.5);
}

// Three red squares side by side, drawn left, middle, right; only the middle one has the row's
// keyword. All three name the blend factors 0 1 (keep what is there), which only a scene that
// blends applies: over the black background such a square leaves nothing to see. A switch that
// is not turned on shows in the middle square, one that is not turned off again in the right one.
TEST_F(Frame, BlendWireframeAndEnvmapHoldForTheirSceneAlone)
{
    const float xs[] = {-3, 0, 3};
    const int centres[] = {104, 320, 536};   // window x of each square's centre
    for (const char* keyword : {"", "blend", "wireframe", "envmap"}) {
        const std::string k = keyword;
        SCOPED_TRACE("keyword \"" + k + "\"");
        resetScript();
        for (int i = 0; i < 3; i++)
            addLine(0, "0 track " + std::to_string(3 - i) + " type 0 object square.3ds translate " +
                           std::to_string(xs[i]) + " 0 -5 mask red.jpg blendFunc 0 1 " +
                           (i == 1 ? k : "") + " duration 1000");
        timer.elapsed = 0;
        effect.DrawGLScene();
        for (int i = 0; i < 3; i++) {
            // A blended square keeps the black; a wireframe square is black inside its edges
            // (off its diagonal, which is an edge of both triangles).
            bool empty = i == 1 && (k == "blend" || k == "wireframe");
            EXPECT_PIXEL(centres[i] + 30, 220, empty ? kBlack : kRed);
        }

        // The next frame through feedback: what each square became, and its texture coordinates.
        timer.elapsed = 10;
        FeedbackResult fb = captureFeedback([] { effect.DrawGLScene(); }, 1 << 16, true);
        ASSERT_FALSE(fb.overflow);
        auto square = [&](float x) { return x < 212 ? 0 : x < 428 ? 1 : 2; };
        int polygons[3] = {0, 0, 0}, lines[3] = {0, 0, 0};
        for (const FeedbackLine& l : fb.lines)
            lines[square(l.from.x)]++;
        for (const std::vector<FeedbackVertex>& p : fb.polygons) {
            ASSERT_FALSE(p.empty());
            int i = square(p[0].x);
            polygons[i]++;
            for (const FeedbackVertex& v : p) {
                // The corner of the square this vertex is, and its texture coordinates: the
                // map's, or sphere-mapped for the middle square of the envmap row.
                double cx = v.x < centres[i] ? -1 : 1, cy = v.y < 240 ? -1 : 1;
                float s = static_cast<float>((cx + 1) / 2), t = static_cast<float>((cy + 1) / 2);
                if (i == 1 && k == "envmap")
                    sphereMap(cx, cy, s, t);
                EXPECT_NEAR(v.s, s, 1e-4) << "square " << i;
                EXPECT_NEAR(v.t, t, 1e-4) << "square " << i;
            }
        }
        for (int i = 0; i < 3; i++) {
            bool wire = i == 1 && k == "wireframe";
            EXPECT_EQ(polygons[i], wire ? 0 : 2) << "square " << i;
            EXPECT_EQ(lines[i], wire ? 6 : 0) << "square " << i;
        }
    }
}

TEST_F(Frame, FinishedNeighboursAreErasedAndTheSceneBehindIsStillDrawn)
{
    std::vector<std::string> lines = {
        "0 track 9 type 1 object red.jpg move 0 0 duration 100",
        "0 track 8 type 1 object red.jpg move 300 0 duration 100",
        "0 track 7 type 1 object green.jpg move 0 300 duration 500",
    };
    frame(lines, 0);
    EXPECT_PIXEL(10, 10, kRed);
    EXPECT_PIXEL(310, 10, kRed);
    EXPECT_PIXEL(10, 310, kGreen);
    timer.elapsed = 100;
    effect.DrawGLScene();
    EXPECT_PIXEL(10, 10, kBlack);
    EXPECT_PIXEL(310, 10, kBlack);
    EXPECT_PIXEL(10, 310, kGreen);
    EXPECT_EQ(script.scenes.size(), 1u);
}

TEST_F(Frame, TemplatesAndEmptyScenesDrawNothing)
{
    frame({"0 insync type 1 object red.jpg center duration 1000",
           "0 type 100 object red.jpg center duration 1000",
           "0 scene 2 type 1 object red.jpg center duration 1000"});
    EXPECT_PIXEL(320, 240, kBlack);
    EXPECT_EQ(script.scenes.size(), 3u);
}

TEST_F(Frame, ASyncSceneDrawsItsTemplateAtItsOwnLinesImageSize)
{
    script.syncs = {{{10, 300}, {20, 200}}};
    frame({"0 track 10 insync type 1 object red.jpg center blendFunc 1 0",
           "0 track 20 insync type 1 object green.jpg center blendFunc 1 0",
           "0 track 5 sync 0 object small.jpg duration 5000"});
    // Template A's red texture, centred at the 100 by 50 size of the sync line's image.
    EXPECT_PIXEL(270, 215, kRed);
    EXPECT_PIXEL(369, 264, kRed);
    EXPECT_PIXEL(269, 215, kBlack);
    EXPECT_PIXEL(370, 264, kBlack);
    timer.elapsed = 300;
    effect.DrawGLScene();
    EXPECT_PIXEL(320, 240, kGreen);
}

}  // namespace

namespace {

std::vector<uint8_t> readFrame()
{
    std::vector<uint8_t> pixels(640 * 480 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

size_t litPixels(const std::vector<uint8_t>& frame)
{
    size_t lit = 0;
    for (size_t k = 0; k < frame.size(); k += 3)
        lit += (frame[k] | frame[k + 1] | frame[k + 2]) != 0;
    return lit;
}

}  // namespace

// Each running scene of scene number 1 draws the tube from scene1, which holds the last such
// line parsed: two of them draw exactly the tube of the later line, not the earlier one's.
TEST_F(Frame, ScenesOfSceneNumberOneDrawTheTubeOfTheLastSuchLine)
{
    const std::string first = "0 scene 1 translate -6 0 -45 rotate 1 0 0 duration 1000";
    const std::string later = "0 scene 1 translate 6 4 -45 rotate 1 0 0 angle 90 duration 1000";
    frame({first, later});
    std::vector<uint8_t> both = readFrame();
    resetScript();
    frame({later});
    std::vector<uint8_t> laterAlone = readFrame();
    resetScript();
    frame({first});
    std::vector<uint8_t> firstAlone = readFrame();

    EXPECT_GT(litPixels(both), 2000u);
    EXPECT_TRUE(both == laterAlone);
    EXPECT_FALSE(both == firstAlone);
}

// The knot's record is built with start and end 0: no line of a show reaches it, and it does
// not run at any clock value.
TEST_F(Frame, TheKnotNeverRunsInAShow)
{
    addLine(0, "0 scene 1 translate 0 0 -45 duration 5000");
    addLine(0, "0 type 1 object red.jpg center duration 5000");
    addLine(100, "100 track 2 type 0 object square.3ds translate 0 0 -5 sync 0 duration 4000");
    for (int32_t t : {0, 100, 1000, 4999, 5000, 1 << 30, INT32_MAX}) {
        timer.elapsed = t;
        effect.DrawGLScene();
        EXPECT_FALSE(scene2.isRunning()) << "at " << t;
        EXPECT_EQ(scene2.startTime, 0);
        EXPECT_EQ(scene2.endTime, 0);
        EXPECT_FALSE(scene2.isSync || scene2.isInsync);
    }
}
