// The 3DS chunk walk and the object registry, on files made by the chunk writer.
#include "assets/dir.h"
#include "assets/objectloader.h"
#include "support/chunkwriter.h"
#include "support/process.h"
#include "support/scenefixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#if __has_include(<lib3ds/file.h>)
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
// Set only where the lib3ds headers are found; the comparison with lib3ds at the end is built only
// then, and the other tests do not need the library.
#define HAVE_LIB3DS 1
#endif

namespace {

// A temporary folder with data/, made the working directory, and empty registries.
class Objects : public ::testing::Test {
protected:
    // Kept from SetUp so that TearDown can leave and remove the same folder.
    std::string dir;

    void SetUp() override
    {
        dir = enterShowFolder();
        // A fatal failure here skips the test body, which would otherwise write its data/ files
        // into whatever folder is current. TearDown still runs.
        ASSERT_FALSE(dir.empty());
    }

    void TearDown() override
    {
        leaveShowFolder(dir);
    }

    // Loads bytes as data/NAME and gives the new record.
    SObjects* load(const std::string& bytes, const std::string& name = "x.3ds")
    {
        writeFile("data/" + name, bytes);
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        // The record belongs to the registry, so the pointer given back is dead after
        // clearRegistries.
        EXPECT_EQ(Load3DS("data/" + name), 1);
        return gfx.objects;
    }
};

// A 16-bit count, then three floats a vertex: kTri gives 2 + 3 * 12 = 38 bytes. The count is taken
// from the list, so a test that needs a false one writes its bytes by hand.
std::string vertexList(const std::vector<VECTOR>& vs)
{
    std::string d = le16(static_cast<uint16_t>(vs.size()));
    for (const VECTOR& v : vs)
        d += lef(v.x) + lef(v.y) + lef(v.z);
    return d;
}

// Each face takes 8 bytes: three vertex indices and a fourth 16-bit word, the face's flags, left
// at 0 here.
std::string faceList(const std::vector<std::array<uint16_t, 3>>& fs)
{
    std::string d = le16(static_cast<uint16_t>(fs.size()));
    for (const auto& f : fs)
        d += le16(f[0]) + le16(f[1]) + le16(f[2]) + le16(0);
    return d;
}

std::string mapList(const std::vector<mapcoord_type>& ms)
{
    std::string d = le16(static_cast<uint16_t>(ms.size()));
    for (const mapcoord_type& m : ms)
        d += lef(m.u) + lef(m.v);
    return d;
}

Chunk vertexChunk(const std::vector<VECTOR>& vs) { return Chunk{0x4110, vertexList(vs), {}}; }

const std::vector<VECTOR> kTri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
// Differs from kTri in both length and values, so a test can tell from the record which of the two
// lists was read.
const std::vector<VECTOR> kOther = {{5, 6, 7}};

// A name of 20 characters or more leaves no NUL in the field, so the length is bounded; building a
// string from the bare pointer would read on past the array.
std::string field(const char (&f)[20])
{
    return std::string(f, strnlen(f, 20));
}

// Every count the drawing relies on stays within its array, and every mesh inside the arrays.
void expectConsistent(const SObjects& o)
{
    // These are upper bounds, not equalities, because the record's own counts are those of the
    // last list read, while the arrays hold all meshes. A negative count becomes a huge size_t and
    // fails as well.
    EXPECT_LE(static_cast<size_t>(o.polygonCount), o.polygons.size());
    EXPECT_LE(static_cast<size_t>(o.vertexCount), o.vertices.size());
    // Running sums of the meshes so far. Each mesh must start where the one before it ended, and
    // the sums must use up the arrays: meshes of 10 and 6 vertices start at 0 and 10 and need an
    // array of 16.
    size_t v = 0, m = 0, p = 0;
    for (const SMesh& mesh : o.meshes) {
        EXPECT_EQ(static_cast<size_t>(mesh.firstVertex), v);
        EXPECT_EQ(static_cast<size_t>(mesh.firstMapcoord), m);
        EXPECT_EQ(static_cast<size_t>(mesh.firstPolygon), p);
        v += mesh.vertexCount;
        m += mesh.mapcoordCount;
        p += mesh.polygonCount;
    }
    EXPECT_EQ(v, o.vertices.size());
    EXPECT_EQ(m, o.mapcoords.size());
    EXPECT_EQ(p, o.polygons.size());
}

}  // namespace

