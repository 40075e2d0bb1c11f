// The player as a process in a folder of its own: the ways out and their exit statuses.
#include "support/musicwriter.h"
#include "support/process.h"
#include "support/xserver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The player's window, waited for. A fullscreen SDL window waits until it has the pointer
// grab, so fullscreen players and test windows on one display open one after another: the
// wait is generous. A search fails now and then when another client's window goes away under
// it, so it is repeated. A player whose window never shows is killed, so that it cannot keep
// the grab from the others once it gets it; the window is then empty.
std::string playerWindow(int pid)
{
    std::string command = "xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                          " --name Orvalin 2>/dev/null";
    for (int waited = 0; waited < 50000 && processRunning(pid); waited += 50) {
        std::string out = commandOutput(command);
        out = out.substr(0, out.find('\n'));
        if (!out.empty())
            return out;
        usleep(50000);
    }
    kill(pid, SIGKILL);
    return std::string();
}

// xdotool's own status is no guide: a key sent to a window that closes on it reports an error.
void xdotool(const std::string& args)
{
    if (std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) < 0)
        ADD_FAILURE() << "cannot run xdotool";
}

// The samples of a disk audio output (signed 16-bit little-endian) louder than a quarter of
// full scale: the music rather than the silence that the device plays before and around it.
int loudSamples(const std::string& path)
{
    std::string raw = readFile(path);
    int loud = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        int v = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | static_cast<uint8_t>(raw[i + 1]) << 8);
        loud += std::abs(v) > 8000;
    }
    return loud;
}

class QuitTest : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X display";
        root = makeTempDir();
        ASSERT_FALSE(root.empty());
        mkdir((root + "/data").c_str(), 0755);
        // A window rather than the full screen, so that players on one display do not wait
        // for each other's pointer grab; the timeline is empty, so only a way out ends it.
        writeFile(root + "/data/script.txt", "Default !fullscreen\n@sync\n@end\n");
    }
    void TearDown() override { removeTree(root); }

    ProcessResult run(const std::vector<std::string>& env, void (*onStart)(int, void*) = nullptr,
                      void* ctx = nullptr)
    {
        return runProcess({playerPath()}, root, env, 60000, onStart, ctx);
    }

    // The player on this process's display through SDL's X11 driver, whatever the caller's
    // environment says about drivers; settings are added after.
    static std::vector<std::string> onTheDisplay(std::vector<std::string> settings = {})
    {
        settings.insert(settings.begin(), "SDL_VIDEODRIVER=x11");
        return playerEnvironment(std::getenv("DISPLAY"), settings);
    }
};

struct Session {
    std::string window;        // the player's window id, once found
    std::string musicOutput;   // the disk audio file to hear the music in before the key, if any
    bool musicPlayed = false;
    bool aliveAfterOthers = false;
};

TEST_F(QuitTest, EscapeQuitsWithStatusZeroWhileTheMusicPlays)
{
    writeFile(root + "/data/tone.ogg", makeOggTone(1000, 44100, 2.0, 2));
    Session s;
    s.musicOutput = root + "/music.raw";
    ProcessResult r = run(onTheDisplay({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + s.musicOutput,
                                        "SDL_DISKAUDIODELAY=10"}),
                          [](int pid, void* ctx) {
                              Session& s = *static_cast<Session*>(ctx);
                              s.window = playerWindow(pid);
                              // The file fills with silence first; the key goes once the
                              // music is in it.
                              for (int i = 0; i < 500 && !s.window.empty() && !s.musicPlayed; i++) {
                                  s.musicPlayed = loudSamples(s.musicOutput) > 100;
                                  usleep(20000);
                              }
                              if (!s.window.empty())
                                  xdotool("key --window " + s.window + " Escape");
                          },
                          &s);
    EXPECT_FALSE(s.window.empty());
    EXPECT_TRUE(s.musicPlayed);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(QuitTest, SigtermQuitsWithStatusZero)
{
    Session s;
    ProcessResult r = run(onTheDisplay(), [](int pid, void* ctx) {
        Session& s = *static_cast<Session*>(ctx);
        s.window = playerWindow(pid);
        if (!s.window.empty())
            kill(pid, SIGTERM);  // SDL hands it on as SDL_QUIT
    }, &s);
    EXPECT_FALSE(s.window.empty());
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(QuitTest, OtherEventsDoNotQuitAndAnEscapeQueuedBehindThemStillDoes)
{
    Session s;
    ProcessResult r = run(onTheDisplay(), [](int pid, void* ctx) {
        Session& s = *static_cast<Session*>(ctx);
        s.window = playerWindow(pid);
        if (s.window.empty())
            return;
        xdotool("key --window " + s.window + " a Return space");
        xdotool("mousemove --window " + s.window + " 20 20");
        usleep(300000);
        s.aliveAfterOthers = processRunning(pid);
        xdotool("key --delay 0 --window " + s.window + " a b c d e f Escape");
    }, &s);
    EXPECT_FALSE(s.window.empty());
    EXPECT_TRUE(s.aliveAfterOthers);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
}

// One line on stderr from the player that says what failed, and why.
void expectOneLineMessage(const ProcessResult& r, const std::string& start)
{
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
    EXPECT_GT(r.err.size(), start.size() + 1) << "no reason after the colon";
}

// Video that cannot start and a mode that cannot be set both end start-up with status 1 and
// one line. Each case names the display and the driver it relies on.
TEST_F(QuitTest, VideoFailuresGiveStatusOneAndOneLine)
{
    OwnXvfb small("320x240x24");  // smaller than the default fullscreen mode
    ASSERT_FALSE(small.display().empty());
    const std::string display = std::getenv("DISPLAY");
    const char* windowed = "Default !fullscreen\n@sync\n@end\n";
    const char* fullscreen = "@sync\n@end\n";
    struct Case {
        const char* what;
        std::vector<std::string> env;
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"a video driver that does not exist",
         playerEnvironment(display, {"SDL_VIDEODRIVER=nosuchdriver"}), windowed,
         "Orvalin: cannot start SDL video: "},
        {"the X11 driver and no display", playerEnvironment("", {"SDL_VIDEODRIVER=x11"}),
         windowed, "Orvalin: cannot start SDL video: "},
        // SDL then falls back to a text-mode driver, which has no GL.
        {"no display and no driver named", playerEnvironment(""), windowed,
         "Orvalin: cannot set the 640x480 video mode: "},
        {"a fullscreen mode larger than the screen",
         playerEnvironment(small.display(), {"SDL_VIDEODRIVER=x11"}), fullscreen,
         "Orvalin: cannot set the 640x480 video mode: "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        writeFile(root + "/data/script.txt", k.script);
        ProcessResult r = run(k.env);
        EXPECT_FALSE(r.timedOut);
        expectOneLineMessage(r, k.message);
    }
}

}  // namespace
