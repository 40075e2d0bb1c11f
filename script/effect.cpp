// The frame player: frame state and projection, the parse trigger, the walk over the scene list
// with sync re-triggering and erasure, the drawing of each running scene, and the swap.
#include "script/effect.h"

#include "assets/objectloader.h"
#include "script/script.h"
#include "shell/camera.h"
#include "shell/init.h"
#include "shell/timer.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <cstdint>
#include <vector>

CEffect effect;
CBezier scene1;   // zero until the parser copies a scene-number-1 line into it
CKnot scene2;

namespace {

// Records [gapBegin, gapEnd) of script.scenes have ended in the walk of this frame and wait
// for the one erasure at its end; the template search passes over them as over erased records.
std::size_t gapBegin = 0, gapEnd = 0;

// The sync track a sync scene plays, or null when its index names no track or a track
// without entries: such a scene plays its own line and is never re-triggered.
const std::vector<SYNC>* syncEntries(const CScene& s)
{
    if (s.syncTrack < 0 || static_cast<std::size_t>(s.syncTrack) >= script.syncs.size())
        return nullptr;
    const std::vector<SYNC>& entries = script.syncs[s.syncTrack];
    return entries.empty() ? nullptr : &entries;
}

// The first record of the list on the given track, whatever it is (templates, running
// scenes, finished ones not yet walked, the sync scene itself).
CScene* findTemplate(int32_t track)
{
    auto gapFrom = script.scenes.begin() + gapBegin, gapTo = script.scenes.begin() + gapEnd;
    script.search = script.scenes.begin();
    while (script.search != script.scenes.end()) {
        if (script.search == gapFrom && gapFrom != gapTo) {
            script.search = gapTo;
            continue;
        }
        if (script.search->track == track)
            return &*script.search;
        ++script.search;
    }
    return nullptr;
}

void setFrameProjection()
{
    glLoadIdentity();
    glFrustum(-1.33, 1.33, -1, 1, 1.5, 10000);
    camera.render();
}

// Mesa (22.3, llvmpipe) keeps a colour given inside glPushAttrib(GL_CURRENT_BIT) pending when
// no vertex follows it, and glPopAttrib does not take it in: at the next flush it comes back and
// tints the scenes and frames after. An empty primitive before the pop settles it.
void popAttribSettled()
{
    glBegin(GL_POINTS);
    glEnd();
    glPopAttrib();
}

void drawQuad(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
        glTexCoord2f(0, 1);
        glVertex2f(x0, y0);
        glTexCoord2f(0, 0);
        glVertex2f(x0, y1);
        glTexCoord2f(1, 0);
        glVertex2f(x1, y1);
        glTexCoord2f(1, 1);
        glVertex2f(x1, y0);
    glEnd();
}

}  // namespace

// The schedule is kept in syncTime, the first trigger's clock plus the durations played since,
// so late frames never make it drift; a frame re-triggers at most one entry, and a scene that
// has fallen behind catches up over the following frames. The parser sets syncIndex to -1 and
// nothing else makes it negative; the wrap keeps the entry read in range whatever it holds.
// Erased here means ended: the caller erases the record.
static SceneStep bookkeeping(CScene& s)
{
    int32_t now = timer.elapsed;
    const std::vector<SYNC>* entries = s.isSync ? syncEntries(s) : nullptr;
    if (entries) {
        if (s.syncIndex == -1) {
            s.syncIndex = 0;
            SYNC e = (*entries)[0];
            if (CScene* r = findTemplate(e.track)) {
                s.copy(*r);
                s.startTime = now;
                s.syncTime = addTimes(now, e.duration);
                s.endTime = s.syncTime;
            }
            s.syncIndex = 1;
        }
        if (s.syncIndex < 0 || static_cast<std::size_t>(s.syncIndex) >= entries->size())
            s.syncIndex = 0;
    }

    if (!s.isRunning())
        return s.isInsync ? SceneStep::Kept : SceneStep::Erased;

    if (entries && now >= s.endTime) {
        SYNC e = (*entries)[s.syncIndex];
        if (CScene* r = findTemplate(e.track)) {
            s.copy(*r);
            s.startTime = now;
            s.syncTime = addTimes(s.syncTime, e.duration);
            s.endTime = s.syncTime;
        }
        s.syncIndex++;
    }
    return SceneStep::Draw;
}

