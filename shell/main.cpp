// The player: start-up, the music, then the frame loop until a way out ends the process.
#include "script/effect.h"
#include "shell/init.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/timer.h"

int main(int, char**)
{
    einit.init();
    sound.play();
    for (;;) {
        effect.DrawGLScene();
        timer.getTime();
        input.all();
    }
}
