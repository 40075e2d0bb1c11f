// Captures what drawing code sends to GL, through GL feedback mode: the line segments and
// polygons it produced, in window coordinates with their vertex colours and, on request, their
// texture coordinates.
#pragma once

#include <functional>
#include <vector>

struct FeedbackVertex {
    float x, y, z;      // window coordinates; z is the depth in [0, 1]
    float r, g, b, a;   // the vertex colour
    float s, t;         // texture coordinates, after generation; 0 unless asked for
};

struct FeedbackLine {
    FeedbackVertex from, to;
    bool reset;         // GL_LINE_RESET_TOKEN; Mesa's llvmpipe reports every segment as
                        // GL_LINE_TOKEN, so strips cannot be told apart by this
};

struct FeedbackResult {
    std::vector<FeedbackLine> lines;
    std::vector<std::vector<FeedbackVertex>> polygons;   // filled polygons, after clipping
    int otherPrimitives = 0;   // points, polygons, bitmaps and pixel rectangles
    bool overflow = false;     // the buffer was too small; lines is then incomplete
};

// Runs draw in feedback mode with room for `capacity` floats and parses what it returned.
// With withTexture the vertices carry their texture coordinates (GL_4D_COLOR_TEXTURE).
FeedbackResult captureFeedback(const std::function<void()>& draw, int capacity = 1 << 20,
                               bool withTexture = false);
