// The show clock: each pass's pause before the clock is read, and time 0 at the end of start-up,
// however long the data folder takes to load. In-process, under X.
#include "shell/init.h"
#include "shell/timer.h"
#include "support/jpegwriter.h"
#include "support/process.h"
#include "support/scenefixture.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Spins to the start of a new SDL millisecond, so that the next read of the ticks gives the
// same value unless a millisecond passes in between.
uint32_t atATickEdge()
{
    uint32_t t = SDL_GetTicks();
    uint32_t now;
    while ((now = SDL_GetTicks()) == t) {
    }
    return now;
}

// Without the pause, or with the ticks read before it, a clock started at a tick edge reads 0
// after getTime; with it, at least 1. Every one of several tries must see the pause.
TEST(Clock, EachPassPausesOneMillisecondBeforeItReadsTheTicks)
{
    ASSERT_EQ(SDL_Init(0), 0);  // starts SDL's tick count
    for (int i = 0; i < 20; i++) {
        SCOPED_TRACE(i);
        timer.start = atATickEdge();
        timer.getTime();
        uint32_t after = SDL_GetTicks();
        EXPECT_GE(timer.elapsed, 1);
        EXPECT_LE(static_cast<uint32_t>(timer.elapsed), after - timer.start);
    }
    SDL_Quit();
}

// An image of noise: it compresses badly and decodes and mipmaps slowly.
std::vector<uint8_t> noise(int width, int height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    uint32_t x = 12345;
    for (uint8_t& v : rgb) {
        x = x * 1103515245u + 12345u;
        v = static_cast<uint8_t>(x >> 24);
    }
    return rgb;
}

long msSince(std::chrono::steady_clock::time_point t)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - t)
                                 .count());
}

// The whole start-up on a data folder that takes long to load. The first frame is drawn at 0,
// and the clock read right after start-up, as the first pass of the loop reads it, counts from
// the end of start-up, not from before the loading.
TEST(StartUp, TheClockStartsOnlyOnceTheDataFolderIsLoaded)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
    std::string dir = enterShowFolder();
    ASSERT_FALSE(dir.empty());
    writeFile("data/script.txt", "Default !fullscreen !sound\n@sync\n@end\n");
    const std::string big = encodeJpeg(1024, 1024, noise(1024, 1024));
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"})
        writeFile(std::string("data/") + name, big);

    timer.elapsed = 0;
    einit.init();
    EXPECT_EQ(timer.elapsed, 0) << "the first frame's clock";
    ASSERT_NE(einit.screen, nullptr);
    timer.getTime();
    const int32_t afterStartUp = timer.elapsed;

    // How long the loading itself takes, done again on the same folder.
    auto loading = std::chrono::steady_clock::now();
    einit.dir();
    const long loadMs = msSince(loading);
    ASSERT_GE(loadMs, 50) << "the folder loads too fast to tell";
    EXPECT_GE(afterStartUp, 1);
    EXPECT_LT(afterStartUp, loadMs / 2) << "loading took " << loadMs << " ms";

    clearRegistries();
    SDL_Quit();
    leaveShowFolder(dir);
}

}  // namespace
