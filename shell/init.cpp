#include "shell/init.h"

#include "script/script.h"
#include "shell/camera.h"
#include "shell/sound.h"
#include "shell/timer.h"

#include <cstdlib>

CInit einit;
CMain engine;

void CInit::defaults()
{
    videoFlags = SDL_FULLSCREEN | SDL_ASYNCBLIT | SDL_OPENGL | SDL_HWSURFACE;  // 0x80000007
    windowed = false;
    soundOn = true;
    anaglyph = false;
    gui = true;
    width = 640;
    height = 480;
    videoWidth = 640;
    videoHeight = 480;
}

// The order matters: the script's options choose the window and the sound, texture upload
// needs the GL context, and the clock starts only once everything is loaded.
void CInit::init()
{
    defaults();
#if defined(_WIN32)
    script.init("data\\script.txt");
#else
    script.init("data/script.txt");
#endif
    window();
    opengl();
    camera.init();
    dir();
    timer.init();
}

void CMain::quit()
{
    sound.exit();
    SDL_Quit();
    std::exit(0);
}