TEST_F(Objects, SingleMeshFileIsReadWhole)
{
    // The floats can be compared exactly below, since they are stored and read back as the same
    // bits. The index 0xFFFF is beyond the three vertices on purpose: the loader keeps indices as
    // they are in the file.
    MeshSpec m{"box", {{0.25f, 0.5f, 3}, {1, 2, 3}, {-4, 5.5f, 6}},
               {{0, 1, 2}, {2, 1, 0xFFFF}}, {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}}};
    SObjects* o = load(make3ds({m}, "tex.jpg"), "ship.3ds");
    EXPECT_EQ(o->name, "ship.3ds");
    EXPECT_EQ(field(o->objName), "box");
    EXPECT_EQ(field(o->mapName), "tex.jpg");
    EXPECT_EQ(o->vertexCount, 3);
    EXPECT_EQ(o->polygonCount, 2);
    ASSERT_EQ(o->vertices.size(), 3u);
    EXPECT_EQ(o->vertices[2].x, -4);
    EXPECT_EQ(o->vertices[2].y, 5.5f);
    ASSERT_EQ(o->polygons.size(), 2u);
    EXPECT_EQ(o->polygons[1].a, 2);
    EXPECT_EQ(o->polygons[1].c, 65535);   // zero-extended, not -1
    ASSERT_EQ(o->mapcoords.size(), 3u);
    EXPECT_EQ(o->mapcoords[1].u, 0.3f);
    EXPECT_TRUE(o->hasFaces);
    EXPECT_TRUE(o->hasMapping);
    EXPECT_FALSE(o->hasCamera);
    // SetUp left the registry empty, so the first record is also the last in the list.
    EXPECT_EQ(o->next, nullptr);
    ASSERT_EQ(o->meshes.size(), 1u);
    EXPECT_TRUE(o->meshes[0].hasMapping);
    expectConsistent(*o);
}

TEST_F(Objects, RegistryPositionsByExactName)
{
    EXPECT_EQ(getObjectNum("a.3ds"), -1);
    load(make3ds({}), "a.3ds");
    load(make3ds({}), "b.3ds");
    // New records go to the head, so positions count back from the latest load: b.3ds is at 0 and
    // has pushed a.3ds to 1. A name matches only with the same case, with its extension and
    // without the folder.
    EXPECT_EQ(getObjectNum("b.3ds"), 0);
    EXPECT_EQ(getObjectNum("a.3ds"), 1);
    EXPECT_EQ(getObjectNum("B.3ds"), -1);
    EXPECT_EQ(getObjectNum("b"), -1);
    EXPECT_EQ(getObjectNum("data/b.3ds"), -1);
}

TEST_F(Objects, MissingFileRegistersNothing)
{
    // A return of 0 goes with an untouched registry, unlike the empty file in the next test, which
    // loads with 1 and gets a record.
    EXPECT_EQ(Load3DS("data/none.3ds"), 0);
    EXPECT_EQ(gfx.objects, nullptr);
}

// A path that opens but reads nothing: an empty file, and a folder named like an object.
TEST_F(Objects, EmptyFileAndFolderRegisterEmptyRecords)
{
    // On Linux a folder can be opened for reading, but each read from it fails, so the loader sees
    // no bytes.
    mkdir("data/folder.3ds", 0755);
    EXPECT_EQ(Load3DS("data/folder.3ds"), 1);
    // Taken before the next load, which puts its own record at the head.
    SObjects* folder = gfx.objects;
    SObjects* empty = load("", "empty.3ds");
    for (SObjects* o : {folder, empty}) {
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->vertices.empty() && o->polygons.empty() && o->mapcoords.empty());
        EXPECT_FALSE(o->hasFaces || o->hasMapping || o->hasCamera || o->hasCameraRange);
        EXPECT_EQ(o->polygonCount, 0);
        EXPECT_TRUE(o->meshes.empty());
    }
    EXPECT_EQ(getObjectNum("empty.3ds"), 0);
    EXPECT_EQ(getObjectNum("folder.3ds"), 1);
}

