#include "support/musicwriter.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kToneAmplitude = 0.5;   // of full scale
constexpr int kRowsPerSecond = 50;       // speed 1 at 125 BPM: one tick, 20 ms, a row
constexpr int kRowsPerPattern = 64;
constexpr int kXmSampleRate = 33452;     // 8363 Hz (C-4) two octaves up, on the linear table

int frameCount(int sampleRate, double seconds)
{
    double n = std::floor(seconds * sampleRate + 0.5);
    return n > 0 ? static_cast<int>(n) : 0;
}

int16_t toneSample(double frequency, int sampleRate, int i)
{
    double v = kToneAmplitude * std::sin(2 * kPi * frequency * i / sampleRate);
    return static_cast<int16_t>(std::lround(v * 32767));
}

// ---- Ogg Vorbis ------------------------------------------------------------------------------

void appendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Moves every finished block through the encoder into pages.
void drainEncoder(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
                  std::string& out)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                appendPage(out, page);
        }
    }
}

// ---- mp3 -------------------------------------------------------------------------------------

void quietReport(const char*, va_list) {}

// ---- modules ---------------------------------------------------------------------------------

void put8(std::string& out, unsigned v)
{
    out.push_back(static_cast<char>(v & 0xFF));
}

void put16(std::string& out, unsigned v)
{
    put8(out, v);
    put8(out, v >> 8);
}

void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A text field of exactly size bytes, padded with pad.
void putText(std::string& out, const std::string& text, size_t size, char pad = '\0')
{
    std::string field = text.substr(0, size);
    field.resize(size, pad);
    out += field;
}

void set32(std::string& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// One loop of a whole number of cycles at sampleRate, as short as that allows.
std::vector<int16_t> toneLoop(double frequency, int sampleRate)
{
    long cycles = std::lround(frequency);
    if (cycles < 1)
        cycles = 1;
    long g = std::gcd(cycles, static_cast<long>(sampleRate));
    int length = static_cast<int>(sampleRate / g);
    double f = static_cast<double>(cycles);
    std::vector<int16_t> loop(static_cast<size_t>(length));
    for (int i = 0; i < length; i++)
        loop[static_cast<size_t>(i)] = toneSample(f, sampleRate, i);
    return loop;
}

// The row count of each pattern of a song of the given length.
std::vector<int> patternRows(double seconds)
{
    int rows = static_cast<int>(std::lround(seconds * kRowsPerSecond));
    if (rows < 1)
        rows = 1;
    std::vector<int> patterns;
    for (; rows > 0; rows -= kRowsPerPattern)
        patterns.push_back(rows < kRowsPerPattern ? rows : kRowsPerPattern);
    return patterns;
}

}  // namespace

std::string encodeOgg(const std::vector<float>& samples, int sampleRate, int channels, int serial)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.5f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);  // a fixed serial number keeps the bytes the same every run

    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))  // the audio starts on a page of its own
        appendPage(out, page);

    int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    constexpr int kChunk = 1024;
    for (int done = 0; done < frames; done += kChunk) {
        int n = frames - done < kChunk ? frames - done : kChunk;
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; i++)
            for (int c = 0; c < channels; c++)
                buffer[c][i] = samples[static_cast<size_t>(done + i) * channels + c];
        vorbis_analysis_wrote(&dsp, n);
        drainEncoder(dsp, block, stream, out);
    }
    vorbis_analysis_wrote(&dsp, 0);
    drainEncoder(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string makeOggTone(double frequency, int sampleRate, double seconds, int channels,
                        int serial)
{
    int frames = frameCount(sampleRate, seconds);
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            samples[static_cast<size_t>(i) * channels + c] =
                toneSample(frequency, sampleRate, i) / 32768.0f;
    return encodeOgg(samples, sampleRate, channels, serial);
}

std::string makeMp3Tone(double frequency, int sampleRate, double seconds, int channels)
{
    std::string out;
    lame_t lame = lame_init();
    if (!lame)
        return out;
    lame_set_errorf(lame, quietReport);
    lame_set_debugf(lame, quietReport);
    lame_set_msgf(lame, quietReport);
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);  // the first frame is kept for the tag, filled in below
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    int frames = frameCount(sampleRate, seconds);
    std::vector<short> pcm(static_cast<size_t>(frames));
    for (int i = 0; i < frames; i++)
        pcm[static_cast<size_t>(i)] = toneSample(frequency, sampleRate, i);
    std::vector<unsigned char> buffer(static_cast<size_t>(frames) * 5 / 4 + 7200);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, buffer.data(),
                               static_cast<int>(buffer.size()));
    if (n > 0)
        out.append(reinterpret_cast<char*>(buffer.data()), static_cast<size_t>(n));
    n = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (n > 0)
        out.append(reinterpret_cast<char*>(buffer.data()), static_cast<size_t>(n));
    unsigned char tag[2880];
    size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size())
        out.replace(0, tagSize, reinterpret_cast<char*>(tag), tagSize);
    lame_close(lame);
    return out;
}

