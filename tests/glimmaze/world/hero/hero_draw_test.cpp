// The hero's normals, shadow texels and drawing. The drawing runs on a real
// OpenGL context in feedback mode, which hands back every drawn vertex, so
// the tests read off which key frame was drawn, where, and the shadow square.
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/glimmaze/world/board/offscreen_gl.h"
#include "tests/glimmaze/world/hero/hero_world.h"
#include "glimmaze/render/compiled_geometry.h"

namespace {

[[maybe_unused]] const auto* const s_gl = ::testing::AddGlobalTestEnvironment(new OffscreenGl);

const double PI = 3.14159265358979323846;

TEST(ShadowTexels, AlphaIsTheMeansComplementModulo256)
{
    const unsigned char rgb[] = {
        0,   0,   0,    // black
        1,   1,   1,    // mean 1
        0,   0,   3,    // mean 1
        128, 128, 128,  // mean 128
        255, 255, 255,  // white
        10,  20,  31,   // mean 20 (rounded down)
    };
    const unsigned char alpha[] = {0, 255, 255, 128, 1, 236};
    const int count = sizeof(alpha);
    std::vector<unsigned char> out(2 * count, 7);
    MakeShadowTexels(count, rgb, out.data());
    for (int i = 0; i < count; i++) {
        EXPECT_EQ(out[2 * i], 255) << i;
        EXPECT_EQ(out[2 * i + 1], alpha[i]) << i;
    }
}

MeshVertex At(float x, float y, float z)
{
    return MeshVertex{x, y, z, 0, 0, 0};
}

TEST(VertexNormals, OneTriangleGivesItsInwardNormalOfLengthTwo)
{
    const MeshVertex vertices[] = {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0), At(5, 5, 5)};
    const MeshTriangle triangles[] = {{{0, 1, 2}}};
    const std::vector<Vec3> normals = ComputeVertexNormals(triangles, 1, vertices, 4);
    ASSERT_EQ(normals.size(), 4u);
    for (int i = 0; i < 3; i++)
        ExpectNear(normals[i], 0, 0, -2);
    ExpectNear(normals[3], 0, 0, 0, 0);  // used by no triangle
}

TEST(VertexNormals, FacesAreWeightedByTheirCornerAngles)
{
    // Vertex 0 is shared: a right angle in the floor triangle (normal -z) and
    // an angle of pi/4 in the upright one (normal -y).
    const MeshVertex vertices[] = {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0), At(0, 0, 1), At(1, 0, 1)};
    const MeshTriangle triangles[] = {{{0, 1, 2}}, {{0, 3, 4}}};
    const std::vector<Vec3> normals = ComputeVertexNormals(triangles, 2, vertices, 5);
    const double sx = 0, sy = -PI / 4, sz = -PI / 2;
    const double length = std::sqrt(sx * sx + sy * sy + sz * sz);
    ExpectNear(normals[0], float(2 * sx / length), float(2 * sy / length), float(2 * sz / length));
    ExpectNear(normals[3], 0, -2, 0);
}

TEST(VertexNormals, EveryHeroVertexGetsANormalOfLengthTwo)
{
    const MeshFrame& rest = g_heroFrames[1];
    const std::vector<Vec3> normals =
        ComputeVertexNormals(rest.triangles, rest.triangleCount, rest.vertices, rest.vertexCount);
    ASSERT_EQ(normals.size(), (size_t)rest.vertexCount);
    for (int i = 0; i < rest.vertexCount; i++)
        ASSERT_NEAR(Vec3Length(normals[i]), 2.0, 1e-5) << "vertex " << i;
}

// What one CHero::Draw put on screen, in world coordinates.
struct DrawnHero {
    int keyFrame = -1;
    Vec3 modelAt{};   // where the model's origin was placed
    std::vector<Vec3> square;  // the corners of the shadow square's polygons
};

class HeroDraw : public HeroWorld {
protected:
    void SetUp() override
    {
        HeroWorld::SetUp();
        OpenBoard();
        Place(0.5f, 0.5f, 0.5f);
        const MeshFrame& rest = g_heroFrames[1];
        Hero().m_normals.Assign(
            ComputeVertexNormals(rest.triangles, rest.triangleCount, rest.vertices, rest.vertexCount));
        g_heroBob = 0;
        g_heroBobStep = 1;
        for (int k = 0; k < HERO_FRAME_COUNT; k++)
            m_frameMean[k] = MeanCorner(g_heroFrames[k]);

        // Window x shows world x, window y world z, depth world y.
        OffscreenGl::OrthoView(-90);
        glDisable(GL_CULL_FACE);
    }

