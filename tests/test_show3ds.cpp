// Object drawing: triangles and their textures checked by reading the drawn pixels back.
#include "assets/dir.h"
#include "assets/imageloader.h"
#include "assets/objectloader.h"
#include "support/chunkwriter.h"
#include "support/glwindow.h"
#include "support/jpegwriter.h"
#include "support/process.h"
#include "support/scenefixture.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <cstdlib>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

// Every allocation of this program through operator new is counted while countAllocations is
// set. All the plain forms are replaced, so that each delete meets the new it belongs to; the
// deletes stay out of line, where the compiler cannot take free after new for a mismatch.
namespace {
bool countAllocations = false;
long allocations = 0;

void* allocate(std::size_t size) noexcept
{
    if (countAllocations)
        allocations++;
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete[](void* p) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

constexpr int kSize = 64;   // window side in pixels

const RGB kBlack{0, 0, 0}, kWhite{255, 255, 255};

bool close(RGB p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 12 && std::abs(p.b - b) <= 12;
}

// The pixel under a point given in the frame's normalised coordinates.
RGB at(float x, float y)
{
    return readPixel(static_cast<int>((x + 1) * kSize / 2), static_cast<int>((y + 1) * kSize / 2));
}

std::vector<uint8_t> frame()
{
    std::vector<uint8_t> px(kSize * kSize * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

size_t litPixels()
{
    size_t n = 0;
    std::vector<uint8_t> px = frame();
    for (size_t i = 0; i < px.size(); i += 3)
        n += px[i] || px[i + 1] || px[i + 2];
    return n;
}

class Drawing : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        openTestWindow(kSize, kSize);
        dir = enterShowFolder();
        ASSERT_FALSE(dir.empty());
        // As in a frame: transforms go onto the projection matrix, here the identity.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        clear();
    }

    void TearDown() override
    {
        leaveShowFolder(dir);
    }

    void clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }

    // Loads a texture from a JPEG of the pixels; its GL name.
    GLuint texture(const std::string& name, int w, int h, const std::vector<uint8_t>& px)
    {
        writeFile("data/" + name, encodeJpeg(w, h, px, JpegKind::Baseline, 100));
        loadTexture("data/" + name);
        return gfx.textures->glName;
    }

    // Loads an object; its registry position (0, the last loaded).
    int object(const std::string& bytes, const std::string& name = "o.3ds")
    {
        writeFile("data/" + name, bytes);
        Load3DS("data/" + name);
        return getObjectNum(name);
    }
};

// Four quadrants of the image: top left red, top right green, bottom left blue, bottom right
// white (the image's top row is t = 0).
std::vector<uint8_t> quadrants()
{
    std::vector<uint8_t> px;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            static const uint8_t colours[4][3] = {
                {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            const uint8_t* c = colours[(y >= 8) * 2 + (x >= 8)];
            px.insert(px.end(), c, c + 3);
        }
    return px;
}

std::vector<mapcoord_type> allAt(float u, float v, size_t n)
{
    return std::vector<mapcoord_type>(n, mapcoord_type{u, v});
}

// A triangle in the lower left of the frame.
const std::vector<VECTOR> kLowerLeft = {{-0.9f, -0.9f, 0}, {-0.1f, -0.9f, 0}, {-0.9f, -0.1f, 0}};

}  // namespace

// The texture: one given by the caller wins; a negative one means the map the file names,
// matched exactly; no match leaves texture name 0, and the object takes the plain colour.
TEST_F(Drawing, TextureChoice)
{
    GLuint red = texture("red.jpg", 8, 8, solidRgb(8, 8, 255, 0, 0));
    GLuint green = texture("green.jpg", 8, 8, solidRgb(8, 8, 0, 255, 0));
    MeshSpec tri{"t", kLowerLeft, {{0, 1, 2}}, allAt(0.5f, 0.5f, 3)};
    struct Case {
        const char* map;
        int texture;
        GLuint bound;
        int r, g, b;
    };
    const Case cases[] = {
        {"red.jpg", -1, red, 255, 0, 0},
        {"red.jpg", static_cast<int>(green), green, 0, 255, 0},
        {"RED.JPG", -1, 0, 255, 255, 255},
        {"", -1, 0, 255, 255, 255},
        {"", static_cast<int>(red), red, 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.texture));
        clearObjects();
        int index = object(make3ds({tri}, c.map));
        clear();
        EXPECT_EQ(Show3DS(index, c.texture), 1);
        EXPECT_EQ(boundTexture(), static_cast<GLint>(c.bound));
        RGB inside = at(-0.7f, -0.7f);
        EXPECT_TRUE(close(inside, c.r, c.g, c.b))
            << int(inside.r) << "," << int(inside.g) << "," << int(inside.b);
        EXPECT_EQ(at(0.5f, 0.5f), kBlack);
        EXPECT_EQ(at(-0.2f, -0.2f), kBlack);   // beyond the hypotenuse
    }
}

