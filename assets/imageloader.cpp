#include "assets/imageloader.h"

#include "assets/dir.h"

int getTextureNum(std::string name)
{
    int position = 0;
    for (STextures* t = gfx.textures; t; t = t->next, position++)
        if (t->name == name)
            return position;
    return -1;
}

// Index -1 passes the not-found value through; 0 and other negative indices address the head.
int getTexture(int index, int attribute)
{
    if (index == -1)
        return -1;
    STextures* t = gfx.textures;
    for (int k = 0; k < index && t; k++)
        t = t->next;
    if (!t)
        return -1;
    switch (attribute) {
    case 0:
        return static_cast<int>(t->glName);
    case 1:
        return t->imageWidth;
    case 2:
        return t->imageHeight;
    default:
        return -1;
    }
}
