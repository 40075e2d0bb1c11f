/*
 * Runs the drawing with GL in feedback mode, where primitives come back as floats in a buffer and
 * no pixels are drawn, then walks that buffer token by token. Lines are kept with both end points;
 * other primitives are skipped by their size and counted.
 */
#include "support/glfeedback.h"

#include <GL/gl.h>

// Takes seven floats, the GL_3D_COLOR layout in RGBA mode, and moves i past them; the caller
// checks that they are there.
static FeedbackVertex readVertex(const std::vector<GLfloat>& buf, size_t& i)
{
    FeedbackVertex v;
    v.x = buf[i++];
    v.y = buf[i++];
    v.z = buf[i++];
    v.r = buf[i++];
    v.g = buf[i++];
    v.b = buf[i++];
    v.a = buf[i++];
    return v;
}

FeedbackResult captureFeedback(const std::function<void()>& draw, int capacity)
{
    FeedbackResult result;
    std::vector<GLfloat> buf(static_cast<size_t>(capacity));
    // GL requires the buffer to be set before feedback mode is entered.
    glFeedbackBuffer(capacity, GL_3D_COLOR, buf.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative value on overflow.
    GLint count = glRenderMode(GL_RENDER);
    if (count < 0) {
        result.overflow = true;
        count = capacity;
    }
    const size_t n = static_cast<size_t>(count);
    const size_t vertexSize = 7;
    size_t i = 0;
    while (i < n) {
        GLint token = static_cast<GLint>(buf[i++]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            // An overflow can cut the last record short; a line needs 14 floats after its token.
            if (i + 2 * vertexSize > n)
                break;
            FeedbackLine line;
            line.reset = token == GL_LINE_RESET_TOKEN;
            line.from = readVertex(buf, i);
            line.to = readVertex(buf, i);
            result.lines.push_back(line);
        } else if (token == GL_POLYGON_TOKEN) {
            if (i >= n)
                break;
            // A polygon gives its vertex count first: a triangle takes 1 + 3 * 7 = 22 floats after
            // the token.
            size_t vertices = static_cast<size_t>(buf[i++]);
            i += vertices * vertexSize;
            ++result.otherPrimitives;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
                   token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            i += vertexSize;
            ++result.otherPrimitives;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
        } else {
            break;   // not a token: the rest cannot be parsed
        }
    }
    return result;
}
