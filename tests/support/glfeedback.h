// Captures what drawing code sends to GL, through GL feedback mode (GL_3D_COLOR):
// the line segments it produced, in window coordinates with their vertex colours.
#pragma once

#include <functional>
#include <vector>

struct FeedbackVertex {
    float x, y, z;      // window coordinates; z is the depth in [0, 1]
    float r, g, b, a;   // the vertex colour
};

struct FeedbackLine {
    FeedbackVertex from, to;
    bool reset;         // GL_LINE_RESET_TOKEN; Mesa's llvmpipe reports every segment as
                        // GL_LINE_TOKEN, so strips cannot be told apart by this
};

struct FeedbackResult {
    std::vector<FeedbackLine> lines;
    int otherPrimitives = 0;   // points, polygons, bitmaps and pixel rectangles
    bool overflow = false;     // the buffer was too small; lines is then incomplete
};

// Runs draw in feedback mode with room for `capacity` floats and parses what it returned.
FeedbackResult captureFeedback(const std::function<void()>& draw, int capacity = 1 << 20);
