// Writers of short sine tones in the four music formats the player reads: Ogg Vorbis and mp3
// through their encoders, xm and it modules written byte by byte. Each returns the file's
// bytes, or an empty string when the encoder refuses the settings.
#pragma once

#include <string>
#include <vector>

// A sine at frequency Hz and half of full scale, seconds long, sampled at sampleRate Hz, in
// one or two channels (the same signal in both). Two files joined byte for byte make a chained
// Ogg file only when their serial numbers differ.
std::string makeOggTone(double frequency, int sampleRate, double seconds, int channels = 1,
                        int serial = 1);
// Ogg Vorbis of the given samples (-1 to 1, channels interleaved), as one logical stream with
// the given serial number.
std::string encodeOgg(const std::vector<float>& samples, int sampleRate, int channels,
                      int serial = 1);
// As makeOggTone, at 128 kbit/s, with a LAME tag so that decoders drop the encoder's delay
// and padding. sampleRate must be one that mp3 has (8000 to 48000). Files joined byte for byte
// play one after the other.
std::string makeMp3Tone(double frequency, int sampleRate, double seconds, int channels = 1);

// Modules: one channel plays one looped sine sample from the first row to the song's end,
// then the song stops. Rows last 20 ms (speed 1, 125 BPM), so the length is rounded to 20 ms;
// the loop holds a whole number of cycles, so the frequency is rounded to a whole Hz.
// The xm sample is played at C-6 on the linear table, 33452 samples a second.
std::string makeXmTone(double frequency, double seconds);
// The it sample is played at C-5 at its own rate, sampleRate samples a second.
std::string makeItTone(double frequency, double seconds, int sampleRate = 44100);