// One row of the table: the chunks to write as a file, and what must hold for the record loaded
// from it.
struct WalkCase {
    const char* what;
    std::vector<Chunk> chunks;
    std::function<void(const SObjects&)> check;
};

TEST_F(Objects, ChunkWalkTable)
{
    // A fourth value in a Chunk is the length written in its header instead of the true one.
    // Lengths include the 6 header bytes, so a skipped chunk of length 6 moves the walk no
    // further, and one of 1000 takes it past the end of these small files. Containers are entered
    // without regard to their length, which is why the row with 7 and 0 still finds its vertices.
    const std::vector<WalkCase> cases = {
        {"first chunk need not be the main chunk", {vertexChunk(kTri)},
         [](const SObjects& o) { EXPECT_EQ(o.vertices.size(), 3u); }},
        {"unknown chunk skipped with the table's ids inside it",
         {Chunk{0x1234, "", {vertexChunk(kTri)}}, vertexChunk(kOther)},
         [](const SObjects& o) {
             // The whole of 0x1234 is passed over by its length, with the vertex list inside it.
             // Had the walk gone in, kTri's three vertices would be here too.
             ASSERT_EQ(o.vertices.size(), 1u);
             EXPECT_EQ(o.vertices[0].x, 5);
         }},
        {"container entered whatever length it declares",
         {Chunk{0x4D4D, "", {Chunk{0x3D3D, "", {vertexChunk(kTri)}, 0}}, 7}},
         [](const SObjects& o) { EXPECT_EQ(o.vertices.size(), 3u); }},
        {"map name inside a texture map is read",
         {Chunk{0xAFFF, "", {Chunk{0xA200, "", {Chunk{0xA300, cstr("sky.jpg"), {}}}}}}},
         [](const SObjects& o) { EXPECT_EQ(field(o.mapName), "sky.jpg"); }},
        {"map name inside another map chunk is skipped with it",
         {Chunk{0xAFFF, "", {Chunk{0xA210, "", {Chunk{0xA300, cstr("bump.jpg"), {}}}}}}},
         [](const SObjects& o) { EXPECT_EQ(field(o.mapName), ""); }},
        {"shorter later map name overwrites the start",
         {Chunk{0xA300, cstr("A.JPG"), {}}, Chunk{0xA300, cstr("BB.JPG"), {}}},
         [](const SObjects& o) { EXPECT_EQ(field(o.mapName), "BB.JPG"); }},
        {"shorter name ends at its own NUL",
         {Chunk{0xA300, cstr("BB.JPG"), {}}, Chunk{0xA300, cstr("A.JPG"), {}}},
         [](const SObjects& o) { EXPECT_EQ(field(o.mapName), "A.JPG"); }},
        {"face list of count 0", {Chunk{0x4120, le16(0), {}}},
         [](const SObjects& o) {
             // The flag tells that a face list was met, not that it had faces.
             EXPECT_TRUE(o.hasFaces);
             EXPECT_EQ(o.polygonCount, 0);
         }},
        {"mapping list of count 0", {Chunk{0x4140, le16(0), {}}},
         [](const SObjects& o) {
             EXPECT_TRUE(o.hasMapping);
             EXPECT_TRUE(o.mapcoords.empty());
         }},
        {"camera and its ranges",
         {Chunk{0x4700,
                lef(1) + lef(2) + lef(3) + lef(4) + lef(5) + lef(6) + lef(7) + lef(45),
                {Chunk{0x4720, lef(0.5f) + lef(900), {}}}}},
         [](const SObjects& o) {
             // The eight floats are the camera chunk's own data. The range chunk lies behind them
             // inside the same chunk, so it is found only if the walk goes on right after the
             // floats.
             EXPECT_TRUE(o.hasCamera);
             EXPECT_EQ(o.cameraParams[0], 1);
             EXPECT_EQ(o.cameraParams[7], 45);
             EXPECT_TRUE(o.hasCameraRange);
             EXPECT_EQ(o.cameraRange[0], 0.5f);
             EXPECT_EQ(o.cameraRange[1], 900);
         }},
        {"face list's own sub-chunks are walked",
         {Chunk{0x4120, faceList({{0, 1, 2}}), {Chunk{0x4130, cstr("m") + le16(0), {}},
                                                 vertexChunk(kTri)}}},
         [](const SObjects& o) {
             // After its faces the walk continues with the chunks nested in the list: 0x4130 is
             // skipped by its length, and the vertex list behind it is read.
             EXPECT_EQ(o.polygons.size(), 1u);
             EXPECT_EQ(o.vertices.size(), 3u);
         }},
        {"skip of length 6 moves nothing", {Chunk{0x1111, "", {}, 6}, vertexChunk(kTri)},
         [](const SObjects& o) { EXPECT_EQ(o.vertices.size(), 3u); }},
        {"skip past the end of the file ends the walk",
         {vertexChunk(kOther), Chunk{0x1111, "", {}, 1000}, vertexChunk(kTri)},
         [](const SObjects& o) { EXPECT_EQ(o.vertices.size(), 1u); }},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows write the same x.3ds, so the records of the row before are dropped first and
        // the new one stands alone.
        clearRegistries();
        SObjects* o = load(writeChunks(c.chunks));
        c.check(*o);
        expectConsistent(*o);
    }
}

