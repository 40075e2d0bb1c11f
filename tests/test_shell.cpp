// The window, the fixed GL state, the light table and the camera, in-process under X.
#include "shell/camera.h"
#include "shell/init.h"
#include "shell/light.h"
#include "support/glwindow.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Drives the global einit, light and camera objects, then asks SDL and OpenGL what state came of
// it. Tests that go through openWindow fill in einit's settings first, because the window is
// opened from them; the others get their GL context from openTestWindow. A context has to exist
// before GL is queried. The camera is judged by sending points through the projection matrix it
// produces. As the three objects outlive a test, each test resets what it relies on or undoes what
// it set.
void requireDisplay()
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X display";
}

// Opens the window from the settings as start-up does, in an SDL started afresh.
void openWindow()
{
    // Ends the previous window and its GL context, so a case cannot pass on state left by the one
    // before.
    SDL_Quit();
    SDL_ShowCursor(SDL_ENABLE);  // as in a new process
    einit.window();
}

// One row: windowed and size are the settings applied, the remaining fields the state expected
// after opening.
struct ModeCase {
    const char* what;
    bool windowed;
    int size[2];           // what a size option sets: width and height for both the drawing and the mode
    // The two values in the table differ only in the top bit, set in the fullscreen rows.
    uint32_t flags;        // einit.videoFlags as asked for
    bool fullscreen;
    int cursor;            // SDL_ShowCursor(SDL_QUERY) afterwards
};

TEST(Window, ModeCaptionAndCursorFollowTheSettings)
{
    requireDisplay();
    const ModeCase cases[] = {
        {"defaults", false, {640, 480}, 0x80000007u, true, SDL_DISABLE},
        {"1024x768", false, {1024, 768}, 0x80000007u, true, SDL_DISABLE},
        {"!fullscreen", true, {640, 480}, 0x00000007u, false, SDL_ENABLE},
        {"!fullscreen 800x600", true, {800, 600}, 0x00000007u, false, SDL_ENABLE},
    };
    for (const ModeCase& k : cases) {
        SCOPED_TRACE(k.what);
        // einit keeps its values between rows; without this the 1024x768 size would carry over
        // into the first windowed row.
        einit.defaults();
        einit.windowed = k.windowed;
        // A width of 640 means "leave the size alone", so those rows check the size that
        // defaults() gives. A row of 640 with another height would not get its height applied.
        if (k.size[0] != 640) {
            einit.width = einit.videoWidth = k.size[0];
            einit.height = einit.videoHeight = k.size[1];
        }
        openWindow();
        EXPECT_EQ(einit.videoFlags, k.flags);
        // Fatal, because the checks below dereference the surface.
        ASSERT_NE(einit.screen, nullptr);
        EXPECT_EQ(einit.screen, SDL_GetVideoSurface());
        EXPECT_EQ(einit.screen->w, k.size[0]);
        EXPECT_EQ(einit.screen->h, k.size[1]);
        EXPECT_EQ((einit.screen->flags & SDL_FULLSCREEN) != 0, k.fullscreen);
        EXPECT_NE(einit.screen->flags & SDL_OPENGL, 0u);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), k.cursor);
        int doubleBuffer = 0;
        SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
        EXPECT_EQ(doubleBuffer, 1);
        char* title = nullptr;
        char* icon = nullptr;
        SDL_WM_GetCaption(&title, &icon);
        ASSERT_NE(title, nullptr);
        EXPECT_STREQ(title, "Orvalin");
        EXPECT_EQ(icon, nullptr);
        // The drawing size is the mode's.
        EXPECT_EQ(einit.width, k.size[0]);
        EXPECT_EQ(einit.height, k.size[1]);
    }
    SDL_Quit();
}

void expectLight(GLenum light, GLenum name, float a, float b, float c, float d)
{
    // No caller expects -1, so a query that fails and writes nothing cannot pass.
    GLfloat v[4] = {-1, -1, -1, -1};
    glGetLightfv(light, name, v);
    EXPECT_FLOAT_EQ(v[0], a);
    EXPECT_FLOAT_EQ(v[1], b);
    EXPECT_FLOAT_EQ(v[2], c);
    EXPECT_FLOAT_EQ(v[3], d);
}

TEST(GLState, FixedStateAfterStartUp)
{
    requireDisplay();
    einit.defaults();
    einit.windowed = true;
    openWindow();
    einit.opengl();

    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    // OpenGL guarantees at least eight lights, with consecutive names from GL_LIGHT0.
    for (int n = 1; n < 8; n++)
        EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + n)) << "light " << n;
    expectLight(GL_LIGHT0, GL_AMBIENT, 0.5f, 0.5f, 0.5f, 1.0f);
    expectLight(GL_LIGHT0, GL_DIFFUSE, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    // Cleared so that the T query cannot pass on the answer for S.
    mode = 0;
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);

    // Everything else keeps OpenGL's initial values.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint depthFunc = 0, texEnv = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &texEnv);
    EXPECT_EQ(texEnv, GL_MODULATE);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    GLfloat clear[4] = {-1, -1, -1, -1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // If the query failed, the sum would be -3.
    EXPECT_EQ(clear[0] + clear[1] + clear[2], 0.0f);
    // GL holds an error until it is read, so this also catches one raised by the calls above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The slot names, in slot order.
    const uint32_t names[6] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR,
                               GL_SHININESS, GL_EMISSION, GL_POSITION};
    for (int p = 0; p < 6; p++)
        EXPECT_EQ(light.paramNames[p], names[p]) << "slot " << p;
}

