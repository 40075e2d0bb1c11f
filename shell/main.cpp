// The player: start-up, the music, then the frame loop until a way out ends the process.
// Under Windows the entry is WinMain, defined here so that SDL's SDLmain, which would send
// stdout and stderr to files, stays out; it ignores its arguments and runs the same body.
#include "script/effect.h"
#include "shell/init.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/timer.h"

#if defined(_WIN32)
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
#else
int main(int, char**)
#endif
{
    einit.init();
    sound.play();
    for (;;) {
        effect.DrawGLScene();
        timer.getTime();
        input.all();
    }
}
