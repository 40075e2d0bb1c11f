/*
 * Takes the tick count at init as zero for later readings.
 */
#include "shell/timer.h"

#include <SDL/SDL.h>

CTimer timer;

void CTimer::init()
{
    start = SDL_GetTicks();
}

void CTimer::getTime()
{
    SDL_Delay(1);
    elapsed = static_cast<int32_t>(SDL_GetTicks() - start);  // unsigned difference, wraps
}
