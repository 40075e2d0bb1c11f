/*
 * Compresses rows of samples into a JPEG held in memory, using libjpeg. encodeJpeg wraps
 * encodeJpegRows with a callback that copies rows out of a full image, so both share one set of
 * compression settings.
 */
#include "support/jpegwriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::string encodeJpegRows(int width, int height,
                           const std::function<void(int y, uint8_t* samples)>& row, JpegKind kind,
                           int quality, bool subsampled)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard handler prints a fatal error and exits the process, so a width of 0 ends the
    // program instead of returning an empty string.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    bool cmyk = kind == JpegKind::Cmyk || kind == JpegKind::CmykPlain || kind == JpegKind::Ycck;
    if (kind == JpegKind::Grey) {
        cinfo.input_components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
    } else if (cmyk) {
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
    } else {
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
    }
    // Reads in_color_space, so that must be set first, and overwrites the settings changed below,
    // so those must come after.
    jpeg_set_defaults(&cinfo);
    if (kind == JpegKind::Ycck)
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    if (kind == JpegKind::CmykPlain)
        cinfo.write_Adobe_marker = FALSE;
    jpeg_set_quality(&cinfo, quality, TRUE);
    // The first component at twice the others' resolution is 4:2:0; all at 1 keeps every colour.
    for (int c = 0; c < cinfo.num_components; c++) {
        // Subsampled RGB input gets factors 2, 1, 1; greyscale stays at 1 because it has no other
        // component to be finer than.
        int factor = c == 0 && subsampled && cinfo.num_components > 1 ? 2 : 1;
        cinfo.comp_info[c].h_samp_factor = factor;
        cinfo.comp_info[c].v_samp_factor = factor;
    }
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&cinfo);

    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> samples(static_cast<size_t>(width) * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        row(static_cast<int>(cinfo.next_scanline), samples.data());
        JSAMPROW line = samples.data();
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocates the buffer and leaves it to the caller, so it is copied out and then
    // freed here; size is final only after jpeg_finish_compress.
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::string encodeJpeg(int width, int height, const std::vector<uint8_t>& pixels, JpegKind kind,
                       int quality, bool subsampled)
{
    bool cmyk = kind == JpegKind::Cmyk || kind == JpegKind::CmykPlain || kind == JpegKind::Ycck;
    // Must agree with input_components in encodeJpegRows: 10 pixels take 10 bytes in grey, 40 in
    // the CMYK kinds and 30 in RGB. pixels must hold height such rows.
    size_t rowBytes = static_cast<size_t>(width) * (kind == JpegKind::Grey ? 1 : cmyk ? 4 : 3);
    return encodeJpegRows(
        width, height,
        [&](int y, uint8_t* samples) {
            std::copy_n(pixels.data() + rowBytes * y, rowBytes, samples);
        },
        kind, quality, subsampled);
}

std::vector<uint8_t> solidRgb(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
    }
    return pixels;
}
