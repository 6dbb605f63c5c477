// The hero's model: normals, the two textures and the per-frame drawing.
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "glimmaze/game/game.h"
#include "glimmaze/images/texture.h"
#include "glimmaze/world/hero/hero.h"
#include "platform/image/glaux.h"

int g_heroBob = 0;
int g_heroBobStep = 1;

namespace {

const double BOB_MODEL_STEP = 0.0125;   // model height per bob count
const double BOB_SHADOW_STEP = 0.0625;  // shadow height per bob count

Vec3 Position(const MeshVertex& v)
{
    return Vec3{v.x, v.y, v.z};
}

// The angle between two unit vectors whose dot product is given; rounding
// can carry the product just past +-1, which is taken as +-1.
float CornerAngle(double dot)
{
    return (float)std::acos(std::clamp(dot, -1.0, 1.0));
}

// The key frame that goes with the bob counter: near 0 leaning one way,
// near +-9 the other, upright between.
int KeyFrameOf(int bob)
{
    const int b = std::abs(bob);
    if (b <= 2)
        return 0;
    if (b <= 6)
        return 1;
    return 2;
}

}  // namespace

std::vector<Vec3> ComputeVertexNormals(const MeshTriangle* triangles, int triangleCount,
                                       const MeshVertex* vertices, int vertexCount)
{
    std::vector<Vec3> sums(vertexCount > 0 ? vertexCount : 0, Vec3{0.0f, 0.0f, 0.0f});
    for (int t = 0; t < triangleCount; t++) {
        const int* index = triangles[t].index;
        if (std::any_of(index, index + 3, [&](int i) { return i < 0 || i >= vertexCount; }))
            continue;  // a corner outside the vertex table: nothing to weigh
        const Vec3 p0 = Position(vertices[index[0]]);
        const Vec3 p1 = Position(vertices[index[1]]);
        const Vec3 p2 = Position(vertices[index[2]]);
        Vec3 e01, e02, e12;
        Vec3Sub(e01, p1, p0);
        Vec3Sub(e02, p2, p0);
        Vec3Sub(e12, p2, p1);
        Vec3Normalize(e01);
        Vec3Normalize(e02);
        Vec3Normalize(e12);
        const float angles[3] = {CornerAngle(Vec3Dot(e01, e02)), CornerAngle(-Vec3Dot(e01, e12)),
                                 CornerAngle(Vec3Dot(e12, e02))};
        Vec3 face;
        Vec3Cross(face, e02, e01);  // points into a counter-clockwise mesh
        Vec3Normalize(face);
        // Adding in triangle order gives each vertex its sum in the order of
        // its own triangle list.
        for (int k = 0; k < 3; k++) {
            Vec3 weighted;
            Vec3ScaleTo(weighted, face, angles[k]);
            Vec3Add(sums[index[k]], sums[index[k]], weighted);
        }
    }
    for (Vec3& s : sums) {
        Vec3Normalize(s);
        Vec3Scale(s, 2.0);
    }
    return sums;
}

// Shadow.bmp becomes luminance/alpha texels, Hero.bmp a sphere-mapped RGB
// texture. A picture the loader cannot read gets no texture (name stays 0).
void CHero::LoadTextures()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_TEXTURE_2D);

    if (AUX_RGBImageRec* shadow = auxDIBImageLoadA("Shadow.bmp")) {
        glGenTextures(1, &m_texShadow);
        glBindTexture(GL_TEXTURE_2D, m_texShadow);
        const int pixelCount = shadow->sizeX * shadow->sizeY;
        std::vector<unsigned char> texels(pixelCount > 0 ? 2 * pixelCount : 2);
        MakeShadowTexels(pixelCount, shadow->data, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        BuildMipmaps(2, shadow->sizeX, shadow->sizeY, GL_LUMINANCE_ALPHA, texels.data());
        auxFreeImage(shadow);
    }

    if (AUX_RGBImageRec* hero = auxDIBImageLoadA("Hero.bmp")) {
        glGenTextures(1, &m_texHero);
        glBindTexture(GL_TEXTURE_2D, m_texHero);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        BuildMipmaps(3, hero->sizeX, hero->sizeY, GL_RGB, hero->data);
        auxFreeImage(hero);
    }
}