// An index outside the registry draws nothing, pushes no matrix and leaves texture name 0.
TEST_F(Drawing, IndexOutsideTheRegistryDrawsNothing)
{
    GLuint red = texture("red.jpg", 8, 8, solidRgb(8, 8, 255, 0, 0));
    for (int index : {0, -1}) {
        glBindTexture(GL_TEXTURE_2D, red);
        EXPECT_EQ(Show3DS(index, -1), 1);   // empty registry
        EXPECT_EQ(boundTexture(), 0);
    }
    int index = object(make3ds({{"t", kLowerLeft, {{0, 1, 2}}, {}}}, "red.jpg"));
    ASSERT_EQ(index, 0);

    GLint depth = 0, maxDepth = 0;
    glGetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &maxDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    for (; depth < maxDepth; depth++)
        glPushMatrix();
    while (glGetError() != GL_NO_ERROR) {
    }
    for (int bad : {-1, -7, 1, 5}) {
        SCOPED_TRACE(bad);
        glBindTexture(GL_TEXTURE_2D, red);
        EXPECT_EQ(Show3DS(bad, -1), 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));   // a push would overflow
        EXPECT_EQ(boundTexture(), 0);
    }
    EXPECT_EQ(litPixels(), 0u);
    Show3DS(0, -1);   // a real object does push: on the full stack that overflows
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_OVERFLOW));
    for (glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth); depth > 1; depth--)
        glPopMatrix();
}

// Several meshes: every face of every mesh, each against its own vertices and mapping
// coordinates; a mesh without mapping takes its positions as texture coordinates.
TEST_F(Drawing, SeveralMeshesDrawnWhole)
{
    texture("quads.jpg", 16, 16, quadrants());
    MeshSpec a{"a", kLowerLeft, {{0, 1, 2}}, allAt(0.25f, 0.25f, 3)};   // red quadrant
    MeshSpec b{"b",
               {{0.1f, -0.9f, 0}, {0.9f, -0.9f, 0}, {0.9f, -0.1f, 0}, {0.1f, -0.1f, 0}},
               {{0, 1, 2}, {0, 2, 3}},
               allAt(0.75f, 0.25f, 4)};   // green quadrant
    // s = x and t = y: x in [-0.9, -0.5] repeats to s in [0.1, 0.5], y in [0.5, 0.9] is the
    // image's lower half: blue.
    MeshSpec c{"c", {{-0.9f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.9f, 0.9f, 0}}, {{0, 1, 2}}, {}};
    int index = object(make3ds({a, b, c}, "quads.jpg"));
    GLfloat before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    Show3DS(index, -1);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_TRUE(std::equal(before, before + 16, after));

    EXPECT_TRUE(close(at(-0.7f, -0.7f), 255, 0, 0));
    EXPECT_TRUE(close(at(0.7f, -0.7f), 0, 255, 0));    // b's first face
    EXPECT_TRUE(close(at(0.3f, -0.3f), 0, 255, 0));    // b's second face
    EXPECT_TRUE(close(at(-0.78f, 0.62f), 0, 0, 255));  // c
    EXPECT_EQ(at(0.5f, 0.5f), kBlack);
}

