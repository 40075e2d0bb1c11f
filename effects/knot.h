// The wireframe knot: a fixed small torus, drawn while its record runs.
#pragma once

#include "script/scene.h"

class CKnot : public CScene {
public:
    CKnot();
    void Knot();
};

void circleXY(float a, float b, float c, float d, int n);
void circleYZ(float a, float b, float c, float d, int n);
