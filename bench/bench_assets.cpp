// Asset loading figures: builds a data folder of 16 JPEGs of 1024 by 1024 and 8 3DS objects of
// 60,000 faces in 6 meshes each, loads it as the player does, and sets our 3DS reading against
// lib3ds on the same files and our texture loading against the bare work of its dependencies
// (libjpeg decoding the same files plus gluBuild2DMipmaps of the same pixels). Then it loads
// single JPEGs of 23200 and 32767 pixels a side, made row by row and never held as pixels, and
// prints the time and the peak resident memory of each load.
// Needs an X display (DISPLAY) for the GL context.
#include "assets/dir.h"
#include "assets/imageloader.h"
#include "assets/objectloader.h"
#include "shell/init.h"
#include "support/chunkwriter.h"
#include "support/glwindow.h"
#include "support/jpegwriter.h"
#include "support/process.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

#if __has_include(<lib3ds/file.h>)
#include <lib3ds/file.h>
// Defined only when the lib3ds header is found, so the benchmark also builds without that library.
#define HAVE_LIB3DS 1
#endif

namespace {

constexpr int kTextures = 16;
constexpr int kTextureSide = 1024;
constexpr int kObjects = 8;
constexpr int kMeshesPerObject = 6;
// makeMesh cuts this into rows of 100 cells with two faces each, so it has to stay a multiple of
// 200.
constexpr int kFacesPerMesh = 10000;
constexpr int kRepeats = 5;

// A fixed seed makes each run of the program build the same pixels and vertex heights, so figures
// from different runs compare.
uint32_t seed = 12345;
uint32_t nextRandom()
{
    seed = seed * 1664525u + 1013904223u;
    // With arithmetic modulo 2^32 the lowest bits repeat after very few steps, so they are dropped
    // before callers take a remainder.
    return seed >> 8;
}

// A photo-like image: smooth gradients with some noise, colour at half resolution.
std::string makeJpeg(int k)
{
    std::vector<uint8_t> px(static_cast<size_t>(kTextureSide) * kTextureSide * 3);
    for (int y = 0; y < kTextureSide; y++)
        for (int x = 0; x < kTextureSide; x++) {
            uint8_t* p = &px[3 * (static_cast<size_t>(y) * kTextureSide + x)];
            int noise = static_cast<int>(nextRandom() % 24);
            // The sum can pass 255 and wraps: x = 1023, k = 15 and noise 23 give 255 + 195 + 23 =
            // 473, stored as 217. Only red depends on k directly, which shifts its ramp from one
            // image to the next.
            p[0] = static_cast<uint8_t>((x / 4 + k * 13 + noise) & 255);
            p[1] = static_cast<uint8_t>((y / 4 + noise) & 255);
            p[2] = static_cast<uint8_t>(((x + y) / 8 + noise) & 255);
        }
    return encodeJpeg(kTextureSide, kTextureSide, px, JpegKind::Baseline, 90, true);
}

// A grid mesh of kFacesPerMesh faces with mapping coordinates.
MeshSpec makeMesh(int k)
{
    MeshSpec m;
    m.name = "mesh" + std::to_string(k);
    // 10000 faces give 100 by 50 cells, so 101 by 51 = 5151 vertices, well inside the 16-bit face
    // indices.
    const int columns = 100, rows = kFacesPerMesh / (2 * columns);   // cells
    for (int y = 0; y <= rows; y++)
        for (int x = 0; x <= columns; x++) {
            m.vertices.push_back({static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(nextRandom() % 1000) / 100.0f});
            m.mapcoords.push_back({x / static_cast<float>(columns), y / static_cast<float>(rows)});
        }
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++) {
            // Vertices lie row by row, 101 to a row: cell x = 0, y = 1 has i = 101 and below =
            // 202. Its two faces, (101, 102, 202) and (102, 203, 202), share the diagonal and wind
            // the same way.
            uint16_t i = static_cast<uint16_t>(y * (columns + 1) + x);
            uint16_t below = static_cast<uint16_t>(i + columns + 1);
            m.faces.push_back({i, static_cast<uint16_t>(i + 1), below});
            m.faces.push_back({static_cast<uint16_t>(i + 1), static_cast<uint16_t>(below + 1), below});
        }
    return m;
}