    static Vec3 MeanCorner(const MeshFrame& frame)
    {
        double sum[3] = {0, 0, 0};
        for (int t = 0; t < frame.triangleCount; t++) {
            for (int index : frame.triangles[t].index) {
                sum[0] += frame.vertices[index].x;
                sum[1] += frame.vertices[index].y;
                sum[2] += frame.vertices[index].z;
            }
        }
        const double n = 3.0 * frame.triangleCount;
        return Vec3{float(sum[0] / n), float(sum[1] / n), float(sum[2] / n)};
    }

    static Vec3 World(const float* v)
    {
        const float scale = 20.0f;
        return Vec3{v[0] / OffscreenGl::WIDTH * scale - 10, (2 * v[2] - 1) * 10,
                    v[1] / OffscreenGl::HEIGHT * scale - 10};
    }

    // One frame: the hero's step, then its drawing, captured.
    DrawnHero Draw()
    {
        Hero().Step();
        return Capture();
    }

    // Every polygon one CHero::Draw hands to OpenGL, in order, its corners
    // in world coordinates: the straightforward drawing's (every triangle of
    // the key frame), or the game's.
    std::vector<std::vector<Vec3>> Polygons(bool straightforward)
    {
        const int triangles = g_heroFrames[1].triangleCount;  // the same in every key frame
        std::vector<GLfloat> buffer(16 * 3 * triangles + 64);
        glFeedbackBuffer((GLsizei)buffer.size(), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        const int drawing = g_drawStraightforward;
        g_drawStraightforward = straightforward ? 1 : 0;
        Hero().Draw();
        g_drawStraightforward = drawing;
        const GLint used = glRenderMode(GL_RENDER);
        EXPECT_GT(used, 0);

        std::vector<std::vector<Vec3>> polygons;
        for (GLint i = 0; i < used;) {
            EXPECT_EQ(buffer[i], (GLfloat)GL_POLYGON_TOKEN);
            const int n = (int)buffer[i + 1];
            std::vector<Vec3> corners;
            for (int k = 0; k < n; k++)
                corners.push_back(World(&buffer[i + 2 + 3 * k]));
            polygons.push_back(corners);
            i += 2 + 3 * n;
        }
        return polygons;
    }

    DrawnHero Capture()
    {
        const int triangles = g_heroFrames[1].triangleCount;
        const std::vector<std::vector<Vec3>> polygons = Polygons(true);
        // The model's triangles, then the square (which OpenGL may hand back
        // split into triangles).
        EXPECT_GT(polygons.size(), (size_t)triangles);
        DrawnHero drawn;
        if (polygons.size() <= (size_t)triangles)
            return drawn;
        double sum[3] = {0, 0, 0};
        for (int t = 0; t < triangles; t++) {
            for (const Vec3& p : polygons[t]) {
                sum[0] += p.x;
                sum[1] += p.y;
                sum[2] += p.z;
            }
        }
        const double n = 3.0 * triangles;
        // The key frames differ in x and y; the bob moves the model in z only.
        double best = 1e9;
        for (int k = 0; k < HERO_FRAME_COUNT; k++) {
            const double dx = sum[0] / n - m_frameMean[k].x - Hero().m_pos.x;
            const double dy = sum[1] / n - m_frameMean[k].y - Hero().m_pos.y;
            const double miss = std::sqrt(dx * dx + dy * dy);
            if (miss < best) {
                best = miss;
                drawn.keyFrame = k;
            }
        }
        EXPECT_LT(best, 1e-4);
        drawn.modelAt = Vec3{float(sum[0] / n - m_frameMean[drawn.keyFrame].x),
                             float(sum[1] / n - m_frameMean[drawn.keyFrame].y),
                             float(sum[2] / n - m_frameMean[drawn.keyFrame].z)};
        for (size_t i = triangles; i < polygons.size(); i++)
            drawn.square.insert(drawn.square.end(), polygons[i].begin(), polygons[i].end());
        return drawn;
    }

    Vec3 m_frameMean[HERO_FRAME_COUNT];
};

// The unturned unit square around the hero's (0.5, 0.5) at height q.
void ExpectSquare(const DrawnHero& drawn, float q)
{
    ASSERT_GE(drawn.square.size(), 4u);
    float minX = 9, maxX = -9, minY = 9, maxY = -9;
    for (const Vec3& p : drawn.square) {
        EXPECT_NEAR(p.z, q, 1e-4f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 0.0f, 1e-4f);
    EXPECT_NEAR(maxX, 1.0f, 1e-4f);
    EXPECT_NEAR(minY, 0.0f, 1e-4f);
    EXPECT_NEAR(maxY, 1.0f, 1e-4f);
}

TEST_F(HeroDraw, FirstFramesBobTheModelAndPickTheirKeyFrames)
{
    const struct {
        float offset;  // model height above m_pos.z
        int counter;   // the bob counter after the frame
        int keyFrame;
    } frames[] = {
        {0.0f, 1, 0},     {0.0125f, 2, 0}, {0.025f, 3, 1},  {0.0375f, 4, 1},
        {0.05f, 5, 1},    {0.0625f, 6, 1}, {0.075f, 7, 2},  {0.0875f, 8, 2},
        {0.1f, 9, 2},     {0.1125f, 8, 2}, {0.1f, 7, 2},    {0.0875f, 6, 1},
    };
    int frame = 1;
    for (const auto& f : frames) {
        SCOPED_TRACE(frame++);
        const DrawnHero drawn = Draw();
        EXPECT_EQ(g_heroBob, f.counter);
        EXPECT_EQ(drawn.keyFrame, f.keyFrame);
        ExpectNear(drawn.modelAt, 0.5f, 0.5f, 0.5f + f.offset, 1e-4f);
        ExpectSquare(drawn, 0.5f + 0.1f + f.counter * 0.0625f);
    }
}

TEST_F(HeroDraw, TheBobCounterSwingsBetweenMinusAndPlusNine)
{
    std::vector<int> seen;
    for (int frame = 0; frame < 72; frame++) {
        Hero().Step();
        seen.push_back(g_heroBob);
    }
    for (int i = 0; i < 72; i++) {
        // 1, 2, ..., 9, 8, ..., -9, -8, ..., 0: a cycle of 36 frames
        const int phase = (i + 1) % 36;
        const int expected = phase <= 9 ? phase : phase <= 27 ? 18 - phase : phase - 36;
        EXPECT_EQ(seen[i], expected) << "frame " << i + 1;
    }
}

TEST_F(HeroDraw, AJumpFreezesTheBob)
{
    g_heroBob = 5;
    Hero().StartJump();
    for (int frame = 1; frame <= 12; frame++) {
        SCOPED_TRACE(frame);
        const DrawnHero drawn = Draw();
        EXPECT_EQ(g_heroBob, 5);
        EXPECT_EQ(drawn.keyFrame, 1);
        ExpectNear(drawn.modelAt, 0.5f, 0.5f, Hero().m_pos.z, 1e-4f);
        ExpectSquare(drawn, Hero().m_pos.z + 0.1f + 0.3125f);
    }
    EXPECT_EQ(Hero().m_jumping, 0);
    const DrawnHero drawn = Draw();
    EXPECT_EQ(g_heroBob, 6);
    ExpectNear(drawn.modelAt, 0.5f, 0.5f, 0.5f + 5 * 0.0125f, 1e-4f);
}

// Drawing again without a step (a paused frame) draws the same hero and
// moves nothing: no bob, no jump, no ground.
TEST_F(HeroDraw, DrawingAgainMovesNothing)
{
    Hero().StartJump();
    for (int frame = 1; frame <= 14; frame++) {
        SCOPED_TRACE(frame);
        const DrawnHero stepped = Draw();
        const int bob = g_heroBob, bobStep = g_heroBobStep, jumpDir = g_jumpDir;
        const Vec3 pos = Hero().m_pos;
        const int jumping = Hero().m_jumping, counter = Hero().m_jumpCounter;
        const DrawnHero again = Capture();
        EXPECT_EQ(again.keyFrame, stepped.keyFrame);
        ExpectNear(again.modelAt, stepped.modelAt.x, stepped.modelAt.y, stepped.modelAt.z, 0.0f);
        ASSERT_EQ(again.square.size(), stepped.square.size());
        EXPECT_EQ(std::memcmp(again.square.data(), stepped.square.data(), sizeof(Vec3) * again.square.size()), 0);
        EXPECT_EQ(g_heroBob, bob);
        EXPECT_EQ(g_heroBobStep, bobStep);
        EXPECT_EQ(g_jumpDir, jumpDir);
        EXPECT_EQ(std::memcmp(&Hero().m_pos, &pos, sizeof pos), 0);
        EXPECT_EQ(Hero().m_jumping, jumping);
        EXPECT_EQ(Hero().m_jumpCounter, counter);
    }
}

// The game's drawing hands over the straightforward drawing's triangles in
// their order, leaving out only back faces: every face turned to the eye is
// there, and many of the others are not.
TEST_F(HeroDraw, TheGamesDrawingLeavesOutOnlyBackFaces)
{
    Game().m_eye = Vec3{0.5f, -1000.0f, 0.5f};  // where the feedback's view looks from: far along -y
    for (int frame = 0; frame < 3; frame++) {
        SCOPED_TRACE(frame);
        Hero().Step();
        Face(0, frame - 1);
        const std::vector<std::vector<Vec3>> all = Polygons(true), shown = Polygons(false);
        size_t next = 0, left = 0;
        for (const std::vector<Vec3>& polygon : all) {
            const bool kept = next < shown.size() && shown[next].size() == polygon.size() &&
                              std::memcmp(shown[next].data(), polygon.data(), sizeof(Vec3) * polygon.size()) == 0;
            if (kept) {
                next++;
                continue;
            }
            left++;
            // Left out: a face turned away from the eye, or one with no area
            // to fill (the view looks along +y; a face wound
            // counter-clockwise seen from -y has a positive area in x and z).
            ASSERT_EQ(polygon.size(), 3u);
            const Vec3 &a = polygon[0], &b = polygon[1], &c = polygon[2];
            const double area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            EXPECT_LE(area, 0.0) << "a front face left out";
        }
        EXPECT_EQ(next, shown.size()) << "the game's drawing hands over the straightforward one's polygons in order";
        EXPECT_GT(left, all.size() / 4) << "back faces are left out";
    }
}

TEST_F(HeroDraw, LeavesTheShadowStateBehind)
{
    Hero().m_texShadow = 0;
    glGenTextures(1, &Hero().m_texShadow);
    Hero().Draw();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0, mode = 0, shade = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLuint)bound, Hero().m_texShadow);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_DECAL);
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_FLAT);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0], 0.7f, 1e-6);
    EXPECT_NEAR(colour[1], 0.9f, 1e-6);
    EXPECT_NEAR(colour[2], 0.1f, 1e-6);
    EXPECT_NEAR(colour[3], 0.99f, 1e-6);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    glDeleteTextures(1, &Hero().m_texShadow);
}

// Start-up from the game's folder, where its pictures lie.
TEST_F(HeroDraw, InitPlacesTheHeroAndMakesNormalsAndTextures)
{
    Hero().m_jumping = 1;
    Hero().m_jumpCounter = -3;
    Hero().m_groundZ = 1.5f;
    Face(0, 1);
    Hero().m_normals.Clear();
    Hero().m_texShadow = Hero().m_texHero = 0;
    InGameFolder([&] { Hero().Init(); });
    ExpectNear(Hero().m_pos, -5.5f, -5.5f, 0.5f, 0);
    EXPECT_EQ(Hero().m_jumping, 0);
    EXPECT_EQ(Hero().m_groundZ, 0.5f);
    EXPECT_EQ(Hero().m_jumpCounter, -3);
    EXPECT_EQ(Hero().m_heading[1], 1.0f);
    EXPECT_EQ(Hero().m_normals.Size(), g_heroFrames[1].vertexCount);
    EXPECT_NE(Hero().m_texShadow, 0u);
    EXPECT_NE(Hero().m_texHero, 0u);
    EXPECT_NE(Hero().m_texShadow, Hero().m_texHero);
}

}  // namespace
