// Table of eight GL lights by six parameter slots; light 0 is loaded at start-up.
#pragma once

#include <GL/gl.h>
#include <cstdint>

class CLight {
public:
    uint32_t paramNames[6];        // GL parameter name of each slot
    bool paramSet[8][6];           // [light][slot] holds values to send
    float paramValues[8][6][4];    // [light][slot][component]

    void init();
    void deinit();
    void setLight(int light, int slot, float a, float b, float c, float d);
    void setLight(int light, int slot, float* values);
    void unsetLight(int light, int slot);
    void initLight(int light);
    void deinitLight(int light);
};

extern CLight light;
