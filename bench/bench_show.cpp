// A generated show with 200 scenes running at once (images with masks, colours, moves and
// turns; textured, sphere-mapped and wireframe cubes; scenes on sync tracks re-triggering from
// templates), played through the real start-up path (data folder scan, script reader) on a
// clock that advances 16 ms a frame.
//
// Prints: frames per second of the whole frame (DrawGLScene, swap included); the player's own
// code per frame (the walk's bookkeeping, sync re-triggering, interpolation), timed alone on
// the same show and clock and given as a share of the frame; the one-time parse; and the heap
// allocations (calls of operator new) per frame once every line has been parsed. Most object
// scenes draw objects whose texture map names are 16 to 20 characters long, longer than a
// short string holds without the heap.
//
// Then long scripts: 10,000 and 100,000 lines of scenes that draw nothing, read by the script
// reader and played for a few frames, for lines all at time 0 on one track, for rising tracks
// (each line on a higher track than the one before) and for scenes that all end in one frame.
// Printed: the time of reading and of the frames at each size, and their ratio (goal: at most
// 12 for ten times the lines).
//
// The own-code pass also makes objUpdate's colour and transform calls and its matrix push and
// pop, so its share is an upper bound.
#include "script/effect.h"
#include "script/script.h"
#include "shell/init.h"
#include "shell/timer.h"
#include "support/chunkwriter.h"
#include "support/glwindow.h"
#include "support/jpegwriter.h"
#include "support/process.h"
#include "support/scenefixture.h"

#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
long allocations = 0;   // calls of the global operator new
}

