#include "assets/imageloader.h"

#include "assets/dir.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <csetjmp>
#include <cstdlib>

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

// Header and pixels of the decompressor's source into image. Sizes the texture registry cannot
// hold are refused, through the error manager, before any pixel is decoded. The library's
// errors leave image->pixels, if allocated, to the caller.
void decompressImage(j_decompress_ptr cinfo, tImageJPG* image, int channels, bool bottomUp,
                     long maxPixels)
{
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width > kMaxTextureSide || cinfo->image_height > kMaxTextureSide)
        ERREXIT1(cinfo, JERR_IMAGE_TOO_BIG, kMaxTextureSide);
    if (maxPixels != kNoPixelLimit &&
        static_cast<long>(cinfo->image_width) * cinfo->image_height > maxPixels)
        ERREXIT(cinfo, JERR_WIDTH_OVERFLOW);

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
    jpeg_stdio_src(&decoder->cinfo, file);
    image = static_cast<tImageJPG*>(std::calloc(1, sizeof(tImageJPG)));
    if (!image)
        ERREXIT1(&decoder->cinfo, JERR_OUT_OF_MEMORY, 0);
    decompressImage(&decoder->cinfo, image, channels, bottomUp, maxPixels);
    jpeg_destroy_decompress(&decoder->cinfo);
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

void loadTexture(std::string path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // Top row first, so that the image's top-left pixel is texel (0, 0).
    tImageJPG* image = decodeJpeg(file, path.c_str(), 4, false);
    std::fclose(file);
    if (!image) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &id);
        return;
    }
    STextures* record = new STextures;
    record->name = path.substr(std::min<size_t>(5, path.size()));
    record->glName = id;
    record->imageWidth = static_cast<int16_t>(image->imageWidth);
    record->imageHeight = static_cast<int16_t>(image->imageHeight);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, record->imageWidth, record->imageHeight, GL_RGBA,
                      GL_UNSIGNED_BYTE, image->pixels);
    std::free(image->pixels);
    std::free(image);
    record->next = gfx.textures;
    gfx.textures = record;
    glBindTexture(GL_TEXTURE_2D, 0);
}

int getTextureNum(std::string name)
{
    int position = 0;
    for (STextures* t = gfx.textures; t; t = t->next, position++)
        if (t->name == name)
            return position;
    return -1;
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