// The vertical motion, then the bob: the model is lifted by the counter as
// it was, then the counter moves on (reversing beyond +-8).
void CHero::Step()
{
    m_shownJumping = UpdateJump();
    if (m_shownJumping)
        return;
    m_shownBob = g_heroBob;
    if (std::abs(g_heroBob) > 8)
        g_heroBobStep = -g_heroBobStep;
    g_heroBob += g_heroBobStep;
}

// Draws the bobbing model and its shadow square where the last step left
// them. Needs the normals of Init. Leaves texturing on with the shadow
// texture bound, GL_DECAL, flat shading, blending, alpha test and texture
// generation off.
void CHero::Draw() const
{
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texHero);
    glColor3f(1.0f, 1.0f, 0.0f);

    glPushMatrix();
    Vec3 origin = m_pos;
    if (!m_shownJumping)
        origin.z = (float)(m_pos.z + m_shownBob * BOB_MODEL_STEP);
    glTranslatef(origin.x, origin.y, origin.z);
    glMultMatrixf(m_heading.m);

    glEnableClientState(GL_NORMAL_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glShadeModel(GL_FLAT);
    glNormalPointer(GL_FLOAT, 0, m_normals.Data());

    DrawKeyFrame(KeyFrameOf(g_heroBob), origin);

    glDisableClientState(GL_NORMAL_ARRAY);
    glPopMatrix();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);

    DrawShadow();

    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

// Key frame k, placed at origin and turned by the heading, with the normals
// in place as the normal array: every triangle the straightforward way, else
// those that can show from the camera's eye (see CMeshFaces).
void CHero::DrawKeyFrame(int k, const Vec3& origin) const
{
    const MeshFrame& frame = g_heroFrames[k];
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), frame.vertices);
    if (g_drawStraightforward || m_normals.Size() != HERO_VERTEX_COUNT || !m_game) {
        glDrawElements(GL_TRIANGLES, frame.triangleCount * 3, GL_UNSIGNED_INT, frame.triangles);
        return;
    }
    if (!m_faces[k])
        m_faces[k] = std::make_unique<CMeshFaces>(frame);
    const std::vector<uint32_t>& showing = m_faces[k]->Showing(ModelPoint(m_game->m_eye, origin));
    glDrawElements(GL_TRIANGLES, (GLsizei)showing.size(), GL_UNSIGNED_INT, showing.data());
}

// A world point in the model's coordinates, the model placed at origin and
// turned by the heading (a rotation: its inverse is its transpose).
Vec3 CHero::ModelPoint(const Vec3& world, const Vec3& origin) const
{
    Vec3 d;
    Vec3Sub(d, world, origin);
    const float* m = m_heading.m;  // column-major: the columns are the model's axes in the world
    return Vec3{(float)(m[0] * d.x + m[1] * d.y + m[2] * d.z), (float)(m[4] * d.x + m[5] * d.y + m[6] * d.z),
                (float)(m[8] * d.x + m[9] * d.y + m[10] * d.z)};
}

// The translucent square under the hero, riding with the bob counter; it is
// not turned with the heading.
void CHero::DrawShadow() const
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GREATER, 0.0001f);
    glEnable(GL_ALPHA_TEST);
    glPushMatrix();
    glTranslatef(m_pos.x, m_pos.y, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texShadow);
    glColor4f(0.7f, 0.9f, 0.1f, 0.99f);
    const float q = (float)(g_heroBob * BOB_SHADOW_STEP + m_pos.z + 0.1);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(0.5f, 0.5f, q);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(0.5f, -0.5f, q);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(-0.5f, -0.5f, q);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-0.5f, 0.5f, q);
    glEnd();
    glPopMatrix();
}
