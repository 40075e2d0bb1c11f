#include "script/scene.h"

#include "shell/timer.h"

#include <GL/gl.h>
#include <cstdint>

// The arithmetic below is deliberate: quotients and products in 80-bit extended precision,
// rounded once when stored, and integers truncated toward zero.

void CScene::copy(CScene const& o)
{
    // Current values, progress, image size and the sync fields are not taken from o, so the
    // receiver needs its own update calls before its current values match the copied ranges.
    bool keepSync = isSync, keepInsync = isInsync;
    useBlend = o.useBlend;
    useEnvmap = o.useEnvmap;
    useWireframe = o.useWireframe;
    useReflect = o.useReflect;
    animRotate = o.animRotate;
    animTranslate = o.animTranslate;
    animScale = o.animScale;
    animMove = o.animMove;
    animColor = o.animColor;
    animAngle = o.animAngle;
    animObject = o.animObject;
    animOpacity = o.animOpacity;
    useRotate = o.useRotate;
    useTranslate = o.useTranslate;
    useScale = o.useScale;
    useMove = o.useMove;
    useBlendFunc = o.useBlendFunc;
    useColor = o.useColor;
    useOpacity = o.useOpacity;
    useMask = o.useMask;
    animMask = o.animMask;
    useCenter = o.useCenter;
    isSync = keepSync;
    isInsync = keepInsync;

    duration = o.duration;
    startTime = o.startTime;
    endTime = o.endTime;
    track = o.track;
    type = o.type;
    sceneNo = o.sceneNo;
    objectStart = o.objectStart;
    objectEnd = o.objectEnd;
    maskStart = o.maskStart;
    maskEnd = o.maskEnd;
    blendSrc = o.blendSrc;
    blendDst = o.blendDst;
    opacityStart = o.opacityStart;
    opacityEnd = o.opacityEnd;
    angleStart = o.angleStart;
    angleEnd = o.angleEnd;
    colorStart = o.colorStart;
    colorEnd = o.colorEnd;
    axisStart = o.axisStart;
    axisEnd = o.axisEnd;
    scaleStart = o.scaleStart;
    scaleEnd = o.scaleEnd;
    translateStart = o.translateStart;
    translateEnd = o.translateEnd;
    moveStart = o.moveStart;
    moveEnd = o.moveEnd;
}

// Carries the sync role that copy leaves alone; syncIndex and syncTime stay the receiver's own.
void CScene::syncCopy(CScene const& o)
{
    syncTrack = o.syncTrack;
    syncEndTime = o.syncEndTime;
    isSync = o.isSync;
    isInsync = o.isInsync;
}

// Differences are taken in 64 bits: wherever the 32-bit ones fit they are the same, and times
// held at the int32 limits (a start far below an end, a sync entry of a huge duration) still
// give a progress on the right side of the scene.
template <> int CScene::valuePosition<int>(int a, int b)
{
    long double v = static_cast<long double>(int64_t(a) - b) * progress + b;
    // Far outside the scene's span the value leaves the int range: saturate there.
    if (v >= 2147483647.0L)
        return INT32_MAX;
    if (v <= -2147483648.0L)
        return INT32_MIN;
    return static_cast<int>(v);
}

template <> float CScene::valuePosition<float>(float a, float b)
{
    long double v = b + (static_cast<long double>(a) - b) * progress;
    return static_cast<float>(v);
}

// progress runs from 1 at startTime to 0 at endTime and is not clamped. A scene that starts
// and ends at the same moment stands at its end values.
void CScene::timeUpdate()
{
    int64_t span = int64_t(startTime) - endTime;
    if (span == 0) {
        progress = 0;
        return;
    }
    int64_t toStart = int64_t(startTime) - timer.elapsed;
    progress = static_cast<float>(1.0L - static_cast<long double>(toStart) / span);
}

static void interpolate(CScene& s, bool anim, VECTOR& cur, const VECTOR& a, const VECTOR& b)
{
    if (anim) {
        cur.x = s.valuePosition(a.x, b.x);
        cur.y = s.valuePosition(a.y, b.y);
        cur.z = s.valuePosition(a.z, b.z);
    } else {
        // Without the flag the start value holds throughout and b is not read.
        cur = a;
    }
}

void CScene::typeUpdate()
{
    objectId = animObject ? valuePosition(objectStart, objectEnd) : objectStart;
    maskId = animMask ? valuePosition(maskStart, maskEnd) : maskStart;
    angle = animAngle ? valuePosition(angleStart, angleEnd) : angleStart;
    interpolate(*this, animRotate, axis, axisStart, axisEnd);
    opacity = animOpacity ? valuePosition(opacityStart, opacityEnd) : opacityStart;
    interpolate(*this, animColor, color, colorStart, colorEnd);
}

void CScene::objUpdate()
{
    interpolate(*this, animTranslate, translation, translateStart, translateEnd);
    interpolate(*this, animScale, scale, scaleStart, scaleEnd);
    // Replaces what typeUpdate stored, so colour alone draws with alpha 1. With neither flag set,
    // GL's current colour stays as it was.
    if (!useOpacity)
        opacity = 1.0f;
    if (useColor)
        glColor4f(color.x, color.y, color.z, opacity);
    else if (useOpacity)
        glColor4f(1, 1, 1, opacity);
    // Vertices meet these calls in reverse: scaled, then rotated about the model's origin, then
    // moved.
    if (useTranslate)
        glTranslatef(translation.x, translation.y, translation.z);
    if (useRotate)
        glRotatef(angle, axis.x, axis.y, axis.z);
    if (useScale)
        glScalef(scale.x, scale.y, scale.z);
}

void CScene::imgUpdate()
{
    if (animMove) {
        position.x = valuePosition(moveStart.x, moveEnd.x);
        position.y = valuePosition(moveStart.y, moveEnd.y);
    } else {
        position = moveStart;
    }
    interpolate(*this, animScale, scale, scaleStart, scaleEnd);
}

bool CScene::isRunning()
{
    // Tested before isInsync, so a scene with both flags runs until syncEndTime. The end moment
    // itself already counts as over.
    if (isSync)
        return timer.elapsed < syncEndTime;
    if (isInsync)
        return false;
    return timer.elapsed < endTime;
}
