/*
 * Keeps a position and three angles and multiplies the inverse of that placement onto the current
 * GL matrix.
 */
#include "shell/camera.h"

#include <GL/gl.h>

CCamera camera;

void CCamera::init()
{
    eye = {0, 0, 0};
    yaw = pitch = roll = 0;
}

void CCamera::render()
{
    // Vertices meet these calls in reverse: shifted by -eye, then turned back by roll, pitch and
    // yaw.
    glRotatef(-yaw, 0, 1, 0);
    glRotatef(-pitch, 1, 0, 0);
    glRotatef(-roll, 0, 0, 1);
    glTranslatef(-eye.x, -eye.y, -eye.z);
}

void CCamera::add(VECTOR* a, VECTOR* b)
{
    a->x += b->x;
    a->y += b->y;
    a->z += b->z;
}

void CCamera::translate(float x, float y, float z, bool relative)
{
    VECTOR v = {x, y, z};
    translate(v, relative);
}

void CCamera::translate(VECTOR v, bool relative)
{
    // The offset is added along the world axes, whatever the angles are.
    if (relative)
        add(&eye, &v);
    else
        eye = v;
}

void CCamera::rotate(float y, float p, float r, bool relative)
{
    if (relative) {
        yaw += y;
        pitch += p;
        roll += r;
    } else {
        yaw = y;
        pitch = p;
        roll = r;
    }
}

void CCamera::rotate(VECTOR v, bool relative)
{
    rotate(v.x, v.y, v.z, relative);
}
