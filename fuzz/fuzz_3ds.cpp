// Fuzzes the 3DS reader on a file of the input, then walks every face as the object drawing
// does and checks each corner it would read against the arrays.
#include "assets/dir.h"
#include "assets/objectloader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One file for every input, removed at exit.
char inputPath[] = "/tmp/fuzz3ds.XXXXXX";

bool makeInputFile()
{
    int fd = mkstemp(inputPath);
    if (fd < 0)
        return false;
    close(fd);
    std::atexit([] { unlink(inputPath); });
    return true;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = makeInputFile();
    if (!ready)
        return 0;
    std::string path = inputPath;
    FILE* file = std::fopen(inputPath, "wb");
    if (!file)
        return 0;
    if (size)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    gfx.objects = nullptr;
    check(Load3DS(path) == 1);
    SObjects* o = gfx.objects;
    check(o && static_cast<size_t>(o->polygonCount) <= o->polygons.size());
    check(static_cast<size_t>(o->vertexCount) <= o->vertices.size());
    // No list can hold more elements than the file has bytes for.
    check(o->vertices.size() * 12 + o->polygons.size() * 8 + o->mapcoords.size() * 8 <= size);

    float sum = 0;
    for (const SMesh& mesh : o->meshes) {
        check(mesh.firstVertex >= 0 && mesh.vertexCount >= 0 &&
              static_cast<size_t>(mesh.firstVertex) + mesh.vertexCount <= o->vertices.size());
        check(mesh.firstMapcoord >= 0 && mesh.mapcoordCount >= 0 &&
              static_cast<size_t>(mesh.firstMapcoord) + mesh.mapcoordCount <= o->mapcoords.size());
        check(mesh.firstPolygon >= 0 && mesh.polygonCount >= 0 &&
              static_cast<size_t>(mesh.firstPolygon) + mesh.polygonCount <= o->polygons.size());
        for (int f = 0; f < mesh.polygonCount; f++) {
            const polygon_type& face = o->polygons[mesh.firstPolygon + f];
            if (!faceDrawable(mesh, face))
                continue;
            for (int i : {face.a, face.b, face.c}) {
                size_t v = static_cast<size_t>(mesh.firstVertex) + i;
                check(i >= 0 && v < o->vertices.size());
                sum += o->vertices[v].x;
                if (mesh.hasMapping) {
                    size_t m = static_cast<size_t>(mesh.firstMapcoord) + i;
                    check(m < o->mapcoords.size());
                    sum += o->mapcoords[m].u;
                }
            }
        }
    }
    volatile float keep = sum;
    (void)keep;
    delete o;
    gfx.objects = nullptr;
    return 0;
}
