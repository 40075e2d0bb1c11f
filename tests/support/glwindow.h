// A real SDL window with a GL context for tests, under whatever X display is set.
#pragma once

#include <cstdint>

// Opens (or re-opens at another size) a windowed GL context through the player's own window
// and GL set-up, with einit at its defaults but windowed and of the given size.
void openTestWindow(int width = 640, int height = 480);

struct RGB {
    uint8_t r, g, b;
    bool operator==(const RGB& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The texture name bound to GL_TEXTURE_2D.
int boundTexture();

// A pixel of the back buffer, origin at the bottom left; read before any swap.
RGB readPixel(int x, int y);
