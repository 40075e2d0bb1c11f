#include "assets/objectloader.h"

#include "assets/dir.h"
#include "assets/imageloader.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

VECTOR tmpXYZ;
polygon_type tmppolygon;
mapcoord_type tmpmapcoord;

SObjects::SObjects()
    : objName{}, mapName{}, vertexCount(0), polygonCount(0), hasCamera(false), cameraParams{},
      hasCameraRange(false), cameraRange{}, hasMapping(false), hasFaces(false), next(nullptr)
{
}

namespace {

constexpr size_t kChunkHeaderBytes = 6;   // id (2) and length (4)
constexpr size_t kVertexBytes = 12;       // x, y, z
constexpr size_t kFaceBytes = 8;          // a, b, c and the face flags
constexpr size_t kMapcoordBytes = 8;      // u, v
constexpr size_t kNameBytes = 20;         // objName and mapName

// The walk's position in the file's bytes. A read that does not fit in what remains takes
// nothing and moves the position to the end, which ends the walk as the end of the file does.
struct ChunkReader {
    const unsigned char* data;
    size_t size;
    size_t pos;

    size_t remaining() const { return size - pos; }

    bool fits(size_t bytes)
    {
        if (bytes <= remaining())
            return true;
        pos = size;
        return false;
    }

    // Little-endian fields; the caller has checked that they fit.
    uint16_t u16()
    {
        uint16_t v = static_cast<uint16_t>(data[pos] | data[pos + 1] << 8);
        pos += 2;
        return v;
    }

    uint32_t u32()
    {
        uint32_t v = static_cast<uint32_t>(data[pos]) | static_cast<uint32_t>(data[pos + 1]) << 8 |
                     static_cast<uint32_t>(data[pos + 2]) << 16 |
                     static_cast<uint32_t>(data[pos + 3]) << 24;
        pos += 4;
        return v;
    }

    float f32()
    {
        uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // The name rule: copy up to 20 bytes into the field, stopping after a NUL; the field is not
    // cleared first. The walk resumes after the name's NUL even when the name is longer.
    void name(char* field)
    {
        size_t copied = 0;
        while (pos < size) {
            char c = static_cast<char>(data[pos++]);
            if (copied < kNameBytes)
                field[copied++] = c;
            if (c == '\0')
                return;
        }
    }

    // How many whole elements of a list of count can still be read; when the list is cut
    // short, the position goes to the end after them.
    size_t wholeElements(uint16_t count, size_t elementBytes) const
    {
        return std::min<size_t>(count, remaining() / elementBytes);
    }
};

enum MeshList { kVertexList, kMappingList, kFaceList };

// Hands out the mesh that a vertex, mapping or face list belongs to, opening a new one after an
// object block or triangle mesh chunk and when the current mesh already has a list of the kind.
struct MeshTracker {
    SObjects& object;
    bool open = false;
    bool has[3] = {false, false, false};

    void close() { open = false; }

    SMesh& meshFor(MeshList list)
    {
        if (!open || has[list]) {
            SMesh mesh{};
            mesh.firstVertex = static_cast<int>(object.vertices.size());
            mesh.firstMapcoord = static_cast<int>(object.mapcoords.size());
            mesh.firstPolygon = static_cast<int>(object.polygons.size());
            object.meshes.push_back(mesh);
            open = true;
            has[kVertexList] = has[kMappingList] = has[kFaceList] = false;
        }
        has[list] = true;
        return object.meshes.back();
    }
};

void readVertexList(ChunkReader& in, SObjects& o, MeshTracker& meshes)
{
    if (!in.fits(2))
        return;
    uint16_t count = in.u16();
    size_t whole = in.wholeElements(count, kVertexBytes);
    SMesh& mesh = meshes.meshFor(kVertexList);
    size_t base = o.vertices.size();
    o.vertices.resize(base + whole);
    for (size_t i = 0; i < whole; i++) {
        tmpXYZ.x = in.f32();
        tmpXYZ.y = in.f32();
        tmpXYZ.z = in.f32();
        o.vertices[base + i] = tmpXYZ;
    }
    mesh.vertexCount = static_cast<int>(whole);
    o.vertexCount = static_cast<int>(whole);
    if (whole < count)
        in.pos = in.size;
}

void readFaceList(ChunkReader& in, SObjects& o, MeshTracker& meshes)
{
    o.hasFaces = true;
    if (!in.fits(2))
        return;
    uint16_t count = in.u16();
    size_t whole = in.wholeElements(count, kFaceBytes);
    SMesh& mesh = meshes.meshFor(kFaceList);
    size_t base = o.polygons.size();
    o.polygons.resize(base + whole);
    for (size_t i = 0; i < whole; i++) {
        tmppolygon.a = in.u16();
        tmppolygon.b = in.u16();
        tmppolygon.c = in.u16();
        in.pos += 2;   // face flags, dropped
        o.polygons[base + i] = tmppolygon;
    }
    mesh.polygonCount = static_cast<int>(whole);
    o.polygonCount = static_cast<int>(whole);
    if (whole < count)
        in.pos = in.size;
}

void readMappingList(ChunkReader& in, SObjects& o, MeshTracker& meshes)
{
    o.hasMapping = true;
    if (!in.fits(2))
        return;
    uint16_t count = in.u16();
    size_t whole = in.wholeElements(count, kMapcoordBytes);
    SMesh& mesh = meshes.meshFor(kMappingList);
    size_t base = o.mapcoords.size();
    o.mapcoords.resize(base + whole);
    for (size_t i = 0; i < whole; i++) {
        tmpmapcoord.u = in.f32();
        tmpmapcoord.v = in.f32();
        o.mapcoords[base + i] = tmpmapcoord;
    }
    mesh.hasMapping = true;
    mesh.mapcoordCount = static_cast<int>(whole);
    if (whole < count)
        in.pos = in.size;
}

// Reads up to n floats whole into values; the number read.
int readFloats(ChunkReader& in, float* values, int n)
{
    int i = 0;
    for (; i < n && in.fits(4); i++)
        values[i] = in.f32();
    return i;
}

}  // namespace

void walkChunks(const unsigned char* data, size_t size, SObjects& o)
{
    ChunkReader in{data, size, 0};
    MeshTracker meshes{o};
    while (in.pos < in.size) {
        if (!in.fits(kChunkHeaderBytes))
            break;
        uint16_t id = in.u16();
        uint32_t length = in.u32();
        switch (id) {
        case 0x4D4D:   // main
        case 0x3D3D:   // editor
        case 0xAFFF:   // material block
        case 0xA200:   // texture map
        case 0xB000:   // keyframer
        case 0xB002:   // object node
            break;
        case 0x4000:   // object block: its name, then its sub-chunks
            in.name(o.objName);
            meshes.close();
            break;
        case 0x4100:   // triangle mesh
            meshes.close();
            break;
        case 0x4110:
            readVertexList(in, o, meshes);
            break;
        case 0x4120:
            readFaceList(in, o, meshes);
            break;
        case 0x4140:
            readMappingList(in, o, meshes);
            break;
        case 0x4700:   // camera: 8 floats, then its sub-chunks
            if (readFloats(in, o.cameraParams, 8) == 8)
                o.hasCamera = true;
            break;
        case 0x4720:   // camera ranges
            o.hasCameraRange = true;
            readFloats(in, o.cameraRange, 2);
            break;
        case 0xA300:   // map file name
            in.name(o.mapName);
            break;
        default:
            // A length below the header's own size would step back or stay: end the walk
            // there and keep what was read, as at the end of the file.
            if (length < kChunkHeaderBytes)
                return;
            if (in.fits(length - kChunkHeaderBytes))
                in.pos += length - kChunkHeaderBytes;
            break;
        }
    }
}

int Load3DS(std::string path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    // The whole file in one read; a path that opens but cannot be read (a folder) reads as empty.
    int length = orvalin::filelength(fileno(file));
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max(0, length)));
    size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);

    SObjects* object = new SObjects;
    object->name = path.substr(std::min<size_t>(5, path.size()));
    walkChunks(bytes.data(), bytes.size(), *object);
    object->next = gfx.objects;
    gfx.objects = object;
    return 1;
}