double seconds(const std::function<void()>& work)
{
    // steady_clock never steps back, so a change of the system time cannot distort a measurement.
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of kRepeats runs; cleanup runs after each, outside the timing.
double best(const std::function<void()>& work, const std::function<void()>& cleanup)
{
    // Starts above any real duration, so the first run replaces it. The minimum is kept because
    // other activity on the machine mostly adds time.
    double t = 1e30;
    for (int r = 0; r < kRepeats; r++) {
        t = std::min(t, seconds(work));
        cleanup();
    }
    return t;
}

void freeObjects()
{
    while (SObjects* o = gfx.objects) {
        // The head moves on before the delete because next lives inside the record; the loop ends
        // with the registry empty and ready for the next run.
        gfx.objects = o->next;
        delete o;
    }
}

void freeTextures()
{
    while (STextures* t = gfx.textures) {
        gfx.textures = t->next;
        // Needs the GL context still current, since the record holds only the name of a texture
        // that GL owns.
        glDeleteTextures(1, &t->glName);
        delete t;
    }
}

// The dependencies' own work for one texture: the library's decode into RGB rows (or, with
// rgba, straight into RGBA rows) with its standard error manager, then the mipmap upload of
// those pixels.
void bareTexture(const std::string& path, std::vector<GLuint>& names, bool rgba)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_decompress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header sets a default output colour space, so the override belongs between that
    // call and jpeg_start_decompress.
    if (rgba)
        cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    // output_components is settled by jpeg_start_decompress: 3 or 4 here. A 1024-pixel RGB row
    // takes 3072 bytes, a multiple of 4, so the packed rows suit GL's default unpack alignment.
    size_t rowBytes = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    unsigned char* pixels = static_cast<unsigned char*>(std::malloc(rowBytes * cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each read advances output_scanline, so the row address is worked out afresh and the loop
        // ends at the image height.
        JSAMPROW row = pixels + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    GLuint id;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The internal format of 4 components matches loadTexture, so the two baselines differ only in
    // the layout of the source pixels.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, rgba ? GL_RGBA : GL_RGB,
                      GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    std::free(pixels);
    // The name is handed back so that the caller can delete the texture outside the timing.
    names.push_back(id);
}

// A field of /proc/self/status in kB (VmRSS: resident now, VmHWM: peak resident).
long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, std::strlen(field), field) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// One huge texture loaded as the player loads it, timed, with the peak resident memory of the
// load alone (the peak is reset just before it).
void hugeTexture(int side)
{
    std::string path = "data/huge" + std::to_string(side) + ".jpg";
    size_t fileBytes = 0;
    {
        std::string bytes = encodeJpegRows(
            side, side,
            [&](int y, uint8_t* row) {
                for (int x = 0; x < side; x++) {
                    row[3 * x] = static_cast<uint8_t>(x / 97);
                    row[3 * x + 1] = static_cast<uint8_t>(y / 89);
                    row[3 * x + 2] = static_cast<uint8_t>((x + y) / 193);
                }
            },
            JpegKind::Baseline, 90, true);
        writeFile(path, bytes);
        fileBytes = bytes.size();
    }
    malloc_trim(0);
    long before = statusKb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";   // resets VmHWM to the current VmRSS
    double t = seconds([&] {
        loadTexture(path);
        glFinish();
    });
    long peak = statusKb("VmHWM:");
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, gfx.textures ? gfx.textures->glName : 0);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    std::printf("texture of %dx%d (%.1f MB of JPEG): %.2f s, level 0 %dx%d, peak resident %.0f MB "
                "(%.0f MB above the %.0f MB before; goal well under 1500 MB)\n",
                side, side, fileBytes / 1e6, t, width, height, peak / 1024.0,
                (peak - before) / 1024.0, before / 1024.0);
    freeTextures();
    std::remove(path.c_str());
}

}  // namespace

