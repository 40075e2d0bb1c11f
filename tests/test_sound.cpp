// Music playback through the sound layer, with SDL's disk audio driver writing the raw output
// (signed 16-bit, interleaved) to a file that the tests read back.
#include "shell/init.h"
#include "shell/sound.h"
#include "support/musicwriter.h"
#include "support/process.h"

#include <SDL/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int openCalls;              // SDL_OpenAudio calls since the test began
SDL_AudioSpec openedSpec;   // what the last call asked for

}  // namespace

// Stands in for SDL's own SDL_OpenAudio in this program, so that a test sees the rate and
// channel count the layer asks for; the device is then opened by SDL as usual.
extern "C" int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained)
{
    using OpenAudio = int (*)(SDL_AudioSpec*, SDL_AudioSpec*);
    static OpenAudio sdlOpenAudio = reinterpret_cast<OpenAudio>(dlsym(RTLD_NEXT, "SDL_OpenAudio"));
    openCalls++;
    openedSpec = *desired;
    return sdlOpenAudio(desired, obtained);
}

// Stands in for SDL_Quit, so that a test sees on stderr what the sound layer still holds at the
// moment SDL shuts down; then SDL shuts down as usual.
extern "C" void SDL_Quit(void)
{
    using Quit = void (*)(void);
    static Quit sdlQuit = reinterpret_cast<Quit>(dlsym(RTLD_NEXT, "SDL_Quit"));
    std::fprintf(stderr, "SDL_Quit with %d decoders and %d systems open\n",
                 FMOD_Layer_OpenDecoders(), FMOD_Layer_OpenSystems());
    sdlQuit();
}

namespace {

constexpr int kLoud = 1000;  // a sample beyond this is part of the tone (which peaks at 16383)

struct Capture {
    std::vector<int16_t> samples;  // interleaved
    int rate = 0;                  // the rate the device was opened at
    int channels = 0;
};

long fileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Frames [first, last] of channel 0 between which the tone sounds; first > last when silent.
void toneSpan(const Capture& c, long& first, long& last)
{
    long frames = static_cast<long>(c.samples.size()) / c.channels;
    first = frames;
    last = -1;
    for (long i = 0; i < frames; i++) {
        if (std::abs(c.samples[static_cast<size_t>(i * c.channels)]) > kLoud) {
            if (first == frames)
                first = i;
            last = i;
        }
    }
}

// Frequency of channel ch between frames from and to, from its rising crossings, in Hz at the
// rate the device was opened at.
double measureFrequency(const Capture& c, int ch, long from, long to)
{
    int crossings = 0;
    long firstCrossing = -1, lastCrossing = -1;
    bool low = false;
    for (long i = from; i < to; i++) {
        int v = c.samples[static_cast<size_t>(i * c.channels + ch)];
        if (v < -kLoud)
            low = true;
        else if (v > kLoud && low) {
            low = false;
            if (firstCrossing < 0)
                firstCrossing = i;
            else
                crossings++;
            lastCrossing = i;
        }
    }
    if (crossings == 0)
        return 0;
    return crossings * static_cast<double>(c.rate) / static_cast<double>(lastCrossing - firstCrossing);
}

class SoundTest : public ::testing::Test {
protected:
    std::string dir;
    std::string output;

    void SetUp() override
    {
        dir = makeTempDir();
        ASSERT_FALSE(dir.empty());
        output = dir + "/output.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        einit.defaults();
        sound.soundSystem = nullptr;
        sound.music = nullptr;
        sound.channel = nullptr;
        openCalls = 0;
        std::memset(&openedSpec, 0, sizeof openedSpec);
    }

    void TearDown() override
    {
        sound.exit();
        removeTree(dir);
    }

    std::string put(const std::string& name, const std::string& bytes)
    {
        std::string path = dir + "/" + name;
        writeFile(path, bytes);
        return path;
    }

