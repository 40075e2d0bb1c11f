// 3DS fixtures: a chunk writer with nesting, names, counts and truncation, and a whole-file
// builder for meshes.
#pragma once

#include "assets/objectloader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

std::string le16(uint16_t v);
std::string le32(uint32_t v);
std::string lef(float v);
std::string cstr(const std::string& s);   // the text and its NUL

struct Chunk {
    uint16_t id = 0;
    std::string data;                // the chunk's own data, before its children
    std::vector<Chunk> children;
    int64_t lengthOverride = -1;     // when >= 0, written as the length instead of the true one
};

// The bytes of the chunks, each header's length the true size unless overridden.
std::string writeChunks(const std::vector<Chunk>& chunks);

struct MeshSpec {
    std::string name;
    std::vector<VECTOR> vertices;
    std::vector<std::array<uint16_t, 3>> faces;
    std::vector<mapcoord_type> mapcoords;   // empty: no mapping chunk
};

// A whole 3DS file: main chunk, editor chunk, one object block per mesh, and when mapName is
// not empty a material whose texture map names it.
std::string make3ds(const std::vector<MeshSpec>& meshes, const std::string& mapName = "");
