// The player as a process in a folder of its own, on an X server of its own: a generated show
// runs, is seen on the screen while its long scene plays, and ends by itself at the script's
// "end".
#include "support/process.h"
#include "support/screenshot.h"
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
                if (probeShowMismatches(shot).empty())
                    return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST(EndToEnd, TheShowIsSeenWhereTheScriptPutsItAndEndsWithStatusZero)
{
    OwnXvfb display;   // of its own, so that no window of another test covers the player's
    ASSERT_FALSE(display.display().empty()) << "cannot start Xvfb";
    std::string folder = makeTempDir();
    ASSERT_FALSE(folder.empty());
    std::string data = folder + "/data";
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    writeProbeShowFiles(data);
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
    EXPECT_EQ(probeShowMismatches(shot), "");
    removeTree(folder);
}

}  // namespace