TEST(GLState, InitLightSendsOnlyTheSetSlotsAndEnablesTheLight)
{
    requireDisplay();
    openTestWindow();
    light.initLight(3);  // nothing set for light 3
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    // Black with alpha 1 is OpenGL's initial value for this light, so it shows that nothing was
    // sent.
    expectLight(GL_LIGHT3, GL_AMBIENT, 0, 0, 0, 1);
    expectLight(GL_LIGHT3, GL_DIFFUSE, 0, 0, 0, 1);

    light.setLight(3, 2, 0.25f, 0.5f, 0.75f, 1.0f);  // specular
    light.initLight(3);
    expectLight(GL_LIGHT3, GL_SPECULAR, 0.25f, 0.5f, 0.75f, 1.0f);
    expectLight(GL_LIGHT3, GL_DIFFUSE, 0, 0, 0, 1);
    // The table is shared, so the slot is emptied again for later users of light 3.
    light.unsetLight(3, 2);
    light.deinitLight(3);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
}

struct Point {
    float x, y, z;
};

// Where the camera's transform, multiplied onto an identity projection, takes p.
Point throughCamera(Point p)
{
    glMatrixMode(GL_PROJECTION);
    // render() multiplies onto the current matrix, so anything left there would distort the
    // result.
    glLoadIdentity();
    camera.render();
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);  // column-major
    // The translation sits in m[12] to m[14]: an eye at (1, 2, 3) puts -1, -2, -3 there, which is
    // where the origin lands. No division by w is needed, as moves and turns keep it at 1.
    return Point{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                 m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                 m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// place is a plain function pointer, so the lambdas capture nothing and act on the global camera.
struct CameraCase {
    const char* what;
    void (*place)();
    Point in, out;
};

TEST(Camera, TranslateAndRotateForms)
{
    requireDisplay();
    openTestWindow();
    const CameraCase cases[] = {
        {"initial state", [] {}, {1, 2, 3}, {1, 2, 3}},
        {"translate to (1, 2, 3)", [] { camera.translate(1, 2, 3, false); }, {0, 0, 0},
         {-1, -2, -3}},
        {"translate by (1, 0, 0) twice",
         [] {
             camera.translate(1, 0, 0, true);
             camera.translate(1, 0, 0, true);
         },
         {0, 0, 0}, {-2, 0, 0}},
        {"translate VECTOR, then set", [] {
             // With false the position is replaced, so the 5s must leave no trace in the result.
             camera.translate(VECTOR{5, 5, 5}, false);
             camera.translate(VECTOR{0, 0, 4}, false);
         },
         {0, 0, 0}, {0, 0, -4}},
        {"yaw 90", [] { camera.rotate(90, 0, 0, false); }, {1, 0, 0}, {0, 0, 1}},
        {"pitch 90", [] { camera.rotate(0, 90, 0, false); }, {0, 1, 0}, {0, 0, -1}},
        {"roll 90", [] { camera.rotate(0, 0, 90, false); }, {1, 0, 0}, {0, -1, 0}},
        {"yaw 30 then by 60",
         [] {
             camera.rotate(30, 0, 0, false);
             camera.rotate(60, 0, 0, true);
         },
         {1, 0, 0}, {0, 0, 1}},
        {"rotate VECTOR: x is yaw", [] { camera.rotate(VECTOR{90, 0, 0}, false); }, {1, 0, 0},
         {0, 0, 1}},
        // Moved by the negated eye first, then turned by roll, pitch and yaw in that order.
        {"eye (0, 1, 0), all 90",
         [] {
             // (1, 1, 0) less the eye is (1, 0, 0); roll takes it to (0, -1, 0), pitch to (0, 0,
             // 1) and yaw to (-1, 0, 0).
             camera.translate(0, 1, 0, false);
             camera.rotate(90, 90, 90, false);
         },
         {1, 1, 0}, {-1, 0, 0}},
    };
    for (const CameraCase& k : cases) {
        SCOPED_TRACE(k.what);
        // The relative rows add to the current state, so each row has to start from zero.
        camera.init();
        k.place();
        Point got = throughCamera(k.in);
        // The sine and cosine of 90 degrees are not exact in floating point, hence the tolerance.
        EXPECT_NEAR(got.x, k.out.x, 1e-5);
        EXPECT_NEAR(got.y, k.out.y, 1e-5);
        EXPECT_NEAR(got.z, k.out.z, 1e-5);
    }

    camera.init();
    camera.translate(1, 2, 3, false);
    camera.rotate(10, 20, 30, false);
    // Adds x to yaw, y to pitch and z to roll: 10 + 1, 20 + 2, 30 + 3. The sums differ, so swapped
    // angles would show.
    camera.rotate(VECTOR{1, 2, 3}, true);
    EXPECT_FLOAT_EQ(camera.eye.x, 1);
    EXPECT_FLOAT_EQ(camera.eye.y, 2);
    EXPECT_FLOAT_EQ(camera.eye.z, 3);
    EXPECT_FLOAT_EQ(camera.yaw, 11);
    EXPECT_FLOAT_EQ(camera.pitch, 22);
    EXPECT_FLOAT_EQ(camera.roll, 33);
    camera.init();
    EXPECT_FLOAT_EQ(camera.eye.x + camera.eye.y + camera.eye.z, 0);
    EXPECT_FLOAT_EQ(camera.yaw + camera.pitch + camera.roll, 0);
}

}  // namespace
