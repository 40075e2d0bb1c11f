// JPEG textures: each file becomes a mipmapped RGBA texture filed by its name. A file that
// cannot be opened or decoded registers nothing (a file the JPEG library refuses is named on
// stderr with the library's message); lookups of unknown names give -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct STextures {
    std::string name;      // file name as listed in data/
    int16_t imageWidth;    // pixels, the file's own (a huge file is decoded smaller)
    int16_t imageHeight;   // pixels, the file's own
    uint32_t glName;       // GL texture name
    STextures* next;       // the texture loaded before this one
};

struct tImageJPG {
    int rowBytes;          // components * imageWidth
    int imageWidth;        // pixels, as decoded
    int imageHeight;
    unsigned char* pixels; // rowBytes * imageHeight bytes
    int fileWidth;         // the file's own size: larger than the decoded one at a reduced scale
    int fileHeight;
};

struct jpeg_decompress_struct;

constexpr int kMaxTextureSide = 32767;     // pixels; the registry keeps sizes as signed 16-bit
constexpr long kNoPixelLimit = -1;
// Pixels a texture is decoded with at most; larger files are decoded at a reduced scale (GL
// would shrink them to its largest texture size anyway).
constexpr long kTexturePixelBudget = 1L << 26;

// A file that cannot be opened or decoded takes no GL texture name, so the names of the files
// that load stay consecutive.
void loadTexture(std::string path);
int getTextureNum(std::string name);
// The same lookup on a name that is not NUL-terminated; allocates nothing.
int getTextureNum(const char* name, size_t length);
int getTexture(int index, int attribute);   // 0 GL name, 1 width, 2 height
// Decodes a whole file into an RGB image stored bottom-up; null when it cannot be opened or
// decoded. The caller owns the image and its pixels (free both with free).
tImageJPG* Load_JPEG(const char* path);
// Reads the header and pixels of the decompressor's source into image, RGB and bottom-up.
// Errors go to the decompressor's error manager.
void Decompress_JPEG(jpeg_decompress_struct* cinfo, tImageJPG* image);
// The decoding behind loadTexture and Load_JPEG, from an open file: channels 3 gives RGB,
// 4 RGBA with alpha 255; grey files are expanded and CMYK or YCCK ones converted. Rows run top
// first unless bottomUp. When maxPixels is not kNoPixelLimit, a file of more pixels is decoded
// at the largest of the library's reduced scales (1/2, 1/4, 1/8) that brings it within
// maxPixels, with one line on stderr naming path and the scale. A file the library cannot
// decode, a side over kMaxTextureSide or a file over maxPixels even at 1/8 gives null after one
// line on stderr naming path. The image and its pixels are the caller's, to free with free.
tImageJPG* decodeJpeg(FILE* file, const char* path, int channels, bool bottomUp,
                      long maxPixels = kNoPixelLimit);
