// Writes the data files of the bundled example show into the folder given as the argument:
// logo.jpg, mask.jpg, sky.jpg, cube.3ds and music.ogg. Everything is computed here.
#include "support/chunkwriter.h"
#include "support/jpegwriter.h"
#include "support/musicwriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool save(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
    if (!f) {
        std::fprintf(stderr, "makeexample: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

uint8_t clampByte(double v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Warm horizontal bands with a bright rim: reads as a logo bar when blended additively.
std::vector<uint8_t> logoImage(int w, int h)
{
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double u = (x + 0.5) / w - 0.5, v = (y + 0.5) / h - 0.5;
            double band = 0.5 + 0.5 * std::sin(v * 40.0 + std::sin(u * 9.0) * 2.0);
            double edge = std::exp(-std::pow((std::fabs(u) * 2.0 - 0.85) * 8.0, 2.0));
            double glow = std::exp(-(u * u * 6.0 + v * v * 20.0));
            uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * 3];
            q[0] = clampByte(255 * (0.9 * glow + 0.4 * edge));
            q[1] = clampByte(255 * (0.55 * glow * band + 0.3 * edge));
            q[2] = clampByte(255 * (0.2 * glow * (1 - band) + 0.6 * edge));
        }
    return p;
}

// A soft white ellipse on black, for an image's mask quad.
std::vector<uint8_t> maskImage(int w, int h)
{
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double u = ((x + 0.5) / w - 0.5) * 2.0, v = ((y + 0.5) / h - 0.5) * 2.0;
            double r = std::sqrt(u * u + v * v);
            uint8_t c = clampByte(255 * (1.0 - std::pow(r, 6.0)));
            uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * 3];
            q[0] = q[1] = q[2] = c;
        }
    return p;
}

// A plasma of sines, for the cube's faces and for full-screen images.
std::vector<uint8_t> skyImage(int w, int h)
{
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double u = x * 2.0 * M_PI / w, v = y * 2.0 * M_PI / h;
            double a = std::sin(u * 2.0) + std::sin(v * 3.0) + std::sin((u + v) * 1.0) +
                       std::sin(std::sqrt((u - 3) * (u - 3) + (v - 3) * (v - 3)) * 2.0);
            uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * 3];
            q[0] = clampByte(128 + 127 * std::sin(a * M_PI * 0.5));
            q[1] = clampByte(128 + 127 * std::sin(a * M_PI * 0.5 + 2.0));
            q[2] = clampByte(128 + 127 * std::sin(a * M_PI * 0.5 + 4.0));
        }
    return p;
}

// A cube of side 2 about the origin: four vertices of its own per face, so each face maps the
// whole texture.
MeshSpec cubeMesh()
{
    MeshSpec m;
    m.name = "cube";
    const float faces[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    };
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int f = 0; f < 6; f++) {
        uint16_t base = static_cast<uint16_t>(m.vertices.size());
        for (int k = 0; k < 4; k++) {
            m.vertices.push_back(VECTOR{faces[f][k][0], faces[f][k][1], faces[f][k][2]});
            m.mapcoords.push_back(mapcoord_type{uv[k][0], uv[k][1]});
        }
        m.faces.push_back({base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
        m.faces.push_back({base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
    return m;
}


// 46 seconds of music at 120 beats a minute over the chords Am F C G: a bass, an arpeggio,
// a kick on every beat and a hi-hat between them. Deterministic, so every run writes the same.
std::string exampleMusicOgg()
{
    constexpr int kRate = 44100;
    constexpr double kBeat = 0.5;                     // seconds
    constexpr double kSeconds = 46.0;
    const int frames = static_cast<int>(kSeconds * kRate);
    const double roots[4] = {57, 53, 48, 55};         // MIDI notes of A3, F3, C3, G3
    const int chord[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};
    auto hz = [](double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); };
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    uint32_t noise = 12345;
    double bassPhase = 0, arpPhase = 0;
    for (int i = 0; i < frames; i++) {
        double t = static_cast<double>(i) / kRate;
        double beat = t / kBeat;
        int bar = static_cast<int>(beat / 4) % 4;
        double inBeat = beat - std::floor(beat);
        double fade = std::min(1.0, (kSeconds - t) / 2.0);

        double bass = std::sin(bassPhase) + 0.3 * std::sin(2 * bassPhase);
        bassPhase += 2 * M_PI * hz(roots[bar] - 12) / kRate;

        int step = static_cast<int>(beat * 4);        // sixteenth notes
        double inStep = beat * 4 - step;
        double arpNote = roots[bar] + 12 + chord[bar][step % 3] + (step % 8 >= 6 ? 12 : 0);
        arpPhase += 2 * M_PI * hz(arpNote) / kRate;
        double arp = (std::sin(arpPhase) > 0 ? 1.0 : -1.0) * std::exp(-inStep * 6.0);

        double kickTime = inBeat * kBeat;
        double kick = std::sin(2 * M_PI * (50 * kickTime + 60 * (1 - std::exp(-kickTime * 30)) / 30)) *
                      std::exp(-kickTime * 12);

        noise = noise * 1664525u + 1013904223u;
        double white = (static_cast<double>(noise >> 8) / (1 << 24)) * 2 - 1;
        double hatTime = std::fmod(beat + 0.5, 1.0) * kBeat;
        double hat = white * std::exp(-hatTime * 60);

        double intro = std::min(1.0, t / 4.0);
        double left = 0.28 * bass + 0.10 * arp * intro + 0.45 * kick + 0.06 * hat;
        double right = 0.28 * bass + 0.07 * arp * intro + 0.45 * kick + 0.09 * hat;
        out[static_cast<size_t>(i) * 2] = static_cast<float>(left * 0.8 * fade);
        out[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(right * 0.8 * fade);
    }
    return encodeOgg(out, kRate, 2);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeexample FOLDER\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = true;
    ok &= save(dir + "/logo.jpg", encodeJpeg(256, 128, logoImage(256, 128)));
    ok &= save(dir + "/mask.jpg", encodeJpeg(256, 128, maskImage(256, 128)));
    ok &= save(dir + "/sky.jpg", encodeJpeg(512, 512, skyImage(512, 512)));
    ok &= save(dir + "/cube.3ds", make3ds({cubeMesh()}, "sky.jpg"));
    ok &= save(dir + "/music.ogg", exampleMusicOgg());
    return ok ? 0 : 1;
}