// FastTracker 2 module, version 1.04: header, patterns, one instrument with one sample.
std::string makeXmTone(double frequency, double seconds)
{
    std::vector<int> rows = patternRows(seconds);
    std::vector<int16_t> loop = toneLoop(frequency, kXmSampleRate);
    constexpr int kChannels = 2;
    std::string out;

    out += "Extended Module: ";
    putText(out, "tone", 20);
    put8(out, 0x1A);
    putText(out, "orvalin musicwriter", 20);
    put16(out, 0x0104);
    put32(out, 276);                          // header size from here on
    put16(out, static_cast<unsigned>(rows.size()));  // song length in orders
    put16(out, 0);                            // restart position
    put16(out, kChannels);
    put16(out, static_cast<unsigned>(rows.size()));  // patterns
    put16(out, 1);                            // instruments
    put16(out, 1);                            // flags: linear frequency table
    put16(out, 1);                            // speed: ticks a row
    put16(out, 125);                          // BPM
    for (size_t i = 0; i < 256; i++)
        put8(out, i < rows.size() ? static_cast<unsigned>(i) : 0);

    for (size_t p = 0; p < rows.size(); p++) {
        std::string data;
        for (int r = 0; r < rows[p]; r++) {
            if (p == 0 && r == 0) {
                put8(data, 0x83);  // packed: note and instrument follow
                put8(data, 73);    // C-6
                put8(data, 1);
            } else {
                put8(data, 0x80);  // empty
            }
            for (int c = 1; c < kChannels; c++)
                put8(data, 0x80);
        }
        put32(out, 9);             // pattern header size
        put8(out, 0);              // packing type
        put16(out, static_cast<unsigned>(rows[p]));
        put16(out, static_cast<unsigned>(data.size()));
        out += data;
    }

    put32(out, 263);               // instrument header size
    putText(out, "sine", 22);
    put8(out, 0);                  // type
    put16(out, 1);                 // samples
    put32(out, 40);                // sample header size
    putText(out, "", 96);          // every note plays sample 0
    putText(out, "", 48 + 48);     // volume and panning envelope points
    putText(out, "", 2 + 3 + 3 + 2);  // point counts, sustain and loop points, envelope types: off
    putText(out, "", 4);           // vibrato type, sweep, depth, rate
    put16(out, 0);                 // volume fade-out
    putText(out, "", 22);          // reserved

    uint32_t bytes = static_cast<uint32_t>(loop.size() * 2);
    put32(out, bytes);             // sample length, in bytes
    put32(out, 0);                 // loop start
    put32(out, bytes);             // loop length
    put8(out, 64);                 // volume
    put8(out, 0);                  // finetune
    put8(out, 0x11);               // forward loop, 16-bit
    put8(out, 128);                // panning: centre
    put8(out, 0);                  // relative note
    put8(out, 0);                  // reserved
    putText(out, "sine", 22);
    int16_t previous = 0;
    for (int16_t v : loop) {       // stored as differences
        put16(out, static_cast<uint16_t>(v - previous));
        previous = v;
    }
    return out;
}

