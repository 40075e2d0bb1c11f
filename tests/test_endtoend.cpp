// The player as a process in a folder of its own, on an X server of its own: a generated show
// runs, is seen on the screen while its long scene plays, and ends by itself at the script's
// "end".
#include "support/chunkwriter.h"
#include "support/jpegwriter.h"
#include "support/process.h"
#include "support/xserver.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

namespace {

// An X window dump (xwd) decoded into rows of RGB, top row first.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    struct Pixel {
        int r, g, b;
    };
    // x from the left, y from the bottom, as GL counts.
    Pixel at(int x, int y) const
    {
        std::size_t k = (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
        return {rgb[k], rgb[k + 1], rgb[k + 2]};
    }
};

uint32_t be32(const std::string& b, std::size_t at)
{
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

int shiftOf(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        s++;
    }
    return s;
}

bool decodeXwd(const std::string& b, Screenshot& shot)
{
    if (b.size() < 100)
        return false;
    uint32_t headerSize = be32(b, 0), format = be32(b, 8), width = be32(b, 16),
             height = be32(b, 20), byteOrder = be32(b, 28), bitsPerPixel = be32(b, 44),
             bytesPerLine = be32(b, 48), redMask = be32(b, 56), greenMask = be32(b, 60),
             blueMask = be32(b, 64), colours = be32(b, 76);
    if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || width > 10000 ||
        height > 10000)
        return false;
    std::size_t data = headerSize + std::size_t(colours) * 12;
    if (b.size() < data + std::size_t(bytesPerLine) * height)
        return false;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.assign(std::size_t(width) * height * 3, 0);
    std::size_t bytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++) {
            std::size_t at = data + std::size_t(y) * bytesPerLine + x * bytes;
            uint32_t v = 0;
            for (std::size_t k = 0; k < bytes; k++) {
                uint32_t byte = uint8_t(b[at + k]);
                v |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (bytes - 1 - k));
            }
            std::size_t o = (std::size_t(y) * width + x) * 3;
            shot.rgb[o] = uint8_t((v & redMask) >> shiftOf(redMask));
            shot.rgb[o + 1] = uint8_t((v & greenMask) >> shiftOf(greenMask));
            shot.rgb[o + 2] = uint8_t((v & blueMask) >> shiftOf(blueMask));
        }
    return true;
}

struct Probe {
    int x, y, r, g, b;
};

// Where the generated show below puts its image and its object, and the black around them.
const Probe probes[] = {
    // The image at 40, 300, 256 by 128 pixels.
    {41, 301, 255, 0, 0},   {294, 426, 255, 0, 0}, {160, 360, 255, 0, 0},
    {38, 360, 0, 0, 0},     {298, 360, 0, 0, 0},   {160, 298, 0, 0, 0},
    {160, 430, 0, 0, 0},
    // The object in the middle of the screen, in its own texture.
    {320, 240, 0, 255, 0},  {252, 172, 0, 255, 0}, {388, 308, 0, 255, 0},
    {244, 240, 0, 0, 0},    {396, 240, 0, 0, 0},
};

bool near(const Screenshot::Pixel& p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 12 && std::abs(p.b - b) <= 12;
}

bool showsTheShow(const Screenshot& shot)
{
    if (shot.width != 640 || shot.height != 480)
        return false;
    for (const Probe& p : probes)
        if (!near(shot.at(p.x, p.y), p.r, p.g, p.b))
            return false;
    return true;
}

struct Capture {
    std::string display;
    std::string folder;
    std::string windowId;
    std::string dump;   // the last window dump that could be read
};

// Runs in the parent once the player is started: dumps the player's window, again and again,
// until a dump shows the long scene or the player has ended. How soon the window and its first
// frames come depends on how busy the machine is, so this waits for what it looks for rather
// than for a fixed time.
void captureWindow(int pid, void* context)
{
    Capture& c = *static_cast<Capture*>(context);
    // By the player's pid too: other tests may have windows of the same name on this display.
    // Only a mapped window can be dumped, and SDL replaces the first window it makes while it
    // sets the mode up, so the search is made before each dump; now and then it finds nothing
    // while a window goes away.
    std::string search = "DISPLAY=" + c.display + " xdotool search --onlyvisible --pid " +
                         std::to_string(pid) + " --name '^Orvalin$' 2>/dev/null";
    std::string file = c.folder + "/shot.xwd";
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    while (processRunning(pid) && std::chrono::steady_clock::now() < giveUp) {
        std::string ids = commandOutput(search);
        if (!ids.empty()) {
            ids.pop_back();
            c.windowId = ids.substr(ids.rfind('\n') + 1);
            commandOutput("DISPLAY=" + c.display + " xwd -silent -id " + c.windowId + " -out '" +
                          file + "' 2>/dev/null");
            std::string dump = readFile(file);
            Screenshot shot;
            if (decodeXwd(dump, shot)) {
                c.dump = dump;
                if (showsTheShow(shot))
                    return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

MeshSpec quad(float half, float z)
{
    MeshSpec m;
    m.name = "quad";
    m.vertices = {{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}};
    m.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    m.mapcoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return m;
}

TEST(EndToEnd, TheShowIsSeenWhereTheScriptPutsItAndEndsWithStatusZero)
{
    OwnXvfb display;   // of its own, so that no window of another test covers the player's
    ASSERT_FALSE(display.display().empty()) << "cannot start Xvfb";
    std::string folder = makeTempDir();
    ASSERT_FALSE(folder.empty());
    std::string data = folder + "/data";
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    writeFile(data + "/logo.jpg", encodeJpeg(256, 128, solidRgb(256, 128, 255, 0, 0)));
    writeFile(data + "/green.jpg", encodeJpeg(64, 64, solidRgb(64, 64, 0, 255, 0)));
    // A square of side 2 at z -5, textured by its material: pixels 248 to 392 by 168 to 312.
    writeFile(data + "/square.3ds", make3ds({quad(1, 0)}, "green.jpg"));
    writeFile(data + "/script.txt",
              "# generated show\n"
              "Default !fullscreen !sound\n"
              "@sync\n"
              "0 type 1 object logo.jpg move 40 300 duration 4.0\n"
              "0 type 0 object square.3ds translate 0 0 -5 duration 4.0\n"
              "4.5 end\n"
              "@end\n");

    Capture capture;
    capture.display = display.display();
    capture.folder = folder;
    auto started = std::chrono::steady_clock::now();
    ProcessResult r = runProcess({playerPath()}, folder,
                                 playerEnvironment(display.display(), {"SDL_VIDEODRIVER=x11"}),
                                 30000, captureWindow, &capture);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started)
                    .count();

    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GE(took, 4500);   // not before the script's end

    ASSERT_FALSE(capture.windowId.empty()) << "no window named Orvalin";
    Screenshot shot;
    ASSERT_TRUE(decodeXwd(capture.dump, shot)) << "no window dump";
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    for (const Probe& p : probes) {
        Screenshot::Pixel got = shot.at(p.x, p.y);
        EXPECT_TRUE(near(got, p.r, p.g, p.b))
            << "pixel " << p.x << ", " << p.y << " is " << got.r << " " << got.g << " " << got.b;
    }
    removeTree(folder);
}

}  // namespace