SceneStep sceneBookkeeping(std::size_t i)
{
    gapBegin = gapEnd = 0;
    SceneStep step = bookkeeping(script.scenes[i]);
    if (step == SceneStep::Erased)
        script.scenes.erase(script.scenes.begin() + static_cast<std::ptrdiff_t>(i));
    return step;
}

// The records that stay are moved down over the ended ones as the walk goes, and the tail is
// erased once at the end. Each record's bookkeeping sees the list as erasing each ended record
// at once would leave it: the ones kept before it, then itself and the ones behind it.
void walkScenes(void (*draw)(CScene&))
{
    std::vector<CScene>& list = script.scenes;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); i++) {
        gapBegin = kept;
        gapEnd = i;
        SceneStep step = bookkeeping(list[i]);
        if (step == SceneStep::Erased)
            continue;
        if (kept != i)
            list[kept] = list[i];
        CScene& s = list[kept++];
        if (step == SceneStep::Draw)
            draw(s);
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
    gapBegin = gapEnd = 0;
}

// Screen pixels with the origin at the bottom left. The rotation comes before the orthographic
// projection, so it turns the whole screen about its centre.
void drawImageScene(CScene& s)
{
    glPushAttrib(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glPushMatrix();
        s.imgUpdate();
        glBlendFunc(s.blendSrc, s.blendDst);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glPushMatrix();
            if (s.useRotate)
                glRotatef(s.angle, s.axis.x, s.axis.y, s.axis.z);
            glOrtho(0, static_cast<double>(einit.width), 0, static_cast<double>(einit.height), 0, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            if (s.useColor)
                glColor4f(s.color.x, s.color.y, s.color.z, s.opacity);
            else if (s.useOpacity)
                glColor4f(1, 1, 1, s.opacity);

            int32_t w = s.imageWidth, h = s.imageHeight;
            double x0 = 0, y0 = 0, x1, y1;
            if (s.useCenter) {
                x0 = einit.width - (einit.width / 2 + w / 2);
                y0 = einit.height - (einit.height / 2 + h / 2);
            }
            if (s.useMove) {
                x0 = s.position.x;
                y0 = s.position.y;
            }
            if (s.useScale) {
                x0 = x0 - 0.5 * (s.scale.x - 1.0) * w;
                y0 = y0 - 0.5 * (s.scale.y - 1.0) * h;
                x1 = x0 + static_cast<double>(s.scale.x) * w;
                y1 = y0 + static_cast<double>(s.scale.y) * h;
            } else {
                x1 = x0 + w;
                y1 = y0 + h;
            }
            float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
            float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);

            // A negative id is a file that is not loaded: its quad is left out rather than
            // drawn with whatever texture happens to be bound.
            if (s.useMask && s.maskId >= 0) {
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.maskId));
                drawQuad(fx0, fy0, fx1, fy1);
            }
            if (s.objectId >= 0) {
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.objectId));
                drawQuad(fx0, fy0, fx1, fy1);
            }
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    popAttribSettled();
    setFrameProjection();
}

// One running record of the walk: its blend, wireframe and envmap state around its drawing.
static void drawScene(CScene& s)
{
    // Switched off in the same order, not reversed.
    if (s.useBlend) {
        glBlendFunc(s.blendSrc, s.blendDst);
        glEnable(GL_BLEND);
    }
    if (s.useWireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (s.useEnvmap) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    }

    if (s.sceneNo == 0) {
        s.timeUpdate();
        s.typeUpdate();
        if (s.type == 0) {
            glPushAttrib(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
            glPushMatrix();
                s.objUpdate();
                Show3DS(s.objectId, s.maskId);
            glPopMatrix();
            popAttribSettled();
        } else if (s.type == 1) {
            drawImageScene(s);
        }
    } else if (s.sceneNo == 1) {
        scene1.Bezier();
    }

    if (s.useBlend)
        glDisable(GL_BLEND);
    if (s.useWireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (s.useEnvmap) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

void CEffect::DrawGLScene()
{
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(3.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Every transform of the frame multiplies onto the projection; the modelview stays the
    // identity, so sphere mapping sees the objects' own normals.
    glMatrixMode(GL_PROJECTION);
    setFrameProjection();

    if (scene2.isRunning())
        scene2.Knot();

    if (script.nextLine >= 0 && static_cast<std::size_t>(script.nextLine) < script.startTimes.size() &&
        timer.elapsed >= script.startTimes[script.nextLine])
        script.parse();

    walkScenes(drawScene);

    SDL_GL_SwapBuffers();
}
