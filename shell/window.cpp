/*
 * Opens the window and sets the GL state that drawing starts from. window must run before opengl,
 * whose calls need the context that SDL_SetVideoMode creates.
 */
#include "shell/init.h"
#include "shell/light.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>

void CInit::window()
{
    // Without video or a mode there is no GL context to draw with: end start-up here.
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Orvalin: cannot start SDL video: %s\n", SDL_GetError());
        std::exit(1);
    }
    if (windowed)
        videoFlags &= ~static_cast<uint32_t>(SDL_FULLSCREEN);
    else
        SDL_ShowCursor(SDL_DISABLE);
    // Read when the context is created, so it has to precede SDL_SetVideoMode.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    screen = SDL_SetVideoMode(videoWidth, videoHeight, 0, videoFlags);
    if (!screen) {
        std::fprintf(stderr, "Orvalin: cannot set the %dx%d video mode: %s\n", videoWidth,
                     videoHeight, SDL_GetError());
        SDL_Quit();
        std::exit(1);
    }
    SDL_WM_SetCaption("Orvalin", nullptr);
    if (!windowed)
        SDL_ShowCursor(SDL_DISABLE);
}

void CInit::opengl()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    // Only picks the mode; coordinates are generated once GL_TEXTURE_GEN_S and GL_TEXTURE_GEN_T
    // are enabled.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    light.init();
    light.setLight(0, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    light.setLight(0, 1, 1.0f, 1.0f, 1.0f, 1.0f);
    light.initLight(0);
    // Switches off lighting as a whole; light 0 stays enabled with its values.
    light.deinit();
}
