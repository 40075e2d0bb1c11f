/*
 * Builds 3DS files in memory as byte strings. make3ds assembles a tree of Chunk values, with
 * meshChunk supplying the branch for one mesh, and writeChunks turns the finished tree into bytes.
 * The little-endian helpers encode the numbers on the way, whatever the byte order of the host.
 */
#include "support/chunkwriter.h"

#include <cstring>

std::string le16(uint16_t v)
{
    // Low byte first: 0x4120 becomes 20 41.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string le32(uint32_t v)
{
    return le16(static_cast<uint16_t>(v & 0xFFFF)) + le16(static_cast<uint16_t>(v >> 16));
}

std::string lef(float v)
{
    uint32_t bits;
    // Copies the bit pattern, where a cast would convert the value: 1.0f is 0x3F800000 and is
    // written 00 00 80 3F.
    std::memcpy(&bits, &v, sizeof bits);
    return le32(bits);
}

std::string cstr(const std::string& s)
{
    return s + std::string(1, '\0');
}

std::string writeChunks(const std::vector<Chunk>& chunks)
{
    std::string out;
    for (const Chunk& c : chunks) {
        // Children are serialised first because the header before them needs their size.
        std::string body = c.data + writeChunks(c.children);
        // The length counts its own header, 2 bytes of id and 4 of length: a chunk holding one
        // le32 gets 6 + 4 = 10. An override changes only this field; the body is still written
        // whole, and the parent counts its real size.
        uint32_t length = c.lengthOverride >= 0 ? static_cast<uint32_t>(c.lengthOverride)
                                                : static_cast<uint32_t>(6 + body.size());
        out += le16(c.id) + le32(length) + body;
    }
    return out;
}

namespace {

Chunk meshChunk(const MeshSpec& m, bool material)
{
    std::string vertices = le16(static_cast<uint16_t>(m.vertices.size()));
    for (const VECTOR& v : m.vertices)
        vertices += lef(v.x) + lef(v.y) + lef(v.z);

    std::string faces = le16(static_cast<uint16_t>(m.faces.size()));
    for (const auto& f : m.faces)
        faces += le16(f[0]) + le16(f[1]) + le16(f[2]) + le16(7);   // flags: all edges visible

    std::string axes;   // local axes and origin, the identity
    const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (float f : identity)
        axes += lef(f);

    Chunk faceList{0x4120, faces, {}};
    if (material) {
        // The name has to match the material that make3ds defines. The group then lists every face
        // index, so the whole mesh uses that material.
        std::string group = cstr("mat") + le16(static_cast<uint16_t>(m.faces.size()));
        for (size_t i = 0; i < m.faces.size(); i++)
            group += le16(static_cast<uint16_t>(i));
        faceList.children.push_back(Chunk{0x4130, group, {}});
    }

    Chunk trimesh{0x4100, "", {Chunk{0x4110, vertices, {}}}};
    if (!m.mapcoords.empty()) {
        std::string uv = le16(static_cast<uint16_t>(m.mapcoords.size()));
        for (const mapcoord_type& c : m.mapcoords)
            uv += lef(c.u) + lef(c.v);
        trimesh.children.push_back(Chunk{0x4140, uv, {}});
    }
    trimesh.children.push_back(Chunk{0x4160, axes, {}});
    // Stored as a copy, so the material group must already be attached to faceList here.
    trimesh.children.push_back(faceList);
    return Chunk{0x4000, cstr(m.name), {trimesh}};
}

}  // namespace

std::string make3ds(const std::vector<MeshSpec>& meshes, const std::string& mapName)
{
    Chunk editor{0x3D3D, "", {Chunk{0x3D3E, le32(3), {}}}};
    bool material = !mapName.empty();
    if (material) {
        Chunk map{0xA200, "", {Chunk{0x0030, le16(100), {}}, Chunk{0xA300, cstr(mapName), {}}}};
        editor.children.push_back(Chunk{0xAFFF, "", {Chunk{0xA000, cstr("mat"), {}}, map}});
    }
    for (const MeshSpec& m : meshes)
        editor.children.push_back(meshChunk(m, material));
    Chunk main{0x4D4D, "", {Chunk{0x0002, le32(3), {}}, editor}};
    return writeChunks({main});
}
