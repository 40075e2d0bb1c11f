// Fuzzes the JPEG decoding behind loadTexture on arbitrary bytes, in both of its row orders.
#include "assets/imageloader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Large images only take time here: over this they are decoded at a reduced scale, and refused
// before any pixel is decoded when even 1/8 is over it.
constexpr long kFuzzMaxPixels = 512 * 512;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::tmpfile();
    if (!file)
        return 0;
    for (int channels : {4, 3}) {
        std::rewind(file);
        tImageJPG* image = decodeJpeg(file, "fuzz.jpg", channels, channels == 3, kFuzzMaxPixels);
        if (image) {
            // Touch every byte the upload would read.
            unsigned sum = 0;
            size_t bytes = static_cast<size_t>(image->rowBytes) * image->imageHeight;
            if (image->rowBytes != channels * image->imageWidth)
                std::abort();
            for (size_t i = 0; i < bytes; i++)
                sum += image->pixels[i];
            volatile unsigned keep = sum;
            (void)keep;
            std::free(image->pixels);
            std::free(image);
        }
    }
    std::fclose(file);
    return 0;
}