// A skipped chunk declaring less than its own 6 header bytes ends the walk; what came before is
// kept and registered, what follows is not read.
TEST_F(Objects, SkippedChunkShorterThanItsHeaderEndsTheWalk)
{
    for (int64_t length : {0, 1, 5}) {
        SCOPED_TRACE(length);
        clearRegistries();
        // The chunk of three vertices at the end is intact, so it would show in the record if the
        // walk went on past the bad length.
        std::string bytes = writeChunks({vertexChunk(kOther), Chunk{0x1111, "", {}, length}}) +
                            writeChunks({vertexChunk(kTri)});
        SObjects* o = load(bytes);
        // One vertex is kOther's alone; reading on would have made it four.
        ASSERT_EQ(o->vertices.size(), 1u);
        EXPECT_EQ(o->vertexCount, 1);
        EXPECT_EQ(getObjectNum("x.3ds"), 0);
    }
}

// Names of 20 characters or more fill the 20-byte field without a NUL, and the walk resumes
// after the name's own NUL, so the chunk behind the name is read as written.
TEST_F(Objects, LongObjectNamesKeepTheWalkInStep)
{
    // 19 characters and their NUL just fill the field, 20 leave no room for the NUL, and with 25
    // some characters are lost as well.
    for (size_t length : {19, 20, 25}) {
        SCOPED_TRACE(length);
        clearRegistries();
        std::string name;
        // At these lengths no letter repeats, so a name stored from the wrong place would not
        // compare equal.
        for (size_t i = 0; i < length; i++)
            name += static_cast<char>('a' + i % 26);
        SObjects* o = load(writeChunks({Chunk{0x4000, cstr(name), {vertexChunk(kTri)}}}));
        // All 20 bytes of the field are compared, so for 19 characters the closing NUL is checked
        // too.
        EXPECT_EQ(std::string(o->objName, 20), length == 19 ? cstr(name) : name.substr(0, 20));
        // The vertex list stands directly behind the name. If the loader stopped reading after 20
        // bytes, it would take the rest of the name for a chunk header and lose this list.
        EXPECT_EQ(o->vertices.size(), 3u);
        EXPECT_EQ(o->vertexCount, 3);
    }
}

TEST_F(Objects, LongMapNameKeepsTheWalkInStep)
{
    // With its NUL the name takes 25 bytes, 5 more than the field, and those must be read as well
    // before the vertex list comes.
    std::string name(24, 'm');
    SObjects* o = load(writeChunks({Chunk{0xA300, cstr(name), {}}, vertexChunk(kTri)}));
    EXPECT_EQ(std::string(o->mapName, 20), name.substr(0, 20));
    EXPECT_EQ(o->vertices.size(), 3u);
}

TEST_F(Objects, NameCutByTheEndOfTheFile)
{
    // The header promises 100 bytes but three follow, with no NUL. The name then ends with the
    // file, and the field must still be closed behind it.
    SObjects* o = load(le16(0x4000) + le32(100) + "abc");
    EXPECT_EQ(field(o->objName), "abc");
}

