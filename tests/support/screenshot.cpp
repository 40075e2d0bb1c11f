#include "support/screenshot.h"

#include "support/process.h"

namespace {

uint32_t be32(const std::string& b, std::size_t at)
{
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

int shiftOf(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        s++;
    }
    return s;
}

}  // namespace

Screenshot::Pixel Screenshot::at(int x, int y) const
{
    std::size_t k = (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
    return {rgb[k], rgb[k + 1], rgb[k + 2]};
}

bool decodeXwd(const std::string& b, Screenshot& shot)
{
    if (b.size() < 100)
        return false;
    uint32_t headerSize = be32(b, 0), format = be32(b, 8), width = be32(b, 16),
             height = be32(b, 20), byteOrder = be32(b, 28), bitsPerPixel = be32(b, 44),
             bytesPerLine = be32(b, 48), redMask = be32(b, 56), greenMask = be32(b, 60),
             blueMask = be32(b, 64), colours = be32(b, 76);
    if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || width > 10000 ||
        height > 10000)
        return false;
    std::size_t data = headerSize + std::size_t(colours) * 12;
    if (b.size() < data + std::size_t(bytesPerLine) * height)
        return false;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.assign(std::size_t(width) * height * 3, 0);
    std::size_t bytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++) {
            std::size_t at = data + std::size_t(y) * bytesPerLine + x * bytes;
            uint32_t v = 0;
            for (std::size_t k = 0; k < bytes; k++) {
                uint32_t byte = uint8_t(b[at + k]);
                v |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (bytes - 1 - k));
            }
            std::size_t o = (std::size_t(y) * width + x) * 3;
            shot.rgb[o] = uint8_t((v & redMask) >> shiftOf(redMask));
            shot.rgb[o + 1] = uint8_t((v & greenMask) >> shiftOf(greenMask));
            shot.rgb[o + 2] = uint8_t((v & blueMask) >> shiftOf(blueMask));
        }
    return true;
}

bool grabWindow(const std::string& display, const std::string& windowId, const std::string& file,
                Screenshot& shot)
{
    commandOutput("DISPLAY=" + display + " xwd -silent -id " + windowId + " -out '" + file + "'");
    return decodeXwd(readFile(file), shot);
}
