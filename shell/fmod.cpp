#include "shell/fmod.h"

#include <SDL/SDL.h>
#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_stream_callbacks_file.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

namespace {

enum StreamKind { kStreamNone, kStreamVorbis, kStreamMpeg, kStreamModule };

constexpr int kModuleRate = 44100;        // modules have no rate of their own; rendered at this
constexpr int kModuleChannels = 2;
constexpr Uint16 kOutputFrames = 2048;    // frames per callback: 46 ms at 44.1 kHz
constexpr int kPartBytes = 4096;          // one read of decoded Vorbis

}  // namespace

struct FMOD_CHANNEL {
    FMOD_SOUND* sound;          // the stream on SDL's device; null when nothing plays
};

struct FMOD_SOUND {
    FMOD_SYSTEM* system;        // the system that made it
    FMOD_SOUND* next;           // the system's next live sound
    StreamKind kind;
    int rate;                   // frames per second of the decoded stream
    int channels;               // 1 or 2, interleaved signed 16-bit
    bool ended;                 // the decoder has nothing more; written by the audio thread only
    OggVorbis_File vorbis;      // kStreamVorbis
    // The parts of a chained Ogg file may each have their own rate; every part is resampled
    // to rate by straight-line interpolation between the two source frames that the output
    // frame lies between (a part at rate itself passes through unchanged). Audio thread only.
    int16_t part[kPartBytes / 2];  // the last read, at its part's own rate
    int partFrames;             // frames in part
    int partNext;               // the next frame of part to take
    int partRate;               // the rate of the part that the last frame taken came from
    int16_t before[2], after[2];  // the source frames around the next output frame
    long phase;                 // its place from before toward after, in 1/rate of a frame
    mpg123_handle* mpeg;        // kStreamMpeg
    openmpt_module* module;     // kStreamModule
};

struct FMOD_SYSTEM {
    bool audio;                 // holds SDL's audio subsystem (between Init and Close)
    FMOD_SOUND* sounds;         // live sounds made by this system
    FMOD_CHANNEL channel;       // the one channel
};

namespace {

// SDL 1.2 has one audio device for the whole process, so these are process-wide.
FMOD_SYSTEM* deviceOwner;       // the system whose channel has the device open
int audioUsers;                 // initialised systems
bool audioStartedHere;          // the layer, not the program, started SDL's audio subsystem
int openDecoders;               // decoder handles made and not yet freed
int openSystems;                // system handles made and not yet released

StreamKind streamKind(const char* name)
{
    unsigned char head[17] = {};
    FILE* f = std::fopen(name, "rb");
    if (!f)
        return kStreamNone;
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n >= 4 && std::memcmp(head, "OggS", 4) == 0)
        return kStreamVorbis;
    if (n >= 4 && std::memcmp(head, "IMPM", 4) == 0)
        return kStreamModule;
    if (n >= 17 && std::memcmp(head, "Extended Module: ", 17) == 0)
        return kStreamModule;
    if (n >= 3 && std::memcmp(head, "ID3", 3) == 0)
        return kStreamMpeg;
    if (n >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)  // MPEG audio frame sync
        return kStreamMpeg;
    // No signature at the start: an mp3 may begin with junk, and a module of another kind may
    // carry a module's name, so trust the ending. Anything else is not music.
    size_t len = std::strlen(name);
    if (len >= 4 && strcasecmp(name + len - 4, ".mp3") == 0)
        return kStreamMpeg;
    if (len >= 3 && (strcasecmp(name + len - 3, ".xm") == 0 || strcasecmp(name + len - 3, ".it") == 0))
        return kStreamModule;
    return kStreamNone;
}

bool openVorbis(FMOD_SOUND* s, const char* name)
{
    if (ov_fopen(name, &s->vorbis) != 0)  // closes the file itself on failure
        return false;
    openDecoders++;
    // Of a chained file whose first part is short, libvorbisfile leaves the read position at a
    // later part once it has scanned the links; back to the first sample.
    ov_pcm_seek(&s->vorbis, 0);
    vorbis_info* info = ov_info(&s->vorbis, -1);
    if (!info || info->rate <= 0 || (info->channels != 1 && info->channels != 2)) {
        ov_clear(&s->vorbis);
        openDecoders--;
        return false;
    }
    s->rate = static_cast<int>(info->rate);
    s->channels = info->channels;
    s->phase = 2L * s->rate;  // the first two frames are taken before the first output frame
    return true;
}