    // Plays what sound.init opened and keeps the output until it holds seconds of audio from
    // the music's first loud sample on, then releases everything the way the player does at
    // quit. Until the device is unpaused SDL writes silence, as much as the machine's load lets
    // pass, so the music need not start at the file's start.
    Capture playFor(double seconds)
    {
        Capture c;
        sound.play();
        if (openCalls == 0)
            return c;
        c.rate = openedSpec.freq;
        c.channels = openedSpec.channels;
        long want = static_cast<long>(seconds * c.rate) * c.channels * 2;
        long start = -1;  // byte offset of the first loud frame
        for (int waited = 0; waited < 30000; waited += 2) {
            long size = fileSize(output);
            if (start < 0 && size >= want)
                start = firstLoudByte(readFile(output), c.channels);
            if ((start >= 0 && size >= start + want) || size > 20 * want)
                break;
            SDL_Delay(2);
        }
        sound.exit();
        std::string raw = readFile(output);
        c.samples.resize(raw.size() / 2);
        std::memcpy(c.samples.data(), raw.data(), c.samples.size() * 2);
        return c;
    }

    static long firstLoudByte(const std::string& raw, int channels)
    {
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
            int v = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) |
                                         static_cast<uint8_t>(raw[i + 1]) << 8);
            if (std::abs(v) > kLoud)
                return static_cast<long>(i / 2 / channels * channels * 2);
        }
        return -1;
    }
};

struct ToneCase {
    const char* name;   // the file's name in the test folder
    std::string bytes;
    int rate;           // the rate the device must be opened at
    int channels;
    double frequency;   // Hz
    double seconds;     // the tone's length
};

