#include "assets/imageloader.h"

#include "assets/dir.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// The project's own libjpeg error manager: messages name the file, and a fatal error jumps
// back to the decoder's one bail-out path instead of ending the process.
struct JpegError {
    jpeg_error_mgr mgr;    // first, so the library's pointer to it is a pointer to this
    jmp_buf jump;
    const char* path;
    char warning[JMSG_LENGTH_MAX];   // the file's first warning, shown once the outcome is known
};

// Kept on the heap so that nothing the library changes lives in the setjmp frame.
struct JpegDecoder {
    jpeg_decompress_struct cinfo;
    JpegError err;
};

// A fatal error: one line with the library's message, then back to the bail-out path.
[[noreturn]] void exitJpeg(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::fprintf(stderr, "Orvalin: %s: %s; not loaded\n", err->path, text);
    std::longjmp(err->jump, 1);
}

// As the library's own, the first warning of a file is kept and trace messages are dropped;
// the warning is shown when the file has loaded, so that a failing file gives one line.
void emitJpegMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    if (cinfo->err->num_warnings == 0)
        (*cinfo->err->format_message)(cinfo, reinterpret_cast<JpegError*>(cinfo->err)->warning);
    cinfo->err->num_warnings++;
}

inline unsigned char scale255(int a, int b)
{
    return static_cast<unsigned char>((a * b + 127) / 255);
}

// One decoded scanline of the library's output colour space into channels bytes a pixel.
// Adobe's CMYK files store every ink inverted, as most writers do.
void convertRow(const JSAMPLE* in, unsigned char* out, int width, J_COLOR_SPACE space,
                bool invertedInk, int channels)
{
    for (int x = 0; x < width; x++, out += channels) {
        switch (space) {
        case JCS_GRAYSCALE:
            out[0] = out[1] = out[2] = in[x];
            break;
        case JCS_CMYK: {
            const JSAMPLE* p = in + 4 * x;
            int c = p[0], m = p[1], y = p[2], k = p[3];
            if (!invertedInk) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            out[0] = scale255(c, k);
            out[1] = scale255(m, k);
            out[2] = scale255(y, k);
            break;
        }
        default:   // RGB
            out[0] = in[3 * x];
            out[1] = in[3 * x + 1];
            out[2] = in[3 * x + 2];
            break;
        }
        if (channels == 4)
            out[3] = 255;
    }
}

// Memory the library may take for one file. Only files of several scans (progressive ones)
// keep every coefficient of the image, at full size whatever the output scale; one that needs
// more than this is refused with the library's message rather than take gigabytes.
constexpr long kJpegLibraryMemory = 768L << 20;   // bytes

// Header and pixels of the decompressor's source into image. Sizes the texture registry cannot
// hold are refused, through the error manager, before any pixel is decoded, and a file over
// maxPixels is decoded at a reduced scale. The library's errors leave image->pixels, if
// allocated, to the caller.
void decompressImage(j_decompress_ptr cinfo, tImageJPG* image, int channels, bool bottomUp,
                     long maxPixels)
{
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width > kMaxTextureSide || cinfo->image_height > kMaxTextureSide)
        ERREXIT1(cinfo, JERR_IMAGE_TOO_BIG, kMaxTextureSide);
    image->fileWidth = static_cast<int>(cinfo->image_width);
    image->fileHeight = static_cast<int>(cinfo->image_height);
    if (maxPixels != kNoPixelLimit &&
        static_cast<long>(cinfo->image_width) * cinfo->image_height > maxPixels) {
        // The largest reduced scale within the budget; the library scales in its inverse DCT,
        // so no full-size row is ever made.
        cinfo->scale_num = 1;
        for (cinfo->scale_denom = 2;; cinfo->scale_denom *= 2) {
            jpeg_calc_output_dimensions(cinfo);
            if (static_cast<long>(cinfo->output_width) * cinfo->output_height <= maxPixels)
                break;
            if (cinfo->scale_denom == 8)
                ERREXIT(cinfo, JERR_WIDTH_OVERFLOW);
        }
    }

    // Colour files decode straight into the rows; grey and CMYK go through a scanline buffer.
    bool direct = false;
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
        cinfo->out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo->out_color_space = JCS_CMYK;
        break;
    default:
#ifdef JCS_EXTENSIONS
        cinfo->out_color_space = channels == 4 ? JCS_EXT_RGBA : JCS_RGB;
        direct = true;
#else
        cinfo->out_color_space = JCS_RGB;
        direct = channels == 3;