// A face with a corner outside its mesh's vertices, or outside its mapping coordinates when the
// mesh has them, is left out; the other faces are drawn as if it were not there.
TEST_F(Drawing, FacesWithBadCornersAreNotDrawn)
{
    MeshSpec good{"g", kLowerLeft, {{0, 1, 2}}, {}};
    clearObjects();
    Show3DS(object(make3ds({good})), -1);
    std::vector<uint8_t> reference = frame();
    ASSERT_GT(litPixels(), 0u);

    MeshSpec bad = good;
    bad.faces = {{0, 1, 3}, {0, 1, 2}, {65535, 0, 1}, {2, 2, 9}};
    clearObjects();
    clear();
    Show3DS(object(make3ds({bad})), -1);
    EXPECT_EQ(frame(), reference);

    // Mapping coordinates for the first three of six vertices: the right triangle goes.
    MeshSpec partial{"p",
                     {kLowerLeft[0], kLowerLeft[1], kLowerLeft[2], {0.1f, 0.1f, 0}, {0.9f, 0.1f, 0},
                      {0.1f, 0.9f, 0}},
                     {{0, 1, 2}, {3, 4, 5}},
                     allAt(0.5f, 0.5f, 3)};
    clearObjects();
    clear();
    Show3DS(object(make3ds({partial})), -1);
    EXPECT_EQ(at(-0.7f, -0.7f), kWhite);
    EXPECT_EQ(at(0.3f, 0.3f), kBlack);
}

// What goes with each vertex: the position as normal, unnormalised, and the position as texture
// coordinate when the mesh has no mapping, else its u and v.
TEST_F(Drawing, NormalsAndTextureCoordinatesSent)
{
    glMatrixMode(GL_PROJECTION);
    MeshSpec plain{"p", {{0, 0, 0}, {2, 0, 0}, {0.25f, 0.5f, 3}}, {{0, 2, 1}, {1, 0, 2}}, {}};
    Show3DS(object(make3ds({plain})), -1);
    GLfloat normal[3], coords[4];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords);
    EXPECT_EQ(normal[0], 0.25f);
    EXPECT_EQ(normal[1], 0.5f);
    EXPECT_EQ(normal[2], 3.0f);
    EXPECT_EQ(coords[0], 0.25f);
    EXPECT_EQ(coords[1], 0.5f);
    EXPECT_EQ(coords[2], 3.0f);

    MeshSpec mapped{"m", {{0, 0, 0}, {0.25f, 0.5f, 3}, {2, 0, 0}}, {{0, 1, 2}},
                    {{0, 0}, {0, 0}, {0.125f, 0.75f}}};
    clearObjects();
    Show3DS(object(make3ds({mapped})), -1);
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords);
    EXPECT_EQ(normal[0], 2.0f);   // not normalised to 1
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(coords[0], 0.125f);
    EXPECT_EQ(coords[1], 0.75f);
    EXPECT_EQ(coords[2], 0.0f);
}

// An object without faces still chooses its texture and draws an empty triangle list.
TEST_F(Drawing, ObjectWithoutFacesChoosesItsTexture)
{
    GLuint red = texture("red.jpg", 8, 8, solidRgb(8, 8, 255, 0, 0));
    int index = object(make3ds({}, "red.jpg"));
    EXPECT_EQ(Show3DS(index, -1), 1);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(red));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(litPixels(), 0u);
}

// Drawing allocates nothing, whatever the length of the map name: one of 16 to 20 characters
// (20 fill the field with no NUL) outgrew a string's own buffer and cost a heap copy each frame.
TEST_F(Drawing, MapNameLookupAllocatesNothing)
{
    MeshSpec tri{"t", kLowerLeft, {{0, 1, 2}}, allAt(0.5f, 0.5f, 3)};
    for (const char* map : {"a.jpg", "fifteen_chr.jpg", "sixteen_char.jpg", "nineteen_chars_.jpg",
                            "twenty_character.jpg"}) {
        SCOPED_TRACE(map);
        clearRegistries();
        GLuint red = texture(map, 8, 8, solidRgb(8, 8, 255, 0, 0));
        int index = object(make3ds({tri}, map));
        // Mesa's software GL compiles code for a state in its first few draws with it (with
        // LLVM, which allocates): those frames go first, and are drawn, before the count.
        for (int frame = 0; frame < 10; frame++)
            Show3DS(index, -1);
        glFinish();
        allocations = 0;
        countAllocations = true;
        for (int frame = 0; frame < 10; frame++)
            Show3DS(index, -1);
        countAllocations = false;
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(boundTexture(), static_cast<GLint>(red));   // the name was found
    }
}
