// The player's own sound layer: the seven C calls the music player makes, with their handle
// types and constants. A sound is a stream decoded as it plays: mp3 by libmpg123, ogg by
// libvorbisfile, xm and it by libopenmpt. It sounds through SDL audio, opened at the stream's
// own rate and channel count (those of its first part, to which any later part of another
// rate is resampled), once from its start to its end and then silence; it never loops.
// A file that cannot be decoded leaves the sound handle null and returns FMOD_ERR_FORMAT.
#pragma once

extern "C" {

typedef struct FMOD_SYSTEM FMOD_SYSTEM;
typedef struct FMOD_SOUND FMOD_SOUND;
typedef struct FMOD_CHANNEL FMOD_CHANNEL;
typedef struct FMOD_CREATESOUNDEXINFO FMOD_CREATESOUNDEXINFO;

typedef int FMOD_RESULT;
typedef unsigned int FMOD_INITFLAGS;
typedef unsigned int FMOD_MODE;
typedef int FMOD_CHANNELINDEX;
typedef int FMOD_BOOL;

enum {
    FMOD_OK = 0,
    FMOD_ERR_FILE_BAD = 13,        // the file cannot be opened
    FMOD_ERR_FORMAT = 19,          // the file is no stream that a decoder reads
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_MEMORY = 43,
    FMOD_ERR_OUTPUT_INIT = 60,     // SDL audio could not start or open the device
    FMOD_ERR_UNINITIALIZED = 74,   // the system was not initialised
};

constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0x0;
constexpr FMOD_MODE FMOD_SOFTWARE = 0x40;
constexpr FMOD_MODE FMOD_CREATESTREAM = 0x80;
constexpr FMOD_CHANNELINDEX FMOD_CHANNEL_FREE = -1;

// A new system handle; no output yet.
FMOD_RESULT FMOD_System_Create(FMOD_SYSTEM** system);
// Starts SDL's audio subsystem for this system; the device opens only when a sound plays.
FMOD_RESULT FMOD_System_Init(FMOD_SYSTEM* system, int maxchannels, FMOD_INITFLAGS flags,
                             void* extradriverdata);
// Opens name as a stream (every sound streams, whatever the mode). The decoder is chosen by
// the file's signature, else by its ending.
FMOD_RESULT FMOD_System_CreateSound(FMOD_SYSTEM* system, const char* name, FMOD_MODE mode,
                                    FMOD_CREATESOUNDEXINFO* exinfo, FMOD_SOUND** sound);
// Opens SDL's one audio device at the sound's rate and starts it; whatever played before stops.
FMOD_RESULT FMOD_System_PlaySound(FMOD_SYSTEM* system, FMOD_CHANNELINDEX channelid,
                                  FMOD_SOUND* sound, FMOD_BOOL paused, FMOD_CHANNEL** channel);
// Stops the output if it plays this sound, closes the decoder and frees the sound.
FMOD_RESULT FMOD_Sound_Release(FMOD_SOUND* sound);
// Stops the output and lets go of SDL's audio subsystem; the handle stays valid.
FMOD_RESULT FMOD_System_Close(FMOD_SYSTEM* system);
// Closes the system if needed, frees every sound it still holds, then the system itself.
FMOD_RESULT FMOD_System_Release(FMOD_SYSTEM* system);

// The layer's own counts, for checks that a release frees what was made: the decoders (one
// for each sound) and the systems that are open now, across every system.
int FMOD_Layer_OpenDecoders();
int FMOD_Layer_OpenSystems();

}
