// 3DS objects: each file is walked chunk by chunk into one registry record; Show3DS draws a
// record by its registry position (0 is the object loaded last). Lookups give -1 when unknown.
#pragma once

#include "shell/vector.h"

#include <cstddef>
#include <string>
#include <vector>

struct polygon_type {
    int a, b, c;           // corner indices into the mesh's vertices and mapping coordinates
};

struct mapcoord_type {
    float u, v;
};

// One mesh of a file: where its vertices, mapping coordinates and faces start in the record's
// combined arrays, and how many each has. Face indices are relative to the mesh. A new mesh
// starts at each object block or triangle mesh chunk, and wherever a list of a kind the current
// mesh already has comes up.
struct SMesh {
    int firstVertex, vertexCount;
    int firstMapcoord, mapcoordCount;
    int firstPolygon, polygonCount;
    bool hasMapping;               // the mesh has a mapping-coordinates chunk of its own
};

struct SObjects {
    std::string name;              // registry name: the file name as listed in data/
    char objName[20];              // name of the last object block read
    char mapName[20];              // file name of the last texture map read
    int vertexCount;               // count of the last vertex list
    int polygonCount;              // count of the last face list
    std::vector<polygon_type> polygons;
    std::vector<mapcoord_type> mapcoords;
    std::vector<VECTOR> vertices;
    bool hasCamera;
    float cameraParams[8];         // position xyz, target xyz, bank, lens
    bool hasCameraRange;
    float cameraRange[2];          // near, far
    bool hasMapping;
    bool hasFaces;
    SObjects* next;                // the object loaded before this one
    std::vector<SMesh> meshes;     // per-mesh ranges of the arrays above, in file order

    SObjects();
};

// The reader's scratch records: each vertex, face or mapping pair passes through one of these.
extern VECTOR tmpXYZ;
extern polygon_type tmppolygon;
extern mapcoord_type tmpmapcoord;

// 0 when the file cannot be opened (nothing registered), else 1 with a new record at the head.
int Load3DS(std::string path);
// The chunk walk of Load3DS over a file's bytes, into an empty record. Cut chunks add only the
// elements read whole; a skipped chunk shorter than its own header ends the walk.
void walkChunks(const unsigned char* data, size_t size, SObjects& object);
int getObjectNum(std::string name);
// The size in bytes of an open file, as fstat reports it. In a namespace of its own: mingw's
// <io.h> declares a ::filelength of another type.
namespace orvalin {
int filelength(int fd);
}
// Draws the object at a registry position with a GL texture name, or with the texture its file
// names when texture is negative. Always 1.
int Show3DS(int index, int texture);
// Whether Show3DS draws a face of a mesh: every corner inside the mesh's vertices, and inside
// its mapping coordinates when it has them.
bool faceDrawable(const SMesh& mesh, const polygon_type& face);
