// The scene record: which keywords its line gave, its times, what it shows, its sync role, and
// for every animated quantity the current, start and end values. Plain data, copied by value.
#pragma once

#include "shell/vector.h"

#include <cstdint>

struct POINT2 {
    float x, y;
};

class CScene {
public:
    // Flags: which keywords the line gave.
    bool useBlend;
    bool useEnvmap;
    bool useWireframe;
    bool useReflect;
    bool animRotate;
    bool animTranslate;
    bool animScale;
    bool animMove;
    bool animColor;
    bool animAngle;
    bool animObject;
    bool animOpacity;
    bool useRotate;
    bool useTranslate;
    bool useScale;
    bool useMove;
    bool useBlendFunc;
    bool useColor;
    bool useOpacity;
    bool useMask;
    bool animMask;
    bool isSync;           // driven by a sync track
    bool isInsync;         // a template for the sync tracks
    bool useCenter;

    int32_t duration;      // ms
    int32_t startTime;     // ms on the show clock
    int32_t endTime;       // ms; 0 when the line gives no duration
    int32_t syncEndTime;   // ms; end of the whole sync scene
    int32_t track;         // list order key, and how sync entries find templates
    int32_t type;          // 0 object, 1 image, anything else draws nothing
    int32_t objectId, objectStart, objectEnd;  // registry position (object) or GL name (image)
    int32_t maskId, maskStart, maskEnd;        // GL texture names
    int32_t blendSrc, blendDst;                // GL blend factors
    int32_t imageWidth, imageHeight;           // pixels
    int32_t syncTrack;     // index into the script's sync tracks
    int32_t syncIndex;     // next entry of that track; -1 before the first trigger
    int32_t syncTime;      // scheduled end of the current sync entry
    int32_t sceneNo;       // 0 ordinary, 1 the Bezier tube
    float opacity, opacityStart, opacityEnd;
    float angle, angleStart, angleEnd;         // degrees
    float progress;        // 1 at startTime falling to 0 at endTime, not clamped
    VECTOR color, colorStart, colorEnd;
    VECTOR axis, axisStart, axisEnd;
    VECTOR scale, scaleStart, scaleEnd;
    VECTOR translation, translateStart, translateEnd;
    POINT2 position, moveStart, moveEnd;       // pixels, origin bottom left

    void copy(CScene const& other);
    void syncCopy(CScene const& other);
    template <typename T> T valuePosition(T a, T b);
    void timeUpdate();
    void typeUpdate();
    void objUpdate();
    void imgUpdate();
    bool isRunning();
};

template <> int CScene::valuePosition<int>(int a, int b);
template <> float CScene::valuePosition<float>(float a, float b);

// The sum of two clock values or durations, held at the int32 limits instead of wrapping: a
// scene whose end lies past the clock's range runs to the end of the show.
inline int32_t addTimes(int32_t a, int32_t b)
{
    int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}
