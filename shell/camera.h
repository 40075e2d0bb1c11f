// The camera whose transform the frame player multiplies onto the projection every frame.
#pragma once

#include "shell/vector.h"

class CCamera {
public:
    VECTOR eye;            // position
    float yaw;             // degrees about Y
    float pitch;           // degrees about X
    float roll;            // degrees about Z

    void init();
    void render();
    void add(VECTOR* a, VECTOR* b);
    void translate(float x, float y, float z, bool relative);
    void translate(VECTOR v, bool relative);
    void rotate(float yaw, float pitch, float roll, bool relative);
    void rotate(VECTOR v, bool relative);
};

extern CCamera camera;
