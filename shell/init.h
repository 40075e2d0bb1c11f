// Start-up settings, the start-up sequence and the way out of the process.
#pragma once

#include <SDL/SDL.h>
#include <cstdint>

class CInit {
public:
    uint32_t videoFlags;   // SDL video flags for SDL_SetVideoMode
    SDL_Surface* screen;   // what SDL_SetVideoMode returned
    bool windowed;         // "!fullscreen"
    bool soundOn;          // cleared by "!sound"
    bool anaglyph;         // "anaglyphic"; recorded only
    bool gui;              // cleared by "!gui"; recorded only
    int32_t width;         // GL screen width in pixels, read by the drawing
    int32_t height;        // GL screen height in pixels
    int32_t videoWidth;    // video mode width in pixels
    int32_t videoHeight;   // video mode height in pixels

    void init();           // the whole start-up, in its fixed order
    void defaults();       // the default settings, step 1 of init
    void window();         // shell/window.cpp
    void opengl();         // shell/window.cpp
    void dir();            // assets/dir.cpp
};

class CMain {
public:
    [[noreturn]] void quit();  // releases the music, shuts SDL down, exits with status 0
};

extern CInit einit;
extern CMain engine;
