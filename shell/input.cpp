#include "shell/input.h"

#include "shell/init.h"

CInput input;

void CInput::all()
{
    keyboard();
}

// One event a pass: the queue is not drained. With nothing pending the record keeps the
// previous event, which cannot have been a quitting one.
void CInput::keyboard()
{
    SDL_PollEvent(&event);
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
        engine.quit();
    else if (event.type == SDL_QUIT)
        engine.quit();
}

void CInput::pollEvents()
{
    SDL_PollEvent(&event);
}

void CInput::mouse()
{
}
