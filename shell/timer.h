// The show clock: milliseconds since the end of start-up, stored once per main-loop pass.
#pragma once

#include <cstdint>
#include <string>

class CTimer {
public:
    uint32_t start = 0;    // SDL ticks at init
    std::string label;     // unused
    int32_t elapsed = 0;   // ms from start to the last getTime; 0 in the first frame

    void init();
    void getTime();        // SDL_Delay(1), then elapsed = ticks - start
};

extern CTimer timer;