void* operator new(std::size_t n)
{
    allocations++;
    void* p = std::malloc(n ? n : 1);
    if (!p)
        std::abort();
    return p;
}
void* operator new[](std::size_t n)
{
    return operator new(n);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

uint32_t seed = 12345;
int randomInt(int lo, int hi)
{
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
}

MeshSpec cube()
{
    MeshSpec m;
    m.name = "cube";
    const VECTOR c[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                         {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                             {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& f : faces) {
        uint16_t b = static_cast<uint16_t>(m.vertices.size());
        for (int k : f)
            m.vertices.push_back(c[k]);
        m.mapcoords.insert(m.mapcoords.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        m.faces.push_back({b, uint16_t(b + 1), uint16_t(b + 2)});
        m.faces.push_back({b, uint16_t(b + 2), uint16_t(b + 3)});
    }
    return m;
}

// 200 running scenes: 100 images, 60 objects, 40 sync scenes on 4 tracks of 8 templates.
std::string makeScript()
{
    std::string s = "Default !fullscreen !sound\n";
    for (int t = 0; t < 4; t++) {
        s += "Sync";
        for (int k = 0; k < 4; k++)
            s += " " + std::to_string(50 + (t * 4 + k) % 8) + " " + std::to_string(randomInt(80, 400));
        s += "\n";
    }
    s += "@sync\n";
    for (int k = 0; k < 8; k++) {
        if (k % 2 == 0)
            s += "0 track " + std::to_string(50 + k) +
                 " insync type 1 object logo" + std::to_string(k % 4) +
                 ".jpg center opacity 1 to 0 scale 1 1 1 to 2 2 1 color 1 0.5 0.2 blend\n";
        else
            s += "0 track " + std::to_string(50 + k) +
                 " insync type 0 object cube.3ds translate 0 0 -8 rotate 0 1 0 angle 0 to 90 blend\n";
    }
    for (int k = 0; k < 100; k++) {
        std::string l = "0 duration 600000 track " + std::to_string(randomInt(0, 20)) +
                        " type 1 object logo" + std::to_string(k % 4) + ".jpg";
        switch (k % 5) {
        case 0:
            l += " center scale 0.5 0.5 1 to 1.5 1.5 1 opacity 1 to 0.2";
            break;
        case 1:
            l += " move " + std::to_string(randomInt(-100, 500)) + " " +
                 std::to_string(randomInt(-50, 400)) + " to " + std::to_string(randomInt(0, 600)) +
                 " " + std::to_string(randomInt(0, 400)) + " color 1 0 0 to 0 0 1";
            break;
        case 2:
            l += " mask mask.jpg center angle 0 to 360 rotate 0 0 1 blendFunc 770 771 opacity 0.5";
            break;
        case 3:
            l += " mask mask.jpg to logo0.jpg move 10 10 scale 2 2 1 blend";
            break;
        default:
            l += " center object logo1.jpg to logo3.jpg color 0.3 0.6 0.9 opacity 0.2 to 1";
            break;
        }
        s += l + "\n";
    }
    for (int k = 0; k < 60; k++) {
        std::string l = "0 duration 600000 track " + std::to_string(randomInt(0, 20)) +
                        " type 0 object cube.3ds translate " + std::to_string(randomInt(-4, 4)) +
                        " " + std::to_string(randomInt(-3, 3)) + " -" +
                        std::to_string(randomInt(8, 20)) + " to 0 0 -12 rotate 1 1 0 angle 0 to " +
                        std::to_string(randomInt(90, 720)) + " scale 1 1 1 to 0.5 0.5 0.5";
        // Objects mapped with long texture names; a mask replaces the map.
        switch (k % 4) {
        case 0:
            l += " mask sky.jpg envmap";
            break;
        case 1:
            l += " wireframe color 0 1 0.5 to 1 0 0";
            break;
        case 2:
            l += " blend opacity 0.5 color 1 1 1";
            break;
        default:
            break;
        }
        if (k % 4 != 0) {
            static const char* const objects[] = {"wall.3ds", "sunset.3ds", "marble.3ds"};
            l.replace(l.find("cube.3ds"), 8, objects[k % 3]);
        }
        s += l + "\n";
    }
    for (int k = 0; k < 40; k++)
        s += "0 duration 600000 track " + std::to_string(randomInt(0, 20)) + " sync " +
             std::to_string(k % 4) + " object logo" + std::to_string(k % 4) + ".jpg\n";
    s += "@end\n";
    return s;
}

void updateOnly(CScene& s)
{
    if (s.sceneNo != 0)
        return;
    s.timeUpdate();
    s.typeUpdate();
    if (s.type == 0) {
        glPushMatrix();
        s.objUpdate();
        glPopMatrix();
    } else if (s.type == 1) {
        s.imgUpdate();
    }
}

// The frame player's walk without its drawing: bookkeeping, sync triggers, interpolation.
void ownCodeFrame()
{
    walkScenes(updateOnly);
}

enum class LongScript { AtZero, RisingTracks, EndTogether };

std::string longScript(LongScript kind, int lines)
{
    std::string s = "@sync\n";
    s.reserve(static_cast<std::size_t>(lines) * 48);
    for (int k = 0; k < lines; k++) {
        int track = kind == LongScript::RisingTracks ? k : 0;
        int duration = kind == LongScript::EndTogether ? 1000 : 5000;
        s += "0 track " + std::to_string(track) + " type 100 duration " +
             std::to_string(duration) + " angle 0 to 90\n";
    }
    return s + "@end\n";
}

struct Cost {
    double reading, frames;   // seconds
};

// The reading of the script, then frames at 0 (every line parsed), 16, 32 and 1000 (every
// scene of EndTogether ends there).
Cost playLongScript(const std::string& text)
{
    resetScript();
    script.lines.clear();
    std::istringstream in(text);
    auto readStart = Clock::now();
    script.readScript(in, "long");
    Cost c;
    c.reading = secondsSince(readStart);
    auto frameStart = Clock::now();
    for (int32_t t : {0, 16, 32, 1000}) {
        timer.elapsed = t;
        effect.DrawGLScene();
    }
    glFinish();
    c.frames = secondsSince(frameStart);
    resetScript();
    script.lines.clear();
    return c;
}

// The best of five runs of each size, for each part; the sizes take turns, so that a busy
// spell of the machine falls on both.
void bestOf5(LongScript kind, Cost& small, Cost& large)
{
    std::string smallText = longScript(kind, 10000), largeText = longScript(kind, 100000);
    small = large = Cost{1e30, 1e30};
    for (int k = 0; k < 5; k++) {
        for (bool isLarge : {false, true}) {
            Cost c = playLongScript(isLarge ? largeText : smallText);
            Cost& best = isLarge ? large : small;
            best.reading = std::min(best.reading, c.reading);
            best.frames = std::min(best.frames, c.frames);
        }
    }
}

void restartShow()
{
    script.scenes.clear();
    script.nextLine = 0;
    timer.elapsed = 0;
    script.parse();   // every line starts at 0: one batch
}

std::size_t runningScenes()
{
    std::size_t n = 0;
    for (CScene& s : script.scenes)
        n += s.isRunning() ? 1 : 0;
    return n;
}

}  // namespace

int main()
{
    std::string folder = makeTempDir();
    std::string data = folder + "/data";
    mkdir(data.c_str(), 0755);
    for (int k = 0; k < 4; k++)
        writeFile(data + "/logo" + std::to_string(k) + ".jpg",
                  encodeJpeg(256, 128, solidRgb(256, 128, uint8_t(60 * k), 120, uint8_t(200 - 40 * k))));
    writeFile(data + "/mask.jpg", encodeJpeg(256, 128, solidRgb(256, 128, 90, 90, 90)));
    writeFile(data + "/sky.jpg", encodeJpeg(512, 512, solidRgb(512, 512, 40, 80, 200)));
    writeFile(data + "/cube.3ds", make3ds({cube()}, "sky.jpg"));
    // Map names of 16, 18 and 20 characters.
    const char* const maps[][2] = {{"wall.3ds", "stone_wall_map.jpg"},
                                   {"sunset.3ds", "sunset_cloud_map.jpg"},
                                   {"marble.3ds", "marble_tile1.jpg"}};
    for (const auto& m : maps) {
        writeFile(data + "/" + m[1], encodeJpeg(64, 64, solidRgb(64, 64, 200, 160, 90)));
        writeFile(data + "/" + m[0], make3ds({cube()}, m[1]));
    }
    writeFile(data + "/script.txt", makeScript());
    if (chdir(folder.c_str()) != 0)
        return 1;

    openTestWindow(640, 480);
    script.init("data/script.txt");
    einit.dir();

    long beforeParse = allocations;
    auto parseStart = Clock::now();
    restartShow();
    double parseSeconds = secondsSince(parseStart);
    long parseAllocations = allocations - beforeParse;
    std::size_t lines = script.sceneLines.size();

    constexpr int kWarmup = 50, kFrames = 1000, kFrameMs = 16;
    for (int f = 0; f < kWarmup; f++) {
        timer.elapsed = f * kFrameMs;
        effect.DrawGLScene();
    }
    std::size_t running = runningScenes();

    // Whole frames, from the show's start.
    restartShow();
    effect.DrawGLScene();
    long before = allocations;
    auto frameStart = Clock::now();
    for (int f = 1; f <= kFrames; f++) {
        timer.elapsed = f * kFrameMs;
        effect.DrawGLScene();
    }
    glFinish();
    double frameSeconds = secondsSince(frameStart);
    long frameAllocations = allocations - before;

    // The player's own code alone, on the same show and the same clock.
    restartShow();
    ownCodeFrame();
    before = allocations;
    auto ownStart = Clock::now();
    for (int f = 1; f <= kFrames; f++) {
        timer.elapsed = f * kFrameMs;
        ownCodeFrame();
    }
    glFinish();
    double ownSeconds = secondsSince(ownStart);
    long ownAllocations = allocations - before;

    // The parse alone, repeated for a stable figure.
    constexpr int kParses = 200;
    auto reparseStart = Clock::now();
    for (int k = 0; k < kParses; k++)
        restartShow();
    double reparseSeconds = secondsSince(reparseStart) / kParses;

    double frameMs = 1000 * frameSeconds / kFrames;
    double ownMs = 1000 * ownSeconds / kFrames;
    std::printf("show: %zu timeline lines, %zu scenes listed, %zu running at once\n", lines,
                script.scenes.size(), running);
    std::printf("frames: %d at 640x480, %.1f frames per second, %.3f ms a frame\n", kFrames,
                kFrames / frameSeconds, frameMs);
    std::printf("player's own code: %.4f ms a frame, %.2f %% of the frame (goal under 5 %%)\n",
                ownMs, 100 * ownMs / frameMs);
    std::printf("GL and the rest of the frame: %.3f ms a frame\n", frameMs - ownMs);
    std::printf("parse of all lines (once, at their start time): %.3f ms, %.2f us a line "
                "(first parse %.3f ms)\n",
                1000 * reparseSeconds, 1e6 * reparseSeconds / lines, 1000 * parseSeconds);
    std::printf("heap allocations per frame after parsing: %.3f (whole frames), %.3f (own code); "
                "the parse itself made %ld\n",
                double(frameAllocations) / kFrames, double(ownAllocations) / kFrames,
                parseAllocations);

    std::printf("long scripts of scenes that draw nothing, 10,000 / 100,000 lines "
                "(best of 5 runs each):\n");
    const struct {
        LongScript kind;
        const char* name;
    } kinds[] = {{LongScript::AtZero, "all lines at time 0, one track"},
                 {LongScript::RisingTracks, "rising tracks"},
                 {LongScript::EndTogether, "all scenes end in one frame"}};
    for (const auto& k : kinds) {
        Cost small, large;
        bestOf5(k.kind, small, large);
        std::printf("  %s: reading %.1f ms / %.1f ms, ratio %.2f; frames %.1f ms / %.1f ms, "
                    "ratio %.2f (goal at most 12)\n",
                    k.name, 1000 * small.reading, 1000 * large.reading,
                    large.reading / small.reading, 1000 * small.frames, 1000 * large.frames,
                    large.frames / small.frames);
    }
    removeTree(folder);
    return 0;
}
