// Placeholder until the decoders are wired in: every sound fails to open.
#include "shell/fmod.h"

struct FMOD_SYSTEM {
    int channels;
};

FMOD_RESULT FMOD_System_Create(FMOD_SYSTEM** system)
{
    *system = new FMOD_SYSTEM{0};
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Init(FMOD_SYSTEM* system, int maxchannels, FMOD_INITFLAGS, void*)
{
    system->channels = maxchannels;
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_CreateSound(FMOD_SYSTEM*, const char*, FMOD_MODE, FMOD_CREATESOUNDEXINFO*,
                                    FMOD_SOUND** sound)
{
    *sound = nullptr;
    return FMOD_ERR_FILE_BAD;
}

FMOD_RESULT FMOD_System_PlaySound(FMOD_SYSTEM*, FMOD_CHANNELINDEX, FMOD_SOUND*, FMOD_BOOL,
                                  FMOD_CHANNEL**)
{
    return FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT FMOD_Sound_Release(FMOD_SOUND*)
{
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Close(FMOD_SYSTEM*)
{
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Release(FMOD_SYSTEM* system)
{
    delete system;
    return FMOD_OK;
}