#endif
        break;
    }
    jpeg_start_decompress(cinfo);
    int expected = cinfo->out_color_space == JCS_GRAYSCALE ? 1
                   : cinfo->out_color_space == JCS_CMYK    ? 4
                   : direct                                ? channels
                                                           : 3;
    if (cinfo->output_components != expected)
        ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);

    int width = static_cast<int>(cinfo->output_width);
    int height = static_cast<int>(cinfo->output_height);
    image->imageWidth = width;
    image->imageHeight = height;
    image->rowBytes = channels * width;
    image->pixels = static_cast<unsigned char*>(
        std::calloc(static_cast<size_t>(image->rowBytes) * height, 1));
    if (!image->pixels)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    JSAMPARRAY scanline = nullptr;
    if (!direct)
        scanline = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                width * cinfo->output_components, 1);

    while (cinfo->output_scanline < cinfo->output_height) {
        int k = static_cast<int>(cinfo->output_scanline);
        unsigned char* row = image->pixels + static_cast<size_t>(image->rowBytes) *
                                                 (bottomUp ? height - 1 - k : k);
        JSAMPROW target = direct ? row : scanline[0];
        if (jpeg_read_scanlines(cinfo, &target, 1) != 1)
            break;
        if (!direct)
            convertRow(scanline[0], row, width, cinfo->out_color_space, cinfo->saw_Adobe_marker,
                       channels);
    }
    if (cinfo->output_scanline < cinfo->output_height)
        jpeg_abort_decompress(cinfo);
    else
        jpeg_finish_decompress(cinfo);
}

}  // namespace

tImageJPG* decodeJpeg(FILE* file, const char* path, int channels, bool bottomUp, long maxPixels)
{
    JpegDecoder* decoder = static_cast<JpegDecoder*>(std::calloc(1, sizeof(JpegDecoder)));
    if (!decoder)
        return nullptr;
    tImageJPG* volatile image = nullptr;   // changes between setjmp and a longjmp
    decoder->cinfo.err = jpeg_std_error(&decoder->err.mgr);
    decoder->err.mgr.error_exit = exitJpeg;
    decoder->err.mgr.emit_message = emitJpegMessage;
    decoder->err.path = path;
    if (setjmp(decoder->err.jump)) {
        jpeg_destroy_decompress(&decoder->cinfo);
        if (image) {
            std::free(image->pixels);
            std::free(image);
        }
        std::free(decoder);
        return nullptr;
    }
    jpeg_create_decompress(&decoder->cinfo);
    decoder->cinfo.mem->max_memory_to_use = kJpegLibraryMemory;
    jpeg_stdio_src(&decoder->cinfo, file);
    image = static_cast<tImageJPG*>(std::calloc(1, sizeof(tImageJPG)));
    if (!image)
        ERREXIT1(&decoder->cinfo, JERR_OUT_OF_MEMORY, 0);
    decompressImage(&decoder->cinfo, image, channels, bottomUp, maxPixels);
    unsigned scale = decoder->cinfo.scale_denom;
    jpeg_destroy_decompress(&decoder->cinfo);
    if (scale > 1)
        std::fprintf(stderr,
                     "Orvalin: %s: %dx%d is over %ld pixels; decoded at 1/%u scale, %dx%d\n", path,
                     image->fileWidth, image->fileHeight, maxPixels, scale, image->imageWidth,
                     image->imageHeight);
    if (decoder->err.warning[0])
        std::fprintf(stderr, "Orvalin: %s: %s; loaded as decoded\n", path, decoder->err.warning);
    std::free(decoder);
    return image;
}

void Decompress_JPEG(jpeg_decompress_struct* cinfo, tImageJPG* image)
{
    decompressImage(cinfo, image, 3, true, kNoPixelLimit);
}

tImageJPG* Load_JPEG(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    tImageJPG* image = decodeJpeg(file, path, 3, true);
    std::fclose(file);
    return image;
}