// Lists cut short by the end of the file add only their whole elements, and the counts kept
// follow what was added.
TEST_F(Objects, CutListsAddOnlyWholeElements)
{
    struct Cut {
        const char* what;
        std::string bytes;
        size_t vertices, polygons, mapcoords;
    };
    // The full chunks are 44, 24 and 32 bytes long: 6 of header, 2 of count, then elements of 12,
    // 8 and 8 bytes. Cutting 5 bytes off the vertices leaves 31 bytes of elements, which is two
    // whole vertices and 7 bytes over.
    std::string tri = writeChunks({vertexChunk(kTri)});
    std::string faces = writeChunks({Chunk{0x4120, faceList({{0, 1, 2}, {2, 1, 0}}), {}}});
    std::string uv = writeChunks({Chunk{0x4140, mapList({{0, 0}, {1, 1}, {0, 1}}), {}}});
    const std::vector<Cut> cuts = {
        {"vertex list inside its third vertex", tri.substr(0, tri.size() - 5), 2, 0, 0},
        {"vertex list inside its count", tri.substr(0, 7), 0, 0, 0},
        {"face list inside its second face", faces.substr(0, faces.size() - 1), 0, 1, 0},
        {"mapping list inside its third pair", uv.substr(0, uv.size() - 4), 0, 0, 2},
        {"header cut short", tri + le16(0x4110) + "\x01", 3, 0, 0},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        clearRegistries();
        SObjects* o = load(c.bytes);
        EXPECT_EQ(o->vertices.size(), c.vertices);
        EXPECT_EQ(o->polygons.size(), c.polygons);
        EXPECT_EQ(o->mapcoords.size(), c.mapcoords);
        // Rows that expect no faces need no check here: expectConsistent already holds the count
        // to the size of the empty array.
        if (c.polygons) {
            EXPECT_EQ(o->polygonCount, static_cast<int>(c.polygons));
        }
        if (c.vertices) {
            EXPECT_EQ(o->vertexCount, static_cast<int>(c.vertices));
        }
        expectConsistent(*o);
    }
}

// A count far beyond the rest of the file allocates no more than the file can hold.
TEST_F(Objects, CountLargerThanTheFileAllocatesOnlyWhatItHolds)
{
    // The length is right for two vertices, 6 + 2 + 24 = 32 bytes, and only the count of 65535 is
    // false.
    std::string bytes = le16(0x4110) + le32(6 + 2 + 2 * 12) + le16(65535) + lef(1) + lef(2) +
                        lef(3) + lef(4) + lef(5) + lef(6);
    SObjects* o = load(bytes);
    EXPECT_EQ(o->vertices.size(), 2u);
    EXPECT_EQ(o->vertexCount, 2);
    // Capacity is checked besides size, because reserving room for 65535 vertices and then filling
    // two would leave the size right. The file's 32 bytes have room for two vertices of 12.
    EXPECT_LE(o->vertices.capacity(), bytes.size() / sizeof(VECTOR));

    clearRegistries();
    // The list ends right after its count, so there is nothing to reserve for at all. o is
    // assigned anew because the clear above freed the old record.
    o = load(le16(0x4120) + le32(8) + le16(65535));
    EXPECT_EQ(o->polygonCount, 0);
    EXPECT_EQ(o->polygons.capacity(), 0u);
}

// Every prefix of a real-shaped file: no element read past the end, counts within arrays.
TEST_F(Objects, EveryTruncationStaysConsistent)
{
    MeshSpec a{"a", kTri, {{0, 1, 2}}, {{0, 0}, {1, 0}, {0, 1}}};
    // The second mesh has no mapping, so cuts also fall in a mesh without that list, and the
    // mapping pairs can come only from the first.
    MeshSpec b{"b", {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}, {{0, 1, 2}, {1, 2, 3}}, {}};
    std::string full = make3ds({a, b}, "tex.jpg");
    // Runs from the empty file up to and including the whole one, so cuts fall inside every
    // header, name, count and element.
    for (size_t n = 0; n <= full.size(); n++) {
        SCOPED_TRACE(n);
        clearRegistries();
        SObjects* o = load(full.substr(0, n));
        expectConsistent(*o);
        // A cut may lose elements but not add any; more than was written would mean that bytes
        // were read twice or as the wrong kind of list.
        EXPECT_LE(o->vertices.size(), a.vertices.size() + b.vertices.size());
        EXPECT_LE(o->polygons.size(), a.faces.size() + b.faces.size());
        EXPECT_LE(o->mapcoords.size(), a.mapcoords.size());
    }
}

