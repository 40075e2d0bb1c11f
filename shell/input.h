// Per-frame event check: one pending event a pass; Escape or the window's close event quits.
#pragma once

#include <SDL/SDL.h>

class CInput {
public:
    SDL_Event event;       // kept between passes; SDL_NOEVENT until the first event

    void all();
    void keyboard();
    void pollEvents();
    void mouse();
};

extern CInput input;
