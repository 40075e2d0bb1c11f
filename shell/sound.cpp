#include "shell/sound.h"

#include "shell/init.h"

CSound sound;

// Every call starts from scratch: a later music file gets a new system and stream, so the
// file that sorts last is the one that plays. The earlier handles are released first.
void CSound::init(char* path)
{
    if (!einit.soundOn)
        return;
    exit();
    FMOD_System_Create(&soundSystem);
    FMOD_System_Init(soundSystem, 1, FMOD_INIT_NORMAL, nullptr);
    FMOD_System_CreateSound(soundSystem, path, FMOD_SOFTWARE | FMOD_CREATESTREAM, nullptr, &music);
}

void CSound::play()
{
    if (!einit.soundOn || !music)
        return;
    FMOD_System_PlaySound(soundSystem, FMOD_CHANNEL_FREE, music, 0, &channel);
}

// The handles are cleared once released, so that nothing can release them a second time.
void CSound::exit()
{
    if (!einit.soundOn)
        return;
    if (music)
        FMOD_Sound_Release(music);
    if (soundSystem) {
        FMOD_System_Close(soundSystem);
        FMOD_System_Release(soundSystem);
    }
    soundSystem = nullptr;
    music = nullptr;
    channel = nullptr;
}
