// JPEG fixtures encoded with libjpeg.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class JpegKind {
    Baseline,     // RGB in, YCbCr baseline file
    Progressive,  // RGB in, progressive file
    Grey,         // one byte a pixel in, greyscale file
    Cmyk,         // four bytes a pixel in (C, M, Y, K as the reader sees them), CMYK file
    CmykPlain,    // as Cmyk, but without the Adobe marker: the inks are not stored inverted
    Ycck,         // as Cmyk, stored as YCCK with the Adobe marker
};

// The bytes of a JPEG file of the given pixels, rows top first.
// Colour is kept at full resolution unless subsampled (2 by 2, as cameras write).
std::string encodeJpeg(int width, int height, const std::vector<uint8_t>& pixels,
                       JpegKind kind = JpegKind::Baseline, int quality = 95,
                       bool subsampled = false);

// The same, with each row made only when it is written: row(y, samples) fills one row of the
// kind's samples, so that no image, however large, is ever held whole.
std::string encodeJpegRows(int width, int height,
                           const std::function<void(int y, uint8_t* samples)>& row,
                           JpegKind kind = JpegKind::Baseline, int quality = 95,
                           bool subsampled = false);

// A solid-colour RGB image of width by height pixels, as encodeJpeg takes it.
std::vector<uint8_t> solidRgb(int width, int height, uint8_t r, uint8_t g, uint8_t b);
