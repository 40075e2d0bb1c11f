// The frame player: one call draws one whole frame of the show, buffer swap included.
#pragma once

#include "effects/knot.h"
#include "effects/tube.h"
#include "script/scene.h"

#include <cstddef>

class CEffect {
public:
    void DrawGLScene();
};

extern CEffect effect;
extern CBezier scene1;   // the Bezier tube's record, filled by the parser
extern CKnot scene2;     // the knot's record; never runs in a show

// What the walk does with the record at index i after its bookkeeping.
enum class SceneStep {
    Erased,   // finished and erased: the next record now stands at i
    Kept,     // a template, not running: left in place, not drawn
    Draw,     // running: draw it
};

// The walk's bookkeeping for the record at index i of script.scenes, without any GL call:
// the sync first trigger and wrap, the erasure of a finished record, the sync re-trigger. For
// a walk of one's own; the frame player's walk is walkScenes.
SceneStep sceneBookkeeping(std::size_t i);

// One frame's walk over script.scenes: the bookkeeping of every record in list order, draw
// called on each running one, and the records that ended erased in one pass. No GL call of
// its own.
void walkScenes(void (*draw)(CScene&));

// Draws a running image scene as a quad in screen pixels (after timeUpdate and typeUpdate).
void drawImageScene(CScene& s);
