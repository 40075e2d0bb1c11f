// The Bezier tube: 500 coloured curves around a circle, bent and twisted by the scene's angle.
#pragma once

#include "script/scene.h"

class CBezier : public CScene {
public:
    void Bezier();
};