TEST_F(Objects, SeveralMeshesKeepTheirOwnRanges)
{
    std::vector<VECTOR> va(10), vb(6);
    for (int i = 0; i < 10; i++)
        va[i] = {static_cast<float>(i), 0, 0};
    for (int i = 0; i < 6; i++)
        vb[i] = {0, static_cast<float>(i), 0};
    std::vector<std::array<uint16_t, 3>> fa, fb;
    // The remainders keep the indices within each mesh: at most 7 + 2 = 9 for the ten vertices of
    // the first, and 3 + 2 = 5 for the six of the second.
    for (uint16_t i = 0; i < 12; i++)
        fa.push_back({static_cast<uint16_t>(i % 8), static_cast<uint16_t>(i % 8 + 1),
                      static_cast<uint16_t>(i % 8 + 2)});
    for (uint16_t i = 0; i < 8; i++)
        fb.push_back({static_cast<uint16_t>(i % 4), static_cast<uint16_t>(i % 4 + 1),
                      static_cast<uint16_t>(i % 4 + 2)});
    std::vector<mapcoord_type> mb(6, mapcoord_type{0.5f, 0.5f});
    SObjects* o = load(make3ds({{"first", va, fa, {}}, {"second", vb, fb, mb}}));

    // The arrays hold both meshes, 12 + 8 faces, while the record's counts and name come from the
    // last mesh read.
    EXPECT_EQ(o->polygons.size(), 20u);
    EXPECT_EQ(o->polygonCount, 8);    // the last face list's count
    EXPECT_EQ(o->vertexCount, 6);
    EXPECT_EQ(field(o->objName), "second");
    EXPECT_TRUE(o->hasMapping);
    ASSERT_EQ(o->meshes.size(), 2u);
    const SMesh& m0 = o->meshes[0];
    const SMesh& m1 = o->meshes[1];
    EXPECT_EQ(m0.vertexCount, 10);
    EXPECT_EQ(m0.polygonCount, 12);
    EXPECT_FALSE(m0.hasMapping);
    EXPECT_EQ(m1.firstVertex, 10);
    EXPECT_EQ(m1.vertexCount, 6);
    EXPECT_EQ(m1.firstPolygon, 12);
    EXPECT_EQ(m1.polygonCount, 8);
    EXPECT_TRUE(m1.hasMapping);
    // The first mesh has no mapping, so the second one's pairs start at 0 although its vertices
    // start at 10. The three offsets have to be kept apart.
    EXPECT_EQ(m1.firstMapcoord, 0);
    EXPECT_EQ(m1.mapcoordCount, 6);
    // Face 12 is the first of the second mesh. Its index 0 means vertex 10 of the array, so
    // whoever draws it has to add firstVertex.
    EXPECT_EQ(o->polygons[12].a, 0);   // indices stay relative to their own mesh
    expectConsistent(*o);
}

// A second list of a kind inside one object starts a mesh of its own.
TEST_F(Objects, RepeatedListStartsANewMesh)
{
    SObjects* o = load(writeChunks({vertexChunk(kTri), Chunk{0x4120, faceList({{0, 1, 2}}), {}},
                                    vertexChunk(kOther), Chunk{0x4120, faceList({{0, 0, 0}}), {}}}));
    // No object chunk separates the lists; the second vertex list alone opens the new mesh, and
    // the face list after it joins that mesh, which has no faces yet.
    ASSERT_EQ(o->meshes.size(), 2u);
    EXPECT_EQ(o->meshes[1].firstVertex, 3);
    EXPECT_EQ(o->meshes[1].vertexCount, 1);
    EXPECT_EQ(o->meshes[1].polygonCount, 1);
    expectConsistent(*o);
}

