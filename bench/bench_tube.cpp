// Frames per second of a frame whose only drawing is the Bezier tube (immediate mode, as the
// tube draws itself) against a reference that draws the same 12,000 coloured segments with
// the same GL state in one glDrawArrays(GL_LINES) call per frame from client arrays. Both run
// in one process on one 640 by 480 window, alternating in blocks; prints both and the ratio.
#include "effects/bezier.h"
#include "effects/tube.h"
#include "shell/timer.h"
#include "support/glmath.h"
#include "support/glwindow.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSegments = kTubeCurves * (kTubeCurvePoints - 1);
constexpr double kBlockSeconds = 1.5;
constexpr int kBlocks = 3;   // per program, alternating

CBezier tubeRecord()
{
    CBezier b{};
    b.sceneNo = 1;
    b.endTime = 1 << 30;
    b.angleStart = 40;
    b.translateStart = {0, 0, -60};
    b.axisStart = {0, 1, 0};
    return b;
}

// The frame player's state and projection, camera at the origin.
void beginFrame()
{
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(3.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.33, 1.33, -1, 1, 1.5, 10000);
}

struct Reference {
    std::vector<GLfloat> vertices;   // 2 per segment, x y z
    std::vector<GLfloat> colours;    // 2 per segment, r g b
    VECTOR translate;
};

// The tube's segments with each curve's accumulated turn applied here once, so that one draw
// call under the tube's translation and -90 degree turn gives the same lines.
Reference buildReference(const CBezier& b)
{
    Reference ref;
    ref.translate = b.translateStart;
    ref.vertices.reserve(size_t(kSegments) * 6);
    ref.colours.reserve(size_t(kSegments) * 6);
    float turn = static_cast<float>(0.01 * b.angleStart);
    VECTOR controls[4], points[kTubeCurvePoints];
    for (int i = 0; i < kTubeCurves; ++i) {
        Mat4 m = Mat4::rotate(double(turn) * i, b.axisStart.x, b.axisStart.y, b.axisStart.z);
        computeTubeControls(i, b.angleStart, controls);
        CompBez(controls, kTubeCurvePoints, points);
        for (int j = 1; j < kTubeCurvePoints; ++j)
            for (int e : {j - 1, j}) {
                Vec4 p = m * Vec4{points[e].x, points[e].y, points[e].z, 1};
                ref.vertices.insert(ref.vertices.end(), {GLfloat(p.x), GLfloat(p.y), GLfloat(p.z)});
                VECTOR c = computeTubeColor(i, e);
                ref.colours.insert(ref.colours.end(), {c.x, c.y, c.z});
            }
    }
    return ref;
}

void drawReference(const Reference& ref)
{
    glPushMatrix();
        glPushAttrib(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glTranslatef(ref.translate.x, ref.translate.y, ref.translate.z);
        glRotatef(-90, 0, 1, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, ref.vertices.data());
        glColorPointer(3, GL_FLOAT, 0, ref.colours.data());
        glDrawArrays(GL_LINES, 0, kSegments * 2);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glPopAttrib();
    glPopMatrix();
}

// Frames drawn and seconds spent in one block of about kBlockSeconds.
template <typename Draw> void runBlock(Draw draw, long& frames, double& seconds)
{
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    double elapsed = 0;
    long n = 0;
    do {
        beginFrame();
        draw();
        SDL_GL_SwapBuffers();
        ++n;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < kBlockSeconds);
    glFinish();
    frames += n;
    seconds += std::chrono::duration<double>(clock::now() - start).count();
}

std::vector<unsigned char> frameOf(void (*draw)(void*), void* ctx)
{
    beginFrame();
    draw(ctx);
    std::vector<unsigned char> px(size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}  // namespace

int main()
{
    openTestWindow(kWidth, kHeight);
    timer.elapsed = 0;
    CBezier tube = tubeRecord();
    Reference ref = buildReference(tube);

    // The two programs draw the same picture, up to the last bit of rounding.
    std::vector<unsigned char> a = frameOf([](void* p) { static_cast<CBezier*>(p)->Bezier(); },
                                           &tube);
    std::vector<unsigned char> b = frameOf(
        [](void* p) { drawReference(*static_cast<Reference*>(p)); }, &ref);
    long litA = 0, litB = 0, differ = 0;
    for (size_t k = 0; k < a.size(); k += 3) {
        bool la = a[k] | a[k + 1] | a[k + 2], lb = b[k] | b[k + 1] | b[k + 2];
        litA += la;
        litB += lb;
        differ += a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2];
    }
    std::printf("segments per frame: %d\n", kSegments);
    std::printf("lit pixels: tube %ld, reference %ld, pixels that differ %ld of %d\n", litA, litB,
                differ, kWidth * kHeight);

    // Warm up both paths, then alternate timed blocks.
    double ignored = 0;
    long ignoredFrames = 0;
    runBlock([&] { tube.Bezier(); }, ignoredFrames, ignored);
    runBlock([&] { drawReference(ref); }, ignoredFrames, ignored);
    long tubeFrames = 0, refFrames = 0;
    double tubeSeconds = 0, refSeconds = 0;
    for (int block = 0; block < kBlocks; ++block) {
        runBlock([&] { tube.Bezier(); }, tubeFrames, tubeSeconds);
        runBlock([&] { drawReference(ref); }, refFrames, refSeconds);
    }
    double tubeFps = tubeFrames / tubeSeconds, refFps = refFrames / refSeconds;
    std::printf("tube (immediate mode):         %8.1f frames/s (%ld frames in %.2f s)\n", tubeFps,
                tubeFrames, tubeSeconds);
    std::printf("reference (one glDrawArrays):  %8.1f frames/s (%ld frames in %.2f s)\n", refFps,
                refFrames, refSeconds);
    std::printf("ratio reference / tube: %.2f\n", refFps / tubeFps);
    return 0;
}
