// The Bezier tube: 500 coloured curves around a circle, bent and twisted by the scene's angle.
#pragma once

#include "script/scene.h"
#include "shell/vector.h"

class CBezier : public CScene {
public:
    void Bezier();   // advances the record to the clock and draws the tube on the current matrix
};

constexpr int kTubeCurves = 500;       // curves around the tube
constexpr int kTubeCurvePoints = 25;   // points per curve, 24 segments

// The four control points of curve `curve` at the scene angle `theta` (a plain number, used
// inside the cosines of the far end). Written to p[0..3].
void computeTubeControls(int curve, float theta, VECTOR* p);

// The colour (red, green, blue in x, y, z) of point `point` of curve `curve`.
VECTOR computeTubeColor(int curve, int point);
