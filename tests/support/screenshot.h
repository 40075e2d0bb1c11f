// Pixels of a window on an X display, read with xwd: the frame that a player process shows.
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