// Impulse Tracker module in sample mode (no instruments): header, one sample, patterns.
std::string makeItTone(double frequency, double seconds, int sampleRate)
{
    std::vector<int> rows = patternRows(seconds);
    std::vector<int16_t> loop = toneLoop(frequency, sampleRate);
    unsigned patterns = static_cast<unsigned>(rows.size());
    unsigned orders = patterns + 1;  // with the end marker
    std::string out;

    out += "IMPM";
    putText(out, "tone", 26);
    put16(out, 0x1004);            // row highlights
    put16(out, orders);
    put16(out, 0);                 // instruments
    put16(out, 1);                 // samples
    put16(out, patterns);
    put16(out, 0x0214);            // made with format version 2.14
    put16(out, 0x0214);            // compatible with
    put16(out, 0x09);              // flags: stereo, linear slides
    put16(out, 0);                 // special: no message
    put8(out, 128);                // global volume
    put8(out, 48);                 // mix volume
    put8(out, 1);                  // speed
    put8(out, 125);                // tempo
    put8(out, 128);                // panning separation
    put8(out, 0);                  // pitch wheel depth
    put16(out, 0);                 // message length
    put32(out, 0);                 // message offset
    put32(out, 0);                 // reserved
    put8(out, 32);                 // channel 1 panned to the centre
    for (int c = 1; c < 64; c++)
        put8(out, 32 | 128);       // the others off
    for (int c = 0; c < 64; c++)
        put8(out, 64);             // channel volumes
    for (unsigned i = 0; i < patterns; i++)
        put8(out, i);
    put8(out, 255);                // end of song

    size_t samplePointer = out.size();
    put32(out, 0);
    size_t patternPointers = out.size();
    for (unsigned i = 0; i < patterns; i++)
        put32(out, 0);

    set32(out, samplePointer, static_cast<uint32_t>(out.size()));
    uint32_t length = static_cast<uint32_t>(loop.size());
    out += "IMPS";
    putText(out, "", 12);          // DOS file name
    put8(out, 0);
    put8(out, 64);                 // global volume
    put8(out, 0x13);               // has data, 16-bit, loop
    put8(out, 64);                 // volume
    putText(out, "sine", 26);
    put8(out, 0x01);               // signed samples
    put8(out, 32);                 // default pan, not used
    put32(out, length);            // in samples
    put32(out, 0);                 // loop begin
    put32(out, length);            // loop end, just past the last sample
    put32(out, static_cast<uint32_t>(sampleRate));  // C-5 speed
    put32(out, 0);                 // sustain loop begin
    put32(out, 0);                 // sustain loop end
    size_t dataPointer = out.size();
    put32(out, 0);
    putText(out, "", 4);           // vibrato speed, depth, rate, type

    for (unsigned p = 0; p < patterns; p++) {
        set32(out, patternPointers + 4 * p, static_cast<uint32_t>(out.size()));
        std::string data;
        for (int r = 0; r < rows[p]; r++) {
            if (p == 0 && r == 0) {
                put8(data, 0x81);  // channel 1, mask follows
                put8(data, 0x03);  // note and sample
                put8(data, 60);    // C-5
                put8(data, 1);
            }
            put8(data, 0);         // end of row
        }
        put16(out, static_cast<unsigned>(data.size()));
        put16(out, static_cast<unsigned>(rows[p]));
        put32(out, 0);
        out += data;
    }

    set32(out, dataPointer, static_cast<uint32_t>(out.size()));
    for (int16_t v : loop)
        put16(out, static_cast<uint16_t>(v));
    return out;
}