int getObjectNum(std::string name)
{
    int position = 0;
    for (SObjects* o = gfx.objects; o; o = o->next, position++)
        if (o->name == name)
            return position;
    return -1;
}

int orvalin::filelength(int fd)
{
    struct stat st {};
    fstat(fd, &st);
    return static_cast<int>(st.st_size);
}

namespace {

// Whether Show3DS goes on from the chosen record to next, the record that directly follows the
// last one drawn. The Windows build draws every following record of the same name, which draws
// the same, since registry names are unique; the Linux build draws the chosen record alone.
bool drawsNext(const SObjects& chosen, const SObjects& next)
{
#if defined(_WIN32)
    return next.name == chosen.name;
#else
    (void)chosen;
    (void)next;
    return false;
#endif
}

}  // namespace

bool faceDrawable(const SMesh& mesh, const polygon_type& face)
{
    const int corners[3] = {face.a, face.b, face.c};
    for (int i : corners) {
        if (i < 0 || i >= mesh.vertexCount)
            return false;
        if (mesh.hasMapping && i >= mesh.mapcoordCount)
            return false;
    }
    return true;
}

int Show3DS(int index, int texture)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    if (index < 0)
        return 1;
    SObjects* o = gfx.objects;
    for (int k = 0; o && k < index; k++)
        o = o->next;
    if (!o)
        return 1;

    // One pass a record: the index-th, and in the Windows build the records that follow it.
    for (const SObjects* chosen = o; o && (o == chosen || drawsNext(*chosen, *o)); o = o->next) {
        glPushMatrix();
            if (texture >= 0) {
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
            } else {
                // Looked up in place: a copy of a 16 to 20 byte name would allocate every frame.
                size_t length = strnlen(o->mapName, sizeof o->mapName);
                int t = getTexture(getTextureNum(o->mapName, length), 0);
                if (t >= 0)
                    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t));
            }
            // Every face of every mesh, its corners looked up in that mesh's own vertices and
            // mapping coordinates; a mesh without mapping coordinates takes its positions
            // instead.
            glBegin(GL_TRIANGLES);
            for (const SMesh& mesh : o->meshes) {
                const VECTOR* vertices = o->vertices.data() + mesh.firstVertex;
                const mapcoord_type* mapcoords = o->mapcoords.data() + mesh.firstMapcoord;
                const polygon_type* faces = o->polygons.data() + mesh.firstPolygon;
                for (int f = 0; f < mesh.polygonCount; f++) {
                    if (!faceDrawable(mesh, faces[f]))
                        continue;
                    const int corners[3] = {faces[f].a, faces[f].b, faces[f].c};
                    for (int i : corners) {
                        const VECTOR& p = vertices[i];
                        if (o->hasFaces)
                            glNormal3f(p.x, p.y, p.z);
                        if (mesh.hasMapping)
                            glTexCoord2f(mapcoords[i].u, mapcoords[i].v);
                        else
                            glTexCoord3f(p.x, p.y, p.z);
                        glVertex3f(p.x, p.y, p.z);
                    }
                }
            }
            glEnd();
        glPopMatrix();
    }
    return 1;
}
