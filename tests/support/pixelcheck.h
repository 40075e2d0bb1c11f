// A gtest check of one back-buffer pixel against a colour, within a small tolerance.
#pragma once

#include "support/glwindow.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

inline std::string showRGB(const RGB& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The tolerance is inclusive and applies to each channel alone: by default 100 matches 98 to 102
// but not 97.
inline bool nearRGB(const RGB& a, const RGB& b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult pixelIs(int x, int y, const RGB& want)
{
    // Read once, so that a failure message shows the very value that was compared. Returning an
    // AssertionResult lets EXPECT_TRUE print that message.
    RGB got = readPixel(x, y);
    if (nearRGB(got, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is " << showRGB(got)
                                         << ", want " << showRGB(want);
}

#define EXPECT_PIXEL(x, y, want) EXPECT_TRUE(pixelIs((x), (y), (want)))