bool openMpeg(FMOD_SOUND* s, const char* name)
{
    static bool libraryReady = false;  // older libmpg123 needs this once
    if (!libraryReady) {
        mpg123_init();
        libraryReady = true;
    }
    s->mpeg = mpg123_new(nullptr, nullptr);
    if (!s->mpeg)
        return false;
    openDecoders++;
    mpg123_param(s->mpeg, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Signed 16-bit at whatever rate and channel count the file has: no resampling.
    mpg123_format_none(s->mpeg);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; i++)
        mpg123_format(s->mpeg, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(s->mpeg, name) != MPG123_OK ||
        mpg123_getformat(s->mpeg, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
        mpg123_delete(s->mpeg);
        openDecoders--;
        s->mpeg = nullptr;
        return false;
    }
    // Keep that format for the whole file: the device is opened for it, and libmpg123
    // resamples a later part of another rate to it.
    mpg123_format_none(s->mpeg);
    mpg123_format(s->mpeg, rate, channels, MPG123_ENC_SIGNED_16);
    s->rate = static_cast<int>(rate);
    s->channels = channels;
    return true;
}

bool openModule(FMOD_SOUND* s, const char* name)
{
    FILE* f = std::fopen(name, "rb");
    if (!f)
        return false;
    // The song plays once; at its end the reads give nothing more.
    const openmpt_module_initial_ctl ctls[] = {{"play.at_end", "stop"}, {nullptr, nullptr}};
    s->module = openmpt_module_create2(openmpt_stream_get_file_callbacks(), f,
                                       openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
                                       nullptr, nullptr, nullptr, ctls);
    std::fclose(f);  // the module holds all it needs once loaded
    if (!s->module)
        return false;
    openDecoders++;
    s->rate = kModuleRate;
    s->channels = kModuleChannels;
    return true;
}

void closeStream(FMOD_SOUND* s)
{
    switch (s->kind) {
    case kStreamVorbis:
        ov_clear(&s->vorbis);
        break;
    case kStreamMpeg:
        mpg123_delete(s->mpeg);
        break;
    case kStreamModule:
        openmpt_module_destroy(s->module);
        break;
    case kStreamNone:
        return;
    }
    openDecoders--;
}

// The file's next frame at its part's own rate into frame, and that rate into partRate; false
// at the end, on an error that ends the stream, or at a part of another channel count, which
// the device cannot take.
bool nextVorbisFrame(FMOD_SOUND* s, int16_t* frame)
{
    while (s->partNext == s->partFrames) {
        int link = 0;
        long got = ov_read(&s->vorbis, reinterpret_cast<char*>(s->part), kPartBytes,
                           SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &link);
        if (got == OV_HOLE)  // a gap in the data: decoding goes on after it
            continue;
        if (got <= 0)
            return false;
        vorbis_info* info = ov_info(&s->vorbis, link);
        if (!info || info->channels != s->channels || info->rate <= 0)
            return false;
        s->partRate = static_cast<int>(info->rate);
        s->partFrames = static_cast<int>(got / (2 * s->channels));
        s->partNext = 0;
    }
    std::memcpy(frame, s->part + s->partNext * s->channels, 2 * static_cast<size_t>(s->channels));
    s->partNext++;
    return true;
}

// Fills bytes of dst with the Vorbis stream at the device's rate; returns the bytes written,
// fewer at the end.
int decodeVorbis(FMOD_SOUND* s, Uint8* dst, int bytes)
{
    int16_t* out = reinterpret_cast<int16_t*>(dst);
    int channels = s->channels;
    int frames = bytes / (2 * channels);
    int done = 0;
    for (; done < frames; done++) {
        for (; s->phase >= s->rate; s->phase -= s->rate) {
            std::memcpy(s->before, s->after, sizeof s->before);
            if (!nextVorbisFrame(s, s->after))
                return done * 2 * channels;
        }
        for (int c = 0; c < channels; c++) {
            long d = static_cast<long>(s->after[c]) - s->before[c];
            out[done * channels + c] = static_cast<int16_t>(s->before[c] + d * s->phase / s->rate);
        }
        s->phase += s->partRate;  // the source moves on by partRate / rate of a frame
    }
    return done * 2 * channels;
}

// Decodes up to bytes of interleaved signed 16-bit frames into dst; 0 at the stream's end or on
// an error that ends it. Runs on SDL's audio thread.
int decodeStream(FMOD_SOUND* s, Uint8* dst, int bytes)
{
    switch (s->kind) {
    case kStreamVorbis:
        return decodeVorbis(s, dst, bytes);
    case kStreamMpeg:
        for (;;) {
            size_t got = 0;
            int result = mpg123_read(s->mpeg, dst, static_cast<size_t>(bytes), &got);
            if (got > 0)
                return static_cast<int>(got);
            if (result != MPG123_NEW_FORMAT)
                return 0;
        }
    case kStreamModule: {
        size_t frames = static_cast<size_t>(bytes) / (2 * kModuleChannels);
        size_t got = openmpt_module_read_interleaved_stereo(s->module, kModuleRate, frames,
                                                            reinterpret_cast<int16_t*>(dst));
        return static_cast<int>(got * 2 * kModuleChannels);
    }
    case kStreamNone:
        break;
    }
    return 0;
}

// SDL's audio callback: the stream as far as it goes, then silence. Nothing here logs.
void fillAudio(void* userdata, Uint8* stream, int len)
{
    FMOD_SOUND* s = static_cast<FMOD_SOUND*>(userdata);
    int done = 0;
    while (!s->ended && done < len) {
        int got = decodeStream(s, stream + done, len - done);
        if (got <= 0)
            s->ended = true;
        done += got > 0 ? got : 0;
    }
    std::memset(stream + done, 0, static_cast<size_t>(len - done));
}

// Closes SDL's device, which waits for the callback to return; no decoder is in use after it.
void stopOutput()
{
    if (!deviceOwner)
        return;
    SDL_CloseAudio();
    deviceOwner->channel.sound = nullptr;
    deviceOwner = nullptr;
}

}  // namespace