#ifdef HAVE_LIB3DS
namespace {

// Deterministic meshes of varied sizes, values and mapping.
std::vector<MeshSpec> generatedMeshes(uint32_t seed, int meshes, bool mapping)
{
    // A linear congruential generator whose unsigned state wraps at 32 bits, so a seed gives the
    // same meshes on each run. The lowest 8 bits are dropped, as they repeat after short periods.
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<MeshSpec> out;
    for (int m = 0; m < meshes; m++) {
        MeshSpec spec;
        // With up to ten meshes the names sort in file order; m10 would come before m2 and upset
        // the comparison by position.
        spec.name = "m" + std::to_string(m);   // lib3ds keeps meshes sorted by name
        // From 3 to 202 vertices, so the index draws below never take a remainder by 0.
        int nv = 3 + static_cast<int>(next() % 200);
        // The values inside the braces are evaluated from left to right, so the order of the draws
        // is fixed too.
        for (int i = 0; i < nv; i++)
            spec.vertices.push_back({(next() % 20001) / 100.0f - 100, (next() % 2001) / 7.0f,
                                     -static_cast<float>(next() % 1000) / 3.0f});
        int nf = 1 + static_cast<int>(next() % 300);
        for (int i = 0; i < nf; i++)
            spec.faces.push_back({static_cast<uint16_t>(next() % nv),
                                  static_cast<uint16_t>(next() % nv),
                                  static_cast<uint16_t>(next() % nv)});
        // Every third mesh goes without mapping, so one file mixes both kinds: of seven meshes,
        // numbers 2 and 5 have none.
        if (mapping && m % 3 != 2)
            for (int i = 0; i < nv; i++)
                spec.mapcoords.push_back({(next() % 1000) / 999.0f, (next() % 1000) / 999.0f});
        out.push_back(spec);
    }
    return out;
}

}  // namespace

TEST_F(Objects, AgreesWithLib3dsOnGeneratedFiles)
{
    struct Gen {
        uint32_t seed;
        int meshes;
        bool mapping;
        const char* map;
    };
    const Gen gens[] = {{1, 1, true, "tex.jpg"}, {2, 1, false, ""}, {3, 4, true, "a.jpg"},
                        {4, 7, true, ""},        {5, 3, false, "b.jpg"}};
    for (const Gen& g : gens) {
        SCOPED_TRACE(g.seed);
        clearRegistries();
        std::vector<MeshSpec> specs = generatedMeshes(g.seed, g.meshes, g.mapping);
        SObjects* o = load(make3ds(specs, g.map));
        // This is the file that load has just written under its default name, so both readers get
        // the same bytes.
        Lib3dsFile* file = lib3ds_file_load("data/x.3ds");
        ASSERT_NE(file, nullptr);
        size_t k = 0;
        for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next, k++) {
            // Checked before the index is used, in case lib3ds finds more meshes than our loader
            // did.
            ASSERT_LT(k, o->meshes.size());
            const SMesh& ours = o->meshes[k];
            ASSERT_EQ(static_cast<int>(mesh->points), ours.vertexCount);
            for (int i = 0; i < ours.vertexCount; i++) {
                const VECTOR& v = o->vertices[ours.firstVertex + i];
                // Exact equality is right here: both sides hold the float as it stands in the
                // file, with no arithmetic between.
                ASSERT_EQ(v.x, mesh->pointL[i].pos[0]);
                ASSERT_EQ(v.y, mesh->pointL[i].pos[1]);
                ASSERT_EQ(v.z, mesh->pointL[i].pos[2]);
            }
            ASSERT_EQ(static_cast<int>(mesh->faces), ours.polygonCount);
            for (int i = 0; i < ours.polygonCount; i++) {
                const polygon_type& f = o->polygons[ours.firstPolygon + i];
                ASSERT_EQ(f.a, mesh->faceL[i].points[0]);
                ASSERT_EQ(f.b, mesh->faceL[i].points[1]);
                ASSERT_EQ(f.c, mesh->faceL[i].points[2]);
            }
            ASSERT_EQ(static_cast<int>(mesh->texels), ours.mapcoordCount);
            EXPECT_EQ(mesh->texels > 0, ours.hasMapping);
            for (int i = 0; i < ours.mapcoordCount; i++) {
                ASSERT_EQ(o->mapcoords[ours.firstMapcoord + i].u, mesh->texelL[i][0]);
                ASSERT_EQ(o->mapcoords[ours.firstMapcoord + i].v, mesh->texelL[i][1]);
            }
        }
        // The loop ends with lib3ds's list, so this catches meshes that only our loader found.
        EXPECT_EQ(k, o->meshes.size());
        lib3ds_file_free(file);
    }
}
#endif
