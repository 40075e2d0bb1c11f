// The frame player: one call draws one whole frame of the show, buffer swap included.
#pragma once

#include "effects/knot.h"
#include "effects/tube.h"
#include "script/scene.h"

class CEffect {
public:
    void DrawGLScene();
};

extern CEffect effect;
extern CBezier scene1;   // the Bezier tube's record, filled by the parser
extern CKnot scene2;     // the knot's record; never runs in a show
