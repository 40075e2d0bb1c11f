// The heads of the two asset registries, filled once by the data directory scan at start-up.
#pragma once

#include <string>
#include <vector>

struct STextures;
struct SObjects;

struct SGfx {
    STextures* textures;   // head of the texture registry; null while empty
    SObjects* objects;     // head of the object registry; null while empty
};

extern SGfx gfx;

// The load order of the data directory's entry names: byte order, "." and ".." left out.
std::vector<std::string> sortedNames(std::vector<std::string> names);

// What the scan does with a path, by its last three bytes exactly (case counts, no dot needed
// before a three-letter ending).
enum class DataKind { None, Texture, Object, Music };
DataKind dataKind(const std::string& path);
