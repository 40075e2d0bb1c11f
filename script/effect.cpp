// Placeholder until the frame player lands: clears and swaps.
#include "script/effect.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

CEffect effect;

void CEffect::DrawGLScene()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
}