FMOD_RESULT FMOD_System_Create(FMOD_SYSTEM** system)
{
    if (!system)
        return FMOD_ERR_INVALID_PARAM;
    *system = new (std::nothrow) FMOD_SYSTEM();
    if (!*system)
        return FMOD_ERR_MEMORY;
    openSystems++;
    return FMOD_OK;
}

// The window starts only SDL's video; audio is started here and stopped again by Close.
FMOD_RESULT FMOD_System_Init(FMOD_SYSTEM* system, int, FMOD_INITFLAGS, void*)
{
    if (!system)
        return FMOD_ERR_INVALID_PARAM;
    if (system->audio)
        return FMOD_OK;
    if (audioUsers == 0) {
        audioStartedHere = !SDL_WasInit(SDL_INIT_AUDIO);
        if (audioStartedHere && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
            return FMOD_ERR_OUTPUT_INIT;
    }
    audioUsers++;
    system->audio = true;
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_CreateSound(FMOD_SYSTEM* system, const char* name, FMOD_MODE,
                                    FMOD_CREATESOUNDEXINFO*, FMOD_SOUND** sound)
{
    if (!sound)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!system || !name)
        return FMOD_ERR_INVALID_PARAM;
    FMOD_SOUND* s = new (std::nothrow) FMOD_SOUND();
    if (!s)
        return FMOD_ERR_MEMORY;
    s->kind = streamKind(name);
    bool opened = false;
    switch (s->kind) {
    case kStreamVorbis:
        opened = openVorbis(s, name);
        break;
    case kStreamMpeg:
        opened = openMpeg(s, name);
        break;
    case kStreamModule:
        opened = openModule(s, name);
        break;
    case kStreamNone:
        break;
    }
    if (!opened) {
        delete s;
        return FMOD_ERR_FORMAT;
    }
    s->system = system;
    s->next = system->sounds;
    system->sounds = s;
    *sound = s;
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_PlaySound(FMOD_SYSTEM* system, FMOD_CHANNELINDEX, FMOD_SOUND* sound,
                                  FMOD_BOOL paused, FMOD_CHANNEL** channel)
{
    if (channel)
        *channel = nullptr;
    if (!system || !sound)
        return FMOD_ERR_INVALID_PARAM;
    if (!system->audio)
        return FMOD_ERR_UNINITIALIZED;
    stopOutput();
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = sound->rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(sound->channels);
    want.samples = kOutputFrames;
    want.callback = fillAudio;
    want.userdata = sound;
    // No obtained spec: SDL opens the device for exactly this format or fails.
    if (SDL_OpenAudio(&want, nullptr) < 0)
        return FMOD_ERR_OUTPUT_INIT;
    deviceOwner = system;
    system->channel.sound = sound;
    SDL_PauseAudio(paused ? 1 : 0);
    if (channel)
        *channel = &system->channel;
    return FMOD_OK;
}

FMOD_RESULT FMOD_Sound_Release(FMOD_SOUND* sound)
{
    if (!sound)
        return FMOD_ERR_INVALID_PARAM;
    if (deviceOwner && deviceOwner->channel.sound == sound)
        stopOutput();
    for (FMOD_SOUND** link = &sound->system->sounds; *link; link = &(*link)->next) {
        if (*link == sound) {
            *link = sound->next;
            break;
        }
    }
    closeStream(sound);
    delete sound;
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Close(FMOD_SYSTEM* system)
{
    if (!system)
        return FMOD_ERR_INVALID_PARAM;
    if (deviceOwner == system)
        stopOutput();
    if (system->audio) {
        system->audio = false;
        if (--audioUsers == 0 && audioStartedHere)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Release(FMOD_SYSTEM* system)
{
    if (!system)
        return FMOD_ERR_INVALID_PARAM;
    FMOD_System_Close(system);
    while (system->sounds)
        FMOD_Sound_Release(system->sounds);
    delete system;
    openSystems--;
    return FMOD_OK;
}

int FMOD_Layer_OpenDecoders()
{
    return openDecoders;
}

int FMOD_Layer_OpenSystems()
{
    return openSystems;
}
