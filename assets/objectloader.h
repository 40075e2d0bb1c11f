// 3DS objects: each file is walked chunk by chunk into one registry record; Show3DS draws a
// record by its registry position (0 is the object loaded last). Lookups give -1 when unknown.
#pragma once

#include "shell/vector.h"

#include <string>
#include <vector>

struct polygon_type {
    int a, b, c;           // corner indices into the mesh's vertices and mapping coordinates
};

struct mapcoord_type {
    float u, v;
};

// One mesh of a file: where its vertices, mapping coordinates and faces start in the record's
// combined arrays, and how many each has. Face indices are relative to the mesh.
struct SMesh {
    int firstVertex, vertexCount;
    int firstMapcoord, mapcoordCount;
    int firstPolygon, polygonCount;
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

int Load3DS(std::string path);
int getObjectNum(std::string name);
int filelength(int fd);
int Show3DS(int index, int texture);
