/*
 * Fills and empties the globals gfx, script, camera, timer and scene1 directly, so that a test can
 * set up a show without running a loader. solidTexture gives a GL name that a test can hand to
 * addTexture. The add helpers push heap records onto singly linked lists, which own them until a
 * clear helper deletes them. This state outlives a single test, so what one leaves behind is there
 * for the next until it is reset.
 */
#include "support/scenefixture.h"

#include "assets/dir.h"
#include "assets/imageloader.h"
#include "assets/objectloader.h"
#include "script/effect.h"
#include "script/script.h"
#include "shell/camera.h"
#include "shell/timer.h"

#include <GL/gl.h>
#include <vector>

uint32_t solidTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t k = 0; k < pixels.size(); k += 4) {
        pixels[k] = r;
        pixels[k + 1] = g;
        pixels[k + 2] = b;
        pixels[k + 3] = 255;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter reads mipmaps; with level 0 alone the texture would be
    // incomplete and would not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return name;
}

void addTexture(const std::string& name, uint32_t glName, int width, int height)
{
    gfx.textures = new STextures{name, static_cast<int16_t>(width), static_cast<int16_t>(height),
                                 glName, gfx.textures};
}

void addObject(const std::string& name)
{
    SObjects* o = new SObjects;
    o->name = name;
    o->next = gfx.objects;
    gfx.objects = o;
}

void clearObjects()
{
    while (SObjects* o = gfx.objects) {
        // The head moves on before the delete, so the list never starts at a freed record.
        gfx.objects = o->next;
        delete o;
    }
}

void clearRegistries()
{
    while (STextures* t = gfx.textures) {
        gfx.textures = t->next;
        delete t;
    }
    clearObjects();
}

void resetScript()
{
    script.sceneLines.clear();
    script.startTimes.clear();
    // The index goes back together with the lines it counts, or a new timeline would start in its
    // middle.
    script.nextLine = 0;
    script.scenes.clear();
    script.syncs.clear();
    scene1 = CBezier();
}

void resetShow()
{
    resetScript();
    camera.init();
    timer.elapsed = 0;
}

void addLine(int32_t startTime, const std::string& text)
{
    // The two lists run in parallel: entry i of one belongs to entry i of the other, so both grow
    // here.
    script.startTimes.push_back(startTime);
    script.sceneLines.push_back(text);
}

std::string flagNames(const CScene& s)
{
    struct Flag {
        bool CScene::*member;
        const char* name;
    };
    // Row order is output order, and a flag without a row never shows in the text.
    static const Flag flags[] = {
        {&CScene::useBlend, "useBlend"},         {&CScene::useEnvmap, "useEnvmap"},
        {&CScene::useWireframe, "useWireframe"}, {&CScene::useReflect, "useReflect"},
        {&CScene::animRotate, "animRotate"},     {&CScene::animTranslate, "animTranslate"},
        {&CScene::animScale, "animScale"},       {&CScene::animMove, "animMove"},
        {&CScene::animColor, "animColor"},       {&CScene::animAngle, "animAngle"},
        {&CScene::animObject, "animObject"},     {&CScene::animOpacity, "animOpacity"},
        {&CScene::useRotate, "useRotate"},       {&CScene::useTranslate, "useTranslate"},
        {&CScene::useScale, "useScale"},         {&CScene::useMove, "useMove"},
        {&CScene::useBlendFunc, "useBlendFunc"}, {&CScene::useColor, "useColor"},
        {&CScene::useOpacity, "useOpacity"},     {&CScene::useMask, "useMask"},
        {&CScene::animMask, "animMask"},         {&CScene::isSync, "isSync"},
        {&CScene::isInsync, "isInsync"},         {&CScene::useCenter, "useCenter"},
    };
    std::string names;
    for (const Flag& f : flags) {
        if (!(s.*f.member))
            continue;
        if (!names.empty())
            names += ' ';
        names += f.name;
    }
    return names;
}
