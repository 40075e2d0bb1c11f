/*
 * Runs a drawing callback in GL feedback mode and turns the float stream GL writes back into lines
 * and polygons. The capture switches the mode, draws, switches back to learn how much was written,
 * then walks the buffer token by token. One layout, fixed by withTexture, sets both the format
 * asked of GL and the stride of the parse, so the two must agree.
 */
#include "support/glfeedback.h"

#include <GL/gl.h>

namespace {

// GL_3D_COLOR: x y z r g b a. GL_4D_COLOR_TEXTURE: x y z w r g b a s t r q.
struct Layout {
    bool texture;
    size_t size() const { return texture ? 12 : 7; }
};

// Advances i by exactly layout.size() floats and checks no bounds, so the caller must first make
// sure a whole vertex remains.
FeedbackVertex readVertex(const std::vector<GLfloat>& buf, size_t& i, Layout layout)
{
    FeedbackVertex v{};
    v.x = buf[i++];
    v.y = buf[i++];
    v.z = buf[i++];
    if (layout.texture)
        i++;   // w
    v.r = buf[i++];
    v.g = buf[i++];
    v.b = buf[i++];
    v.a = buf[i++];
    if (layout.texture) {
        float s = buf[i++], t = buf[i++];
        i++;   // r
        float q = buf[i++];
        // Divides out the homogeneous q, so s = 1 with q = 2 gives 0.5; a zero q leaves s and t
        // undivided.
        v.s = q != 0 ? s / q : s;
        v.t = q != 0 ? t / q : t;
    }
    return v;
}

}  // namespace

FeedbackResult captureFeedback(const std::function<void()>& draw, int capacity, bool withTexture)
{
    FeedbackResult result;
    const Layout layout{withTexture};
    std::vector<GLfloat> buf(static_cast<size_t>(capacity));
    // GL needs the buffer set before it enters feedback mode, and writes to it until the mode
    // changes back.
    glFeedbackBuffer(capacity, withTexture ? GL_4D_COLOR_TEXTURE : GL_3D_COLOR, buf.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint count = glRenderMode(GL_RENDER);
    // A negative count means overflow; the full buffer is still parsed, and the length checks
    // below drop a record cut off at its end.
    if (count < 0) {
        result.overflow = true;
        count = capacity;
    }
    const size_t n = static_cast<size_t>(count);
    const size_t vertexSize = layout.size();
    size_t i = 0;
    while (i < n) {
        GLint token = static_cast<GLint>(buf[i++]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            if (i + 2 * vertexSize > n)
                break;
            FeedbackLine line;
            line.reset = token == GL_LINE_RESET_TOKEN;
            line.from = readVertex(buf, i, layout);
            line.to = readVertex(buf, i, layout);
            result.lines.push_back(line);
        } else if (token == GL_POLYGON_TOKEN) {
            if (i >= n)
                break;
            size_t vertices = static_cast<size_t>(buf[i++]);
            // A triangle without texture needs 3 * 7 = 21 floats after its vertex count.
            if (i + vertices * vertexSize > n)
                break;
            std::vector<FeedbackVertex> polygon;
            for (size_t k = 0; k < vertices; ++k)
                polygon.push_back(readVertex(buf, i, layout));
            result.polygons.push_back(polygon);
            ++result.otherPrimitives;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
                   token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            i += vertexSize;
            ++result.otherPrimitives;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            // Skips the one value that follows a pass-through token.
            ++i;
        } else {
            break;   // not a token: the rest cannot be parsed
        }
    }
    return result;
}
