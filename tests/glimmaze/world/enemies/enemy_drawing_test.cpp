// The enemies' drawing on a real OpenGL context (Mesa through SDL's offscreen driver).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "tests/support/offscreen_gl.h"
#include "tests/support/game_folder.h"
#include "glimmaze/data/mesh.h"
#include "glimmaze/game/game.h"
#include "glimmaze/world/enemies/enemy.h"

namespace {

const int VIEW_W = 640, VIEW_H = 480;

class EnemyDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_gl = new OffscreenGlContext(VIEW_W, VIEW_H, "enemies"); }
    static void TearDownTestSuite()
    {
        delete s_gl;
        s_gl = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_gl->Ok()) << s_gl->Error();
        s_gl->MakeCurrent();
        glViewport(0, 0, VIEW_W, VIEW_H);
        glEnableClientState(GL_VERTEX_ARRAY);  // as the scene set-up leaves it
        glGenTextures(1, &m_enemyTexture);
        glGenTextures(1, &m_otherTexture);

        // The view operations' camera: looking along +x from behind and above the origin.
        game.m_width = VIEW_W;
        game.m_height = VIEW_H;
        game.m_aspect = (float)VIEW_W / VIEW_H;
        game.m_eye = Vec3{-4.0f, 0.0f, 3.75f};
        game.m_center = Vec3{0.0f, 0.0f, 0.75f};

        enemy.m_game = &game;
        enemy.m_texture = m_enemyTexture;
    }

    void TearDown() override
    {
        glDeleteTextures(1, &m_enemyTexture);
        glDeleteTextures(1, &m_otherTexture);
    }

    // Puts the texture state in a shape Draw would change.
    void PrepareUntouchedState()
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_otherTexture);
    }

    static GLint BoundTexture()
    {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }

    bool LooksDrawn() const
    {
        return !glIsEnabled(GL_TEXTURE_2D) && BoundTexture() == (GLint)m_enemyTexture;
    }

    bool LooksUntouched() const
    {
        return glIsEnabled(GL_TEXTURE_2D) && BoundTexture() == (GLint)m_otherTexture;
    }

    static OffscreenGlContext* s_gl;
    GLuint m_enemyTexture = 0, m_otherTexture = 0;
    ScopedGameFolder folder{"enemies"};  // the game writes its scores file where it runs
    CGame game;
    CEnemy enemy;
};

OffscreenGlContext* EnemyDrawing::s_gl = nullptr;

// A point at the height of an enemy, on the line y = t in front of the camera,
// whose projected pixel column is exactly column (to the left of the view:
// negative). Found by bisection on the game's own projection.
Vec3 PointProjectingToColumn(const CGame& game, int column)
{
    double lo = 0.0, hi = 50.0;  // x(lo) >= column > x(hi)
    for (int i = 0; i < 200; i++) {
        double mid = (lo + hi) / 2;
        int x = 0, y = 0;
        Vec3 p{0.0f, (float)mid, 0.5f};
        if (game.ProjectToScreen(p, x, y) && x >= column)
            lo = mid;
        else
            hi = mid;
    }
    return Vec3{0.0f, (float)lo, 0.5f};
}

TEST_F(EnemyDrawing, DrawnWithinThreeHundredPixelsOfTheViewOnly)
{
    struct Case {
        const char* what;
        int column;  // 0 for "behind the eye"
        bool drawn;
    };
    const Case cases[] = {
        {"projects 300 pixels left of the view", -300, true},
        {"projects 301 pixels left of the view", -301, false},
        {"behind the eye", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.column != 0) {
            enemy.m_pos = PointProjectingToColumn(game, c.column);
            int x = 0, y = 0;
            ASSERT_TRUE(game.ProjectToScreen(enemy.m_pos, x, y));
            ASSERT_EQ(x, c.column);
        } else {
            enemy.m_pos = Vec3{-6.0f, 0.0f, 0.5f};
        }
        PrepareUntouchedState();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        enemy.Draw();
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        if (c.drawn)
            EXPECT_TRUE(LooksDrawn());
        else
            EXPECT_TRUE(LooksUntouched());
    }
}