TEST_F(SoundTest, DecodedToneReachesTheOutputAtTheStreamsRate)
{
    const ToneCase cases[] = {
        {"tone44.ogg", makeOggTone(1000, 44100, 0.5, 1), 44100, 1, 1000, 0.5},
        {"tone48.ogg", makeOggTone(1000, 48000, 0.5, 2), 48000, 2, 1000, 0.5},
        {"tone44.mp3", makeMp3Tone(1000, 44100, 0.5, 2), 44100, 2, 1000, 0.5},
        {"tone48.mp3", makeMp3Tone(1000, 48000, 0.5, 1), 48000, 1, 1000, 0.5},
        {"tone.xm", makeXmTone(1000, 0.5), 44100, 2, 1000, 0.5},
        {"tone.it", makeItTone(1000, 0.5, 48000), 44100, 2, 1000, 0.5},
        {"low.it", makeItTone(440, 0.3, 22050), 44100, 2, 440, 0.3},
    };
    for (const ToneCase& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_FALSE(k.bytes.empty());
        openCalls = 0;
        std::string path = put(k.name, k.bytes);
        sound.init(const_cast<char*>(path.c_str()));
        ASSERT_NE(sound.music, nullptr);
        EXPECT_EQ(FMOD_Layer_OpenDecoders(), 1);
        EXPECT_EQ(FMOD_Layer_OpenSystems(), 1);
        Capture c = playFor(k.seconds + 0.5);
        ASSERT_EQ(openCalls, 1);
        EXPECT_EQ(openedSpec.freq, k.rate);
        EXPECT_EQ(openedSpec.channels, k.channels);
        EXPECT_EQ(openedSpec.format, AUDIO_S16SYS);

        long first, last;
        toneSpan(c, first, last);
        ASSERT_LT(first, last);
        double measured = measureFrequency(c, c.channels - 1, first, last);
        EXPECT_NEAR(measured, k.frequency, k.frequency * 0.005)
            << "at " << c.rate << " Hz, " << c.channels << " channels";
        std::printf("[ measured ] %s: %.2f Hz at %d Hz, %d channels, %.3f s of tone\n", k.name,
                    measured, c.rate, c.channels, (last - first + 1) / double(c.rate));

        // Once, then silence: the tone lasts as long as the file's, and nothing follows it.
        EXPECT_NEAR((last - first + 1) / double(c.rate), k.seconds, 0.03);
        long frames = static_cast<long>(c.samples.size()) / c.channels;
        EXPECT_GE(frames - last, c.rate / 4) << "the output stopped too soon to see silence";
        long tail = last + c.rate / 50;  // lossy codecs ring on for a moment below kLoud
        int nonZero = 0;
        for (long i = tail * c.channels; i < static_cast<long>(c.samples.size()); i++)
            nonZero += c.samples[static_cast<size_t>(i)] != 0;
        EXPECT_EQ(nonZero, 0);

        // Released: the decoder and the system are freed, the device is closed and SDL's
        // audio stopped again.
        EXPECT_EQ(FMOD_Layer_OpenDecoders(), 0);
        EXPECT_EQ(FMOD_Layer_OpenSystems(), 0);
        EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
}

// Each part of a chained Ogg file or of mp3 files joined end to end plays at its own speed:
// the device runs at the first part's rate and the second is resampled to it. The first part
// is short, about a second, which libvorbisfile on its own would skip.
TEST_F(SoundTest, JoinedPartsOfTwoRatesEachPlayAtTheirOwnSpeed)
{
    constexpr double kFirst = 800, kSecond = 1200, kPart = 1.0;  // Hz, Hz, seconds
    const struct {
        const char* name;
        std::string bytes;
        int rate;  // the first part's, the device's
    } cases[] = {
        {"chain44-48.ogg", makeOggTone(kFirst, 44100, kPart, 1, 1) +
                               makeOggTone(kSecond, 48000, kPart, 1, 2), 44100},
        {"chain48-44.ogg", makeOggTone(kFirst, 48000, kPart, 2, 1) +
                               makeOggTone(kSecond, 44100, kPart, 2, 2), 48000},
        {"joined44-48.mp3", makeMp3Tone(kFirst, 44100, kPart, 1) +
                                makeMp3Tone(kSecond, 48000, kPart, 1), 44100},
        {"joined48-44.mp3", makeMp3Tone(kFirst, 48000, kPart, 2) +
                                makeMp3Tone(kSecond, 44100, kPart, 2), 48000},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        openCalls = 0;
        std::string path = put(k.name, k.bytes);
        sound.init(const_cast<char*>(path.c_str()));
        ASSERT_NE(sound.music, nullptr);
        Capture c = playFor(2 * kPart + 0.5);
        ASSERT_EQ(openCalls, 1);
        EXPECT_EQ(c.rate, k.rate);
        long first, last;
        toneSpan(c, first, last);
        ASSERT_LT(first, last);
        // A tenth of a second off each end of a part keeps the join out of the measures.
        long margin = c.rate / 10, part = static_cast<long>(kPart * c.rate);
        double one = measureFrequency(c, 0, first + margin, first + part - margin);
        double two = measureFrequency(c, 0, last - part + margin, last - margin);
        double seconds = (last - first + 1) / double(c.rate);
        EXPECT_NEAR(one, kFirst, kFirst * 0.005);
        EXPECT_NEAR(two, kSecond, kSecond * 0.005);
        EXPECT_NEAR(seconds, 2 * kPart, 0.06);
        std::printf("[ measured ] %s at %d Hz: %.2f Hz then %.2f Hz, %.3f s of tone\n", k.name,
                    c.rate, one, two, seconds);
    }
}

// The decoder follows what the file holds, so a file under another music ending plays too.
TEST_F(SoundTest, DecoderFollowsTheContentOverTheEnding)
{
    const ToneCase cases[] = {
        {"vorbis.mp3", makeOggTone(1000, 48000, 0.3, 1), 48000, 1, 1000, 0.3},
        {"mpeg.ogg", makeMp3Tone(1000, 48000, 0.3, 1), 48000, 1, 1000, 0.3},
        {"impulse.xm", makeItTone(1000, 0.3), 44100, 2, 1000, 0.3},
    };
    for (const ToneCase& k : cases) {
        SCOPED_TRACE(k.name);
        openCalls = 0;
        std::string path = put(k.name, k.bytes);
        sound.init(const_cast<char*>(path.c_str()));
        ASSERT_NE(sound.music, nullptr);
        Capture c = playFor(k.seconds + 0.2);
        ASSERT_EQ(openCalls, 1);
        EXPECT_EQ(openedSpec.freq, k.rate);
        long first, last;
        toneSpan(c, first, last);
        ASSERT_LT(first, last);
        EXPECT_NEAR(measureFrequency(c, 0, first, last), k.frequency, k.frequency * 0.005);
    }
}

TEST_F(SoundTest, UndecodableFileLeavesMusicNullAndPlayDoesNothing)
{
    std::string ogg = makeOggTone(1000, 44100, 0.3);
    std::string mp3 = makeMp3Tone(1000, 44100, 0.3);
    std::string xm = makeXmTone(1000, 0.3);
    std::string it = makeItTone(1000, 0.3);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.mp3", "this is a text file, not music\n"},
        {"sync.mp3", std::string(5000, '\xff')},             // frame sync bytes and nothing else
        {"tagonly.mp3", mp3.substr(0, 200)},                  // the tag frame, no audio
        {"empty.ogg", ""},
        {"cut.ogg", ogg.substr(0, 40)},                       // the first page, cut short
        {"garbage.ogg", "OggS" + std::string(200, '\x5a')},
        {"headonly.xm", xm.substr(0, 60)},
        {"cut.it", it.substr(0, 100)},                        // the header, cut short
        {"text.xm", "Extended Module: but nothing after it"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        openCalls = 0;
        std::string path = put(k.name, k.bytes);
        sound.init(const_cast<char*>(path.c_str()));
        EXPECT_EQ(sound.music, nullptr);
        EXPECT_NE(sound.soundSystem, nullptr);  // the system is made all the same
        EXPECT_EQ(FMOD_Layer_OpenDecoders(), 0);  // whatever the failed open made is freed
        sound.play();
        EXPECT_EQ(openCalls, 0);
        EXPECT_EQ(sound.channel, nullptr);
        sound.exit();
        EXPECT_EQ(FMOD_Layer_OpenSystems(), 0);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    std::string missing = dir + "/missing.ogg";
    sound.init(const_cast<char*>(missing.c_str()));
    EXPECT_EQ(sound.music, nullptr);
}

TEST_F(SoundTest, SoundOffMakesNoCallOfTheLayer)
{
    std::string path = put("tone.ogg", makeOggTone(1000, 44100, 0.2));
    einit.soundOn = false;
    sound.init(const_cast<char*>(path.c_str()));
    sound.play();
    EXPECT_EQ(sound.soundSystem, nullptr);
    EXPECT_EQ(sound.music, nullptr);
    EXPECT_EQ(sound.channel, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    sound.exit();
    EXPECT_EQ(openCalls, 0);
}

// Released handles used to stay in sound, so a later init released them a second time.
TEST_F(SoundTest, InitAfterExitReleasesNothingTwice)
{
    std::string firstPath = put("first.ogg", makeOggTone(1000, 44100, 0.2));
    std::string secondPath = put("second.it", makeItTone(1000, 0.2));
    sound.init(const_cast<char*>(firstPath.c_str()));
    ASSERT_NE(sound.music, nullptr);
    sound.play();
    sound.exit();
    EXPECT_EQ(sound.soundSystem, nullptr);
    EXPECT_EQ(sound.music, nullptr);
    EXPECT_EQ(sound.channel, nullptr);
    sound.init(const_cast<char*>(secondPath.c_str()));
    ASSERT_NE(sound.music, nullptr);
    openCalls = 0;
    Capture c = playFor(0.4);
    EXPECT_EQ(openCalls, 1);
    long first, last;
    toneSpan(c, first, last);
    EXPECT_LT(first, last);
}

// Only the last music file plays, so opening one releases the stream and the system that an
// earlier one left open.
TEST_F(SoundTest, ASecondMusicFileReleasesTheFirstOnesStream)
{
    std::string firstPath = put("a.ogg", makeOggTone(440, 44100, 0.2));
    std::string secondPath = put("b.mp3", makeMp3Tone(1000, 48000, 0.2));
    sound.init(const_cast<char*>(firstPath.c_str()));
    ASSERT_NE(sound.music, nullptr);
    FMOD_SOUND* firstMusic = sound.music;
    sound.init(const_cast<char*>(secondPath.c_str()));
    ASSERT_NE(sound.music, nullptr);
    EXPECT_NE(sound.music, firstMusic);
    EXPECT_EQ(FMOD_Layer_OpenDecoders(), 1);
    EXPECT_EQ(FMOD_Layer_OpenSystems(), 1);
    sound.exit();
    EXPECT_EQ(FMOD_Layer_OpenDecoders(), 0);
    EXPECT_EQ(FMOD_Layer_OpenSystems(), 0);
}

// Quitting releases the music before SDL shuts down: the SDL_Quit above reports what the layer
// still holds when it runs, in a child process that plays a tone and quits.
TEST_F(SoundTest, QuitReleasesTheMusicBeforeSdlShutsDown)
{
    std::string path = put("tone.ogg", makeOggTone(1000, 44100, 2.0));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            sound.init(const_cast<char*>(path.c_str()));
            sound.play();
            std::fprintf(stderr, "playing with %d decoders open\n", FMOD_Layer_OpenDecoders());
            engine.quit();
        },
        ::testing::ExitedWithCode(0),
        "playing with 1 decoders open\nSDL_Quit with 0 decoders and 0 systems open\n");
}

// A folder of the player's own: data/ with the given files, the working directory while alive.
class DataFolder {
public:
    explicit DataFolder(const std::string& root) : root_(root)
    {
        mkdir((root + "/data").c_str(), 0755);
        char* cwd = getcwd(nullptr, 0);
        previous_ = cwd ? cwd : ".";
        std::free(cwd);
        if (chdir(root.c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << root;
    }
    ~DataFolder()
    {
        if (chdir(previous_.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << previous_;
    }
    void add(const std::string& name, const std::string& bytes)
    {
        writeFile(root_ + "/data/" + name, bytes);
    }

private:
    std::string root_, previous_;
};

TEST_F(SoundTest, NoMusicFileMakesNoCallOfTheLayer)
{
    DataFolder folder(dir);
    folder.add("notes.txt", "no music here\n");
    folder.add("tune.wav", "RIFF");
    einit.dir();
    sound.play();
    EXPECT_EQ(sound.soundSystem, nullptr);
    EXPECT_EQ(sound.music, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    sound.exit();
    EXPECT_EQ(openCalls, 0);
}

TEST_F(SoundTest, OfTwoMusicFilesTheOneSortingLastPlays)
{
    DataFolder folder(dir);
    folder.add("a.ogg", makeOggTone(440, 44100, 0.4, 2));
    folder.add("b.mp3", makeMp3Tone(1000, 48000, 0.4, 1));
    einit.dir();
    ASSERT_NE(sound.music, nullptr);
    Capture c = playFor(0.8);
    ASSERT_EQ(openCalls, 1);
    EXPECT_EQ(openedSpec.freq, 48000);
    EXPECT_EQ(openedSpec.channels, 1);
    long first, last;
    toneSpan(c, first, last);
    ASSERT_LT(first, last);
    EXPECT_NEAR(measureFrequency(c, 0, first, last), 1000, 5);
    EXPECT_NEAR((last - first + 1) / 48000.0, 0.4, 0.03);
}

}  // namespace
