// Cubic Bezier curves in power form, single precision.
#pragma once

#include "shell/vector.h"

VECTOR PBez3D(VECTOR* p, float t);            // point at t of the curve p[0..3]
void CompBez(VECTOR* p, int n, VECTOR* out);  // n points, parameter a running sum of 1/(n-1)
