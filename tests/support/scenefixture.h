// Show fixtures without files: registry records filled by hand, a timeline filled by hand, and
// a readable list of a scene record's flags.
#pragma once

#include "script/scene.h"

#include <cstdint>
#include <string>
#include <vector>

// A new GL texture of w by h texels all of one opaque colour, nearest filtering; its GL name.
// Needs a current GL context.
uint32_t solidTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b);
// Registers a texture under name at the head of gfx.textures (position 0, as if loaded last).
void addTexture(const std::string& name, uint32_t glName, int width, int height);
// Registers an object record under name at the head of gfx.objects.
void addObject(const std::string& name);
// Empties both registries, freeing their records (those that the loaders or the two functions
// above made); clearObjects empties the object registry alone.
void clearRegistries();
void clearObjects();

// Empties the timeline, the scene list and the sync tracks of the global script, and zeroes
// scene1.
void resetScript();
// resetScript, then the camera at the origin and the clock at 0: a show before its first frame.
void resetShow();
// Appends a timeline line with its listed start time, as the option block files it.
void addLine(int32_t startTime, const std::string& text);

// The names of the flags that are set, in declaration order, separated by single blanks.
std::string flagNames(const CScene& s);
