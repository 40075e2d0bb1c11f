// The Windows player, build-windows/player.exe, under wine from the Linux side, each run in a
// show folder of its own: the window captioned "Orvalin" with the frame's pixels where the
// script puts them, the music through SDL's disk driver equal to the Linux player's, the exit
// statuses of "end", Escape and a video mode that cannot be set, and no file written in the
// show folder. `bash tools/test.sh --windows` runs these with ORVALIN_WINE_TESTS set, on the X
// display and wine prefix that it sets up (one player at a time: they share the one wine
// desktop); there a missing player.exe fails them. Other runs skip them.
#include "support/musicwriter.h"
#include "support/process.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

std::string windowsPlayer()
{
    return std::string(SOURCE_DIR) + "/build-windows/player.exe";
}

// The window captioned exactly "Orvalin" on the display, waited for; empty when none shows.
std::string playerWindow(const std::string& display)
{
    std::string search = "DISPLAY=" + display + " xdotool search --name '^Orvalin$' 2>/dev/null";
    for (int tries = 0; tries < 400; tries++) {
        std::string ids = commandOutput(search);
        if (!ids.empty())
            return ids.substr(0, ids.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::string();
}

// The window's child of the given size: the client area that GL draws in, inside the frame
// that wine draws around it.
std::string clientArea(const std::string& display, const std::string& window, const char* size)
{
    std::string tree = commandOutput("DISPLAY=" + display + " xwininfo -children -id " + window);
    size_t at = tree.find(std::string(": ()  ") + size);
    if (at == std::string::npos)
        at = tree.find(std::string(" ") + size + "+");
    if (at == std::string::npos)
        return std::string();
    size_t start = tree.rfind("0x", at);
    return start == std::string::npos ? std::string()
                                      : tree.substr(start, tree.find(' ', start) - start);
}

class Wine : public ::testing::Test {
protected:
    std::string wine;      // the wine command's path
    std::string display;
    std::string folder;    // the show folder
    std::string outside;   // the test's own files: music output, window dumps
    std::string before;    // the show folder's files once the fixtures are written

    void SetUp() override
    {
        if (!std::getenv("ORVALIN_WINE_TESTS"))
            GTEST_SKIP() << "run by bash tools/test.sh --windows";
        struct stat st;
        ASSERT_EQ(stat(windowsPlayer().c_str(), &st), 0)
            << "no " << windowsPlayer() << " (bash tools/windows.sh builds it)";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        ASSERT_NE(std::getenv("WINEPREFIX"), nullptr);
        display = std::getenv("DISPLAY");
        wine = commandOutput("command -v wine");
        wine = wine.substr(0, wine.find('\n'));
        ASSERT_FALSE(wine.empty()) << "no wine command";
        folder = makeTempDir();
        outside = makeTempDir();
        ASSERT_FALSE(folder.empty());
        ASSERT_FALSE(outside.empty());
        ASSERT_EQ(mkdir((folder + "/data").c_str(), 0755), 0);
    }

    void TearDown() override
    {
        removeTree(folder);
        removeTree(outside);
    }

    // Every file below the show folder with its size and time of change.
    std::string files() const
    {
        return commandOutput("cd '" + folder + "' && find . -printf '%p %s %T@\\n' | sort");
    }

    void writeShow(const std::string& script)
    {
        writeFile(folder + "/data/script.txt", script);
        before = files();
    }

    ProcessResult runWindows(const std::vector<std::string>& env = {},
                             void (*onStart)(int, void*) = nullptr, void* ctx = nullptr)
    {
        return runProcess({wine, windowsPlayer()}, folder, env, 60000, onStart, ctx);
    }

    void expectNothingWritten() const { EXPECT_EQ(files(), before) << "in " << folder; }
};

struct Capture {
    std::string display, file;
    std::string window, client;
    Screenshot shot;
    bool grabbed = false;
};

// Once player.exe runs: waits for its window and its client area, then dumps that again and
// again until a dump shows the show's long scenes or the player has ended. How soon the
// frames come depends on how busy the machine is, so this waits for what it looks for.
void captureFrame(int pid, void* context)
{
    Capture& c = *static_cast<Capture*>(context);
    c.window = playerWindow(c.display);
    if (c.window.empty())
        return;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (processRunning(pid) && std::chrono::steady_clock::now() < giveUp) {
        if (c.client.empty())
            c.client = clientArea(c.display, c.window, "640x480");
        Screenshot shot;
        if (!c.client.empty() && grabWindow(c.display, c.client, c.file, shot)) {
            c.shot = shot;
            c.grabbed = true;
            if (probeShowMismatches(shot).empty())
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TEST_F(Wine, TheShowIsSeenWhereTheScriptPutsItAndEndsWithStatusZero)
{
    writeProbeShowFiles(folder + "/data");
    writeShow("# generated show\r\n"   // CR LF endings, as Windows editors write them
              "Default !fullscreen !sound\r\n"
              "@sync\r\n"
              "0 type 1 object logo.jpg move 40 300 duration 5.0\r\n"
              "0 type 0 object square.3ds translate 0 0 -5 duration 5.0\r\n"
              "5.5 end\r\n"
              "@end\r\n");
    Capture capture;
    capture.display = display;
    capture.file = outside + "/shot.xwd";
    auto started = std::chrono::steady_clock::now();
    ProcessResult r = runWindows({}, captureFrame, &capture);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started)
                    .count();

    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_GE(took, 5500);   // not before the script's end
    ASSERT_FALSE(capture.window.empty()) << "no window captioned Orvalin";
    ASSERT_FALSE(capture.client.empty()) << "no 640x480 client area in the window";
    ASSERT_TRUE(capture.grabbed) << "no window dump";
    EXPECT_EQ(probeShowMismatches(capture.shot), "");
    expectNothingWritten();
}

// The samples of a raw output file, signed 16-bit little-endian.
std::vector<int16_t> samplesOf(const std::string& bytes)
{
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); i++)
        out[i] = static_cast<int16_t>(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return out;
}

// The same music file through both players. mp3 comes out bit for bit; the Vorbis and module
// decoders compute in floating point, and their Linux packages are built with other compiler
// options than the cross-built libraries, so a sample may differ by the last bit or two there
// (measured: at most 1 for ogg, 2 for xm and it).
TEST_F(Wine, TheMusicComesOutAsFromTheLinuxPlayer)
{
    const struct {
        const char* file;
        std::string bytes;
        int tolerance;
    } cases[] = {
        {"tune.mp3", makeMp3Tone(440, 44100, 0.5, 2), 0},
        {"tune.ogg", makeOggTone(440, 44100, 0.5, 2), 1},
        {"tune.xm", makeXmTone(440, 0.5), 2},
        {"tune.it", makeItTone(440, 0.5), 2},
    };
    writeShow("Default !fullscreen\n@sync\n1.0 end\n@end\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(folder + "/data/" + c.file, c.bytes);
        before = files();
        // Both outputs outside the show folder; a buffer every 10 ms, some five times real time.
        ProcessResult w = runWindows({"SDL_AUDIODRIVER=disk",
                                      "SDL_DISKAUDIOFILE=Z:" + outside + "/windows.raw",
                                      "SDL_DISKAUDIODELAY=10"});
        ProcessResult l = runProcess({playerPath()}, folder,
                                     {"DISPLAY=" + display, "SDL_AUDIODRIVER=disk",
                                      "SDL_DISKAUDIOFILE=" + outside + "/linux.raw",
                                      "SDL_DISKAUDIODELAY=10"},
                                     60000);
        EXPECT_EQ(w.status, 0) << w.err;
        EXPECT_EQ(l.status, 0) << l.err;
        expectNothingWritten();
        std::vector<int16_t> windows = samplesOf(readFile(outside + "/windows.raw"));
        std::vector<int16_t> onLinux = samplesOf(readFile(outside + "/linux.raw"));
        std::remove((folder + "/data/" + c.file).c_str());
        // Half a second of stereo at 44.1 kHz, then silence to the show's end: both hold the
        // whole tone, and stop at different points of the silence after it.
        constexpr size_t kToneSamples = 44100;
        ASSERT_GT(windows.size(), 2 * kToneSamples);
        ASSERT_GT(onLinux.size(), 2 * kToneSamples);
        size_t common = std::min(windows.size(), onLinux.size());
        size_t differing = 0, sounding = 0;
        int worst = 0;
        for (size_t i = 0; i < common; i++) {
            int d = std::abs(windows[i] - onLinux[i]);
            differing += d != 0;
            worst = std::max(worst, d);
            sounding += std::abs(windows[i]) > 1000;
        }
        EXPECT_LE(worst, c.tolerance) << differing << " of " << common << " samples differ";
        EXPECT_GT(sounding, kToneSamples / 2) << "no tone in the output";
    }
}

struct EscapeSession {
    std::string display, window;
};

// Presses Escape once a second until the player has ended: a key sent before wine's window
// takes input is lost, and how soon it does depends on how busy the machine is.
void pressEscape(int pid, void* context)
{
    EscapeSession& s = *static_cast<EscapeSession*>(context);
    s.window = playerWindow(s.display);
    if (s.window.empty())
        return;
    for (int tries = 0; tries < 30 && processRunning(pid); tries++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        // Real key events (XTEST) where the pointer is: wine hands them to the window in front.
        commandOutput("DISPLAY=" + s.display + " xdotool mousemove --window " + s.window +
                      " 100 100 key Escape 2>/dev/null");
    }
}

TEST_F(Wine, EscapeQuitsWithStatusZero)
{
    writeShow("Default !fullscreen !sound\n@sync\n@end\n");   // only a way out ends it
    EscapeSession session{display, ""};
    ProcessResult r = runWindows({}, pressEscape, &session);
    ASSERT_FALSE(session.window.empty()) << "no window captioned Orvalin";
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    expectNothingWritten();
}

TEST_F(Wine, VideoModeThatCannotBeSetGivesStatusOneAndTheMessage)
{
    writeShow("Default !sound\n@sync\n@end\n");
    // SDL's dummy video driver sets no OpenGL mode.
    ProcessResult r = runWindows({"SDL_VIDEODRIVER=dummy"});
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("Orvalin: cannot set the 640x480 video mode: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    expectNothingWritten();
}

}  // namespace