int main()
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_assets: needs an X display (set DISPLAY)\n");
        return 1;
    }
    openTestWindow(64, 64);
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return 1;
    std::string dir = makeTempDir();
    mkdir((dir + "/data").c_str(), 0755);
    if (chdir(dir.c_str()) != 0)
        return 1;

    std::printf("building the data folder...\n");
    std::vector<std::string> jpegs, objects;
    for (int k = 0; k < kTextures; k++) {
        jpegs.push_back("data/tex" + std::to_string(10 + k) + ".jpg");
        writeFile(jpegs.back(), makeJpeg(k));
    }
    size_t objectBytes = 0;
    for (int k = 0; k < kObjects; k++) {
        std::vector<MeshSpec> meshes;
        for (int m = 0; m < kMeshesPerObject; m++)
            meshes.push_back(makeMesh(m));
        objects.push_back("data/obj" + std::to_string(k) + ".3ds");
        std::string bytes = make3ds(meshes, "tex10.jpg");
        objectBytes += bytes.size();
        writeFile(objects.back(), bytes);
    }
    size_t jpegBytes = 0;
    for (const std::string& j : jpegs)
        jpegBytes += readFile(j).size();

    // The whole start-up scan, once, as the player runs it.
    double scan = seconds([] {
        einit.dir();
        glFinish();
    });
    int faces = 0;
    for (SObjects* o = gfx.objects; o; o = o->next)
        faces += static_cast<int>(o->polygons.size());
    std::printf("scan of data/: %d textures, %d objects (%d faces in all) in %.1f ms\n", kTextures,
                kObjects, faces, scan * 1e3);
    freeObjects();
    freeTextures();

    double ours3ds = best(
        [&] {
            for (const std::string& p : objects)
                Load3DS(p);
        },
        freeObjects);
    double mb = objectBytes / 1e6;
    std::printf("3DS, ours:   %7.1f ms for %.1f MB (%.0f MB/s)\n", ours3ds * 1e3, mb, mb / ours3ds);
#ifdef HAVE_LIB3DS
    std::vector<Lib3dsFile*> files;
    double lib = best(
        [&] {
            for (const std::string& p : objects)
                files.push_back(lib3ds_file_load(p.c_str()));
        },
        [&] {
            for (Lib3dsFile* f : files)
                lib3ds_file_free(f);
            files.clear();
        });
    std::printf("3DS, lib3ds: %7.1f ms (%.0f MB/s); ours / lib3ds = %.2f (goal at most 0.5)\n",
                lib * 1e3, mb / lib, ours3ds / lib);
#else
    std::printf("3DS, lib3ds: not installed\n");
#endif

    double oursTex = best(
        [&] {
            for (const std::string& p : jpegs)
                loadTexture(p);
            glFinish();
        },
        freeTextures);
    std::vector<GLuint> names;
    auto bareRun = [&](bool rgba) {
        return best(
            [&] {
                for (const std::string& p : jpegs)
                    bareTexture(p, names, rgba);
                glFinish();
            },
            [&] {
                glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
                names.clear();
            });
    };
    double bare = bareRun(false);
    double bareRgba = bareRun(true);
    std::printf("textures, ours:                     %7.1f ms for %d of %dx%d (%.1f MB of JPEG)\n",
                oursTex * 1e3, kTextures, kTextureSide, kTextureSide, jpegBytes / 1e6);
    std::printf("textures, libjpeg + gluBuild2DMipmaps: %7.1f ms; ours / bare = %.2f (goal at "
                "most 1.1)\n",
                bare * 1e3, oursTex / bare);
    std::printf("  the same, decoded straight to RGBA:  %7.1f ms; ours / that = %.2f\n",
                bareRgba * 1e3, oursTex / bareRgba);

    for (int side : {23200, 32767})
        hugeTexture(side);

    (void)!chdir(cwd);
    removeTree(dir);
    return 0;
}