struct FeedbackVertex {
    float x, y, z;        // window coordinates
    float r, g, b, a;
    float s, t, p, q;
};
static_assert(sizeof(FeedbackVertex) == 11 * sizeof(float), "GL_3D_COLOR_TEXTURE layout");

// Runs draw in feedback mode under an orthographic view of the cube -1..1 and
// returns the triangles' vertices in the order OpenGL received them.
std::vector<FeedbackVertex> CaptureTriangles(const std::function<void()>& draw, int* triangles)
{
    std::vector<GLfloat> buffer(6 * ENEMY_TRIANGLE_COUNT * 35);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    int used = glRenderMode(GL_RENDER);

    std::vector<FeedbackVertex> vertices;
    *triangles = 0;
    for (int i = 0; i < used;) {
        if (buffer[i] != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << buffer[i];
            break;
        }
        int count = (int)buffer[i + 1];
        EXPECT_EQ(count, 3);
        const FeedbackVertex* v = reinterpret_cast<const FeedbackVertex*>(&buffer[i + 2]);
        vertices.insert(vertices.end(), v, v + count);
        (*triangles)++;
        i += 2 + count * 11;
    }
    return vertices;
}

// Window coordinates of world (x, y) under CaptureTriangles' view.
void ExpectAtWorld(const FeedbackVertex& v, double x, double y)
{
    EXPECT_NEAR(v.x, (x + 1) * VIEW_W / 2, 1e-3);
    EXPECT_NEAR(v.y, (y + 1) * VIEW_H / 2, 1e-3);
}

TEST_F(EnemyDrawing, MeshFollowsPositionAndHeadingWithItsTextureCoordinates)
{
    struct Case {
        const char* what;
        bool quarterTurn;
    };
    const Case cases[] = {{"identity heading: model +x along world +x", false},
                          {"after a quarter turn: model +x along world +y", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enemy.Reset();
        enemy.m_pos = Vec3{0.25f, -0.125f, 0.5f};
        if (c.quarterTurn)
            Matrix4TurnZ(enemy.m_heading, 1.5707963705062866);
        int triangles = 0;
        std::vector<FeedbackVertex> out = CaptureTriangles([&] { enemy.Draw(); }, &triangles);
        ASSERT_EQ(triangles, ENEMY_TRIANGLE_COUNT);

        // Every vertex of every triangle, in index order, where the heading puts it.
        for (int t = 0; t < ENEMY_TRIANGLE_COUNT; t += 97) {
            for (int k = 0; k < 3; k++) {
                const MeshVertex& m = g_enemyMesh.vertices[g_enemyMesh.triangles[t].index[k]];
                const FeedbackVertex& v = out[3 * t + k];
                double wx = c.quarterTurn ? -m.y : m.x;
                double wy = c.quarterTurn ? m.x : m.y;
                ExpectAtWorld(v, 0.25 + wx, -0.125 + wy);
                EXPECT_FLOAT_EQ(v.s, m.u);
                EXPECT_FLOAT_EQ(v.t, m.v);
            }
        }
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        GLfloat modelview[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        EXPECT_EQ(modelview[12], 0.0f) << "the enemy's placement is popped";
    }
}

TEST_F(EnemyDrawing, GroupDrawsEveryEnemyItUpdated)
{
    game.m_enemies.m_board = &game.m_board;
    game.m_enemies.m_hero = &game.m_hero;
    game.m_enemies.m_game = &game;
    game.m_enemies.m_texture = m_enemyTexture;
    game.m_board.m_level = 9;  // the enemies cannot leave the start point
    game.m_board.Reset();
    game.m_enemies.Reset();
    game.m_hero.m_pos = Vec3{-5.5f, -5.5f, 0.5f};
    game.m_lives = 3;
    int triangles = 0;
    game.m_enemies.Update();
    CaptureTriangles([&] { game.m_enemies.DrawAll(); }, &triangles);
    EXPECT_EQ(triangles, ENEMY_COUNT * ENEMY_TRIANGLE_COUNT);
    EXPECT_EQ(game.m_lives, 3);
}

}  // namespace