namespace {

// The power of two gluBuild2DMipmaps takes for a side: the one at or below it, or the one
// above when the side is at least three quarters of that.
int nearestPower(int side)
{
    for (int p = 1;; p *= 2, side >>= 1) {
        if (side == 1)
            return p;
        if (side == 3)
            return 4 * p;
    }
}

// The level-0 sides gluBuild2DMipmaps chooses for an RGBA image: each side's nearest power of
// two, then both halved (each down to 1) until GL accepts level 1 of the halves, as a proxy.
void mipmapSides(int width, int height, int& outWidth, int& outHeight)
{
    outWidth = nearestPower(width);
    outHeight = nearestPower(height);
    for (;;) {
        int w1 = outWidth > 1 ? outWidth / 2 : 1;
        int h1 = outHeight > 1 ? outHeight / 2 : 1;
        GLint fits = 0;
        glTexImage2D(GL_PROXY_TEXTURE_2D, 1, 4, w1, h1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &fits);
        if (fits)
            return;
        if (outWidth == 1 && outHeight == 1)
            break;
        outWidth = w1;
        outHeight = h1;
    }
    // Not even 1 by 1 passed the proxy: GLU then clamps each side to the largest texture size.
    GLint largest = 1;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    outWidth = std::min<int>(nearestPower(width), largest);
    outHeight = std::min<int>(nearestPower(height), largest);
}

// For each of n outputs along one axis of m inputs: output i covers inputs [i m / n, (i+1) m / n),
// and each input it touches is weighted by the overlap, in units of 1 / n of an input, so that
// an output's weights sum to m. taps[first[i] .. first[i + 1]) are output i's (input, weight).
struct Taps {
    std::vector<int> first;
    std::vector<std::pair<int, uint32_t>> taps;
};

Taps boxTaps(int m, int n)
{
    Taps t;
    for (int i = 0; i < n; i++) {
        t.first.push_back(static_cast<int>(t.taps.size()));
        int64_t lo = static_cast<int64_t>(i) * m, hi = lo + m;   // in 1 / n of an input
        for (int64_t j = lo / n; j * n < hi; j++) {
            int64_t overlap = std::min(hi, (j + 1) * n) - std::max(lo, j * n);
            t.taps.emplace_back(static_cast<int>(j), static_cast<uint32_t>(overlap));
        }
    }
    t.first.push_back(static_cast<int>(t.taps.size()));
    return t;
}

// Box-filter resample of RGBA pixels: each output texel is the exact area average of the input
// under it, in every row and column alike. Works one output row at a time, so beyond the two
// images it needs two rows of sums.
void resampleRgba(const unsigned char* in, int width, int height, unsigned char* out,
                  int outWidth, int outHeight)
{
    Taps across = boxTaps(width, outWidth), down = boxTaps(height, outHeight);
    std::vector<uint32_t> row(4 * static_cast<size_t>(outWidth));   // one input row, across
    std::vector<uint64_t> sum(4 * static_cast<size_t>(outWidth));
    int rowOf = -1;   // the input row held in row
    const double scale = 1.0 / (static_cast<double>(width) * height);
    for (int y = 0; y < outHeight; y++) {
        std::fill(sum.begin(), sum.end(), 0);
        for (int k = down.first[y]; k < down.first[y + 1]; k++) {
            int source = down.taps[k].first;
            if (source != rowOf) {
                const unsigned char* p = in + 4 * static_cast<size_t>(width) * source;
                for (int x = 0; x < outWidth; x++) {
                    uint32_t r = 0, g = 0, b = 0, a = 0;
                    for (int j = across.first[x]; j < across.first[x + 1]; j++) {
                        const unsigned char* q = p + 4 * across.taps[j].first;
                        uint32_t w = across.taps[j].second;
                        r += w * q[0];
                        g += w * q[1];
                        b += w * q[2];
                        a += w * q[3];
                    }
                    uint32_t* o = &row[4 * static_cast<size_t>(x)];
                    o[0] = r;
                    o[1] = g;
                    o[2] = b;
                    o[3] = a;
                }
                rowOf = source;
            }
            uint64_t w = down.taps[k].second;
            for (size_t c = 0; c < sum.size(); c++)
                sum[c] += w * row[c];
        }
        unsigned char* o = out + 4 * static_cast<size_t>(outWidth) * y;
        for (size_t c = 0; c < sum.size(); c++)
            o[c] = static_cast<unsigned char>(std::min(255.0, sum[c] * scale + 0.5));
    }
}

}  // namespace

void loadTexture(std::string path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    // Decoded before a texture name is made, so that a file that fails takes none. Top row
    // first, so that the image's top-left pixel is texel (0, 0).
    tImageJPG* image = decodeJpeg(file, path.c_str(), 4, false, kTexturePixelBudget);
    std::fclose(file);
    if (!image)
        return;
    STextures* record = new STextures;
    record->name = path.substr(std::min<size_t>(5, path.size()));
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    record->glName = id;
    record->imageWidth = static_cast<int16_t>(image->fileWidth);
    record->imageHeight = static_cast<int16_t>(image->fileHeight);

    // GLU's own scaling to power-of-two sides blackens the last row when only the width changes,
    // so the image is brought to the sides it would choose here, and GLU only builds the levels.
    int width = 0, height = 0;
    mipmapSides(image->imageWidth, image->imageHeight, width, height);
    unsigned char* pixels = image->pixels;
    if (width != image->imageWidth || height != image->imageHeight) {
        pixels = static_cast<unsigned char*>(std::malloc(4 * static_cast<size_t>(width) * height));
        if (pixels)
            resampleRgba(image->pixels, image->imageWidth, image->imageHeight, pixels, width,
                         height);
        std::free(image->pixels);
    }
    std::free(image);
    if (pixels)
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::free(pixels);
    record->next = gfx.textures;
    gfx.textures = record;
    glBindTexture(GL_TEXTURE_2D, 0);
}

int getTextureNum(const char* name, size_t length)
{
    int position = 0;
    for (STextures* t = gfx.textures; t; t = t->next, position++)
        if (t->name.size() == length && std::memcmp(t->name.data(), name, length) == 0)
            return position;
    return -1;
}

int getTextureNum(std::string name)
{
    return getTextureNum(name.data(), name.size());
}

// Index -1 passes the not-found value through; 0 and other negative indices address the head.
int getTexture(int index, int attribute)
{
    if (index == -1)
        return -1;
    STextures* t = gfx.textures;
    for (int k = 0; k < index && t; k++)
        t = t->next;
    if (!t)
        return -1;
    switch (attribute) {
    case 0:
        return static_cast<int>(t->glName);
    case 1:
        return t->imageWidth;
    case 2:
        return t->imageHeight;
    default:
        return -1;
    }
}
