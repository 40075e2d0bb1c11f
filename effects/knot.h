// The wireframe knot: a fixed small torus, drawn while its record runs.
#pragma once

#include "script/scene.h"
#include "shell/vector.h"

class CKnot : public CScene {
public:
    CKnot();       // start and end time 0, so the record never runs
    void Knot();   // the torus outlines on the current matrix; polygon mode left at GL_FILL
};

// Vertex k (1: ring strip + 1, 0: ring strip) of pair j (0 to 4, 4 closing onto 0) of quad
// strip `strip` (0 to 7) of the torus: major radius 1, tube radius 0.1.
VECTOR knotVertex(int strip, int j, int k);

// A closed line strip of n + 1 points, radius d about (a·d, b·d) at height c, with a small
// circleYZ hexagon at each of its points.
void circleXY(float a, float b, float c, float d, int n);

// A closed line strip of n + 1 points, radius d about (a, b, c) in the plane x = a.
void circleYZ(float a, float b, float c, float d, int n);
