// Music playback: one stream opened at start-up, started once, released at quit.
#pragma once

#include "shell/fmod.h"

class CSound {
public:
    FMOD_SYSTEM* soundSystem;
    FMOD_SOUND* music;
    FMOD_CHANNEL* channel;

    void init(char* path);
    void play();
    void exit();
};

extern CSound sound;
