/*
 * Turns an xwd dump into RGB rows and compares chosen pixels with the frame expected of the probe
 * show. grabWindow runs xwd through commandOutput, reads the dump back and passes it to decodeXwd,
 * which fills the Screenshot; probeShowMismatches then reads that through at. writeProbeShowFiles
 * makes the input for the same frame, so its colours and sizes and the probe table have to change
 * together.
 */
#include "support/screenshot.h"

#include "support/chunkwriter.h"
#include "support/jpegwriter.h"
#include "support/process.h"

#include <cstdlib>

namespace {

// The bytes go through uint8_t because a plain char may be signed, and 0xFF would then spread ones
// over the upper bits. The caller makes sure that four bytes exist at the offset.
uint32_t be32(const std::string& b, std::size_t at)
{
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// Counts the zero bits below the mask: 0x00FF0000 gives 16. A mask of 0 gives 0 instead of looping
// forever.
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
    // Rows are stored top first while y counts from the bottom, so at height 480 y = 0 reads row
    // 479. x and y must lie inside the image.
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
    // Format 2 is ZPixmap, where each pixel's bytes lie together.
    if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || width > 10000 ||
        height > 10000)
        return false;
    // The pixels follow the header, whose declared size also covers the window name, and the
    // colour table of 12 bytes an entry.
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
                // Byte order 0 means least significant byte first. The bytes 00 00 FF 00 then give
                // 0x00FF0000, as 00 FF 00 00 do in the other order.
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

void writeProbeShowFiles(const std::string& dataDir)
{
    writeFile(dataDir + "/logo.jpg", encodeJpeg(256, 128, solidRgb(256, 128, 255, 0, 0)));
    writeFile(dataDir + "/green.jpg", encodeJpeg(64, 64, solidRgb(64, 64, 0, 255, 0)));
    MeshSpec square;
    square.name = "quad";
    square.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    square.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    square.mapcoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    writeFile(dataDir + "/square.3ds", make3ds({square}, "green.jpg"));
}

std::string probeShowMismatches(const Screenshot& shot)
{
    // The size comes first because the probes are fixed positions that a smaller image would not
    // contain.
    if (shot.width != 640 || shot.height != 480)
        return "the frame is " + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
               ", not 640x480\n";
    struct Probe {
        int x, y, r, g, b;
    };
    // The probes sit just inside and just outside the edges: the image starts at x = 40, so 41
    // must be red and 38 black.
    static const Probe probes[] = {
        // The image, red, and the black around it.
        {41, 301, 255, 0, 0},   {294, 426, 255, 0, 0}, {160, 360, 255, 0, 0},
        {38, 360, 0, 0, 0},     {298, 360, 0, 0, 0},   {160, 298, 0, 0, 0},
        {160, 430, 0, 0, 0},
        // The square in the middle of the screen in its own texture, and the black beside it.
        {320, 240, 0, 255, 0},  {252, 172, 0, 255, 0}, {388, 308, 0, 255, 0},
        {244, 240, 0, 0, 0},    {396, 240, 0, 0, 0},
    };
    std::string wrong;
    for (const Probe& p : probes) {
        Screenshot::Pixel got = shot.at(p.x, p.y);
        // JPEG does not return colours exactly, hence the tolerance: a red of 250 passes, 240 is
        // 15 off and fails.
        if (std::abs(got.r - p.r) > 12 || std::abs(got.g - p.g) > 12 || std::abs(got.b - p.b) > 12)
            wrong += "pixel " + std::to_string(p.x) + ", " + std::to_string(p.y) + " is " +
                     std::to_string(got.r) + " " + std::to_string(got.g) + " " +
                     std::to_string(got.b) + "\n";
    }
    return wrong;
}
