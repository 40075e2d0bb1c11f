/*
 * Collects light parameters in a table and sends them to GL on demand. setLight only stores values
 * and marks the slot; initLight then sends the marked slots, so init must have filled the
 * parameter names first.
 */
#include "shell/light.h"

CLight light;

void CLight::init()
{
    paramNames[0] = GL_AMBIENT;
    paramNames[1] = GL_DIFFUSE;
    paramNames[2] = GL_SPECULAR;
    paramNames[3] = GL_SHININESS;
    paramNames[4] = GL_EMISSION;
    paramNames[5] = GL_POSITION;
    glEnable(GL_LIGHTING);
}

void CLight::deinit()
{
    glDisable(GL_LIGHTING);
}

void CLight::setLight(int n, int slot, float a, float b, float c, float d)
{
    paramValues[n][slot][0] = a;
    paramValues[n][slot][1] = b;
    paramValues[n][slot][2] = c;
    paramValues[n][slot][3] = d;
    paramSet[n][slot] = true;
}

void CLight::setLight(int n, int slot, float* values)
{
    setLight(n, slot, values[0], values[1], values[2], values[3]);
}

// Only the mark goes: GL keeps whatever value initLight sent before.
void CLight::unsetLight(int n, int slot)
{
    paramSet[n][slot] = false;
}

void CLight::initLight(int n)
{
    for (int p = 0; p < 6; p++)
        if (paramSet[n][p])
            glLightfv(GL_LIGHT0 + n, paramNames[p], paramValues[n][p]);
    glEnable(GL_LIGHT0 + n);
}

void CLight::deinitLight(int n)
{
    glDisable(GL_LIGHT0 + n);
}
