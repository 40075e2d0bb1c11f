// Pixels of a window on an X display, read with xwd: the frame that a player process shows; and
// the small generated show whose frame the end-to-end tests look for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An X window dump decoded into rows of RGB, top row first.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    struct Pixel {
        int r, g, b;
    };
    // x from the left, y from the bottom, as GL counts.
    Pixel at(int x, int y) const;
};

// Decodes the bytes of an xwd file of 24 or 32 bits a pixel; false for anything else.
bool decodeXwd(const std::string& bytes, Screenshot& shot);

// Dumps the window with xwd into file and decodes it; false when that fails.
bool grabWindow(const std::string& display, const std::string& windowId, const std::string& file,
                Screenshot& shot);

// Writes into dataDir the files of the probe show: logo.jpg (256 by 128, red), green.jpg and
// square.3ds (a square of side 2 textured with green.jpg). A script that shows logo.jpg moved
// to 40, 300 and square.3ds translated to 0 0 -5 on a 640x480 screen puts the image at pixels
// 40 to 296 by 300 to 428 and the square at 248 to 392 by 168 to 312, the rest black.
void writeProbeShowFiles(const std::string& dataDir);
// The probe pixels of that frame that are off by more than 12 in a channel, one line each;
// empty when the frame is the probe show's.
std::string probeShowMismatches(const Screenshot& shot);
