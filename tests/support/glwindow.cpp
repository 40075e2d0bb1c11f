/*
 * Opens a GL window through the shared einit object and reads state back from the current context,
 * so openTestWindow has to run before readPixel or boundTexture.
 */
#include "support/glwindow.h"

#include "shell/init.h"

#include <GL/gl.h>

void openTestWindow(int width, int height)
{
    static bool open = false;
    static int openWidth = 0, openHeight = 0;
    // A repeat call at the same size keeps the existing context and its GL state.
    if (open && width == openWidth && height == openHeight)
        return;
    einit.defaults();
    einit.windowed = true;
    einit.width = einit.videoWidth = width;
    einit.height = einit.videoHeight = height;
    einit.window();
    einit.opengl();
    glReadBuffer(GL_BACK);
    open = true;
    openWidth = width;
    openHeight = height;
}

RGB readPixel(int x, int y)
{
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return RGB{p[0], p[1], p[2]};
}

int boundTexture()
{
    GLint b = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &b);
    return b;
}
