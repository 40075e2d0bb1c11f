// JPEG textures: each file becomes a mipmapped RGBA texture filed by its name. A file that
// cannot be opened or decoded registers nothing; lookups of unknown names give -1.
#pragma once

#include <cstdint>
#include <string>

struct STextures {
    std::string name;      // file name as listed in data/
    int16_t imageWidth;    // pixels, as decoded
    int16_t imageHeight;   // pixels, as decoded
    uint32_t glName;       // GL texture name
    STextures* next;       // the texture loaded before this one
};

struct tImageJPG {
    int rowBytes;          // components * imageWidth
    int imageWidth;
    int imageHeight;
    unsigned char* pixels; // rowBytes * imageHeight bytes
};

void loadTexture(std::string path);
int getTextureNum(std::string name);
int getTexture(int index, int attribute);   // 0 GL name, 1 width, 2 height
tImageJPG* Load_JPEG(const char* path);
