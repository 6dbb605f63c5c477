// The board's drawing: bursts, background planes, then every cell, as the
// last step left them, and the loading of the four board pictures. Besides
// that straightforward drawing, the compiled one, the default: the same
// picture (within two levels per channel) from geometry built once per
// layout, with less to fill.
#include <algorithm>
#include <cmath>
#include <functional>

#include "glimmaze/data/mesh.h"
#include "glimmaze/images/texture.h"
#include "glimmaze/render/math3d.h"
#include "glimmaze/render/view_volume.h"
#include "glimmaze/world/board/board.h"

namespace {

// The colour a surface is drawn in, untextured, when its picture failed to load.
struct PlainColour {
    float r, g, b;
};
const PlainColour kWoodPlain = {0.45f, 0.28f, 0.12f};
const PlainColour kTopPlain = {0.85f, 0.78f, 0.6f};
const PlainColour kFloorPlain = {0.55f, 0.55f, 0.55f};
const PlainColour kLandscapePlain = {0.35f, 0.55f, 0.75f};

const double BURST_TURN = 0.7853981852531433;  // pi / 4 in single precision

void DrawPiece(const ApplePiece& piece)
{
    glVertexPointer(3, GL_FLOAT, sizeof(float) * 6, piece.vertices);
    glDrawElements(GL_TRIANGLES, piece.indexCount, GL_UNSIGNED_INT, piece.indices);
}

const int APPLE_PIECES = 4;

// Piece number piece of the apple model: 0 body, 1 first leaf, 2 second
// leaf, 3 stalk.
const ApplePiece& ApplePieceOf(int piece)
{
    static const ApplePiece* const pieces[APPLE_PIECES] = {&APPLE_MESH.body, &APPLE_MESH.firstLeaf,
                                                           &APPLE_MESH.secondLeaf, &APPLE_MESH.stalk};
    return *pieces[piece];
}

// The colour of piece number piece of the apple in cell (r, c): the body's
// is the cell's, the leaves and the stalk are the same on every apple.
PlainColour AppleColour(int piece, int r, int c)
{
    switch (piece) {
    case 0:
        return {(float)std::fabs(std::sin((r * c) * 0.06666667)), (float)std::fabs(std::cos((r * r) * 0.06666667)),
                (float)std::fabs(std::sin((c * c) * 0.06666667))};
    case 1:
        return {0.1f, 0.8f, 0.1f};
    case 2:
        return {0.0f, 0.5f, 0.0f};
    default:
        return {0.1f, 0.1f, 0.1f};
    }
}

// A piece in one colour given to each of its vertices (the colour array is
// on and the shading flat): see CBoard::DrawApplesCompiled.
void DrawPieceIn(const ApplePiece& piece, const PlainColour& colour)
{
    const int MOST_VERTICES = 64;
    static_assert(APPLE_BODY_VERTICES <= MOST_VERTICES && APPLE_LEAF_VERTICES <= MOST_VERTICES &&
                      APPLE_STALK_VERTICES <= MOST_VERTICES,
                  "an apple piece has more vertices than its colours");
    static float colours[3 * MOST_VERTICES];
    for (int i = 0; i < piece.vertexCount; i++) {
        colours[3 * i] = colour.r;
        colours[3 * i + 1] = colour.g;
        colours[3 * i + 2] = colour.b;
    }
    glColorPointer(3, GL_FLOAT, 0, colours);
    DrawPiece(piece);
}

// Binds a board texture whose wrap is already repeat (see MakeRepeating):
// BindSurface without setting the wrap again, which costs a software
// renderer a state check per call, twice per wall and frame.
void BindRepeating(GLuint texture)
{
    if (texture == 0) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Binds a board texture and makes it repeat, whatever wrap it was made with.
// Texture 0 (its picture failed to load) turns texturing off instead; the
// caller gives the surface its plain colour and calls EndSurface after it.
void BindSurface(GLuint texture)
{
    BindRepeating(texture);
    if (texture == 0)
        return;
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Sets a board texture's wrap to repeat, as BindSurface does, and leaves the
// texture bound; texture 0 (nothing to set) leaves everything as it was.
void MakeRepeating(GLuint texture)
{
    if (texture != 0)
        BindSurface(texture);
}

void EndSurface(GLuint texture)
{
    if (texture == 0)
        glEnable(GL_TEXTURE_2D);
}

// An opaque (decal) surface without its picture gets its plain colour.
void PlainIfMissing(GLuint texture, const PlainColour& plain)
{
    if (texture == 0)
        glColor3f(plain.r, plain.g, plain.b);
}

// A blended surface is tinted white with the given alpha, or drawn in its
// plain colour with that alpha when its picture is missing.
void Tint(GLuint texture, const PlainColour& plain, float alpha)
{
    if (texture == 0)
        glColor4f(plain.r, plain.g, plain.b, alpha);
    else
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
}

// The alpha test (alpha above 0.0001) always passes on the board's blended
// surfaces, whose alpha is their tint's; the compiled drawing leaves it off,
// which lets the depth test reject hidden fragments before texturing.
void SetBlended(bool alphaTest)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (alphaTest)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0001f);
}

void Vertex(double s, double t, float x, float y, float z)
{
    glTexCoord2f((float)s, (float)t);
    glVertex3f(x, y, z);
}

double Drift()
{
    return g_boardSpin * 0.001;
}

// The depth function that decides every comparison as func does but a tie
// the other way, for surfaces drawn in the reverse order: the fragment that
// won a tie by coming last now wins it by coming first, and the other way
// round.
GLenum FlippedTieRule(GLenum func)
{
    switch (func) {
    case GL_LESS:
        return GL_LEQUAL;
    case GL_LEQUAL:
        return GL_LESS;
    case GL_GREATER:
        return GL_GEQUAL;
    case GL_GEQUAL:
        return GL_GREATER;
    default:
        return func;  // the scene's is GL_LEQUAL; under the others the order decides more than ties
    }
}

// Eight copies of the apple body flying out of one burst at its age.
void DrawBurst(const AppleBurst& burst, const std::function<void()>& drawBody)
{
    Matrix4 turn;
    Matrix4Identity(turn);
    Matrix4SetRotation(turn, 0.0, 0.0, BURST_TURN);
    Matrix4 direction;
    Matrix4Identity(direction);
    for (int i = 0; i < 8; i++) {
        Matrix4 turned;
        Matrix4Multiply(turned, direction, turn);
        direction = turned;
        const float s = (float)(burst.age * 0.05);
        Vec3 offset = {direction[0], direction[1], (float)(direction[2] - 1.0)};
        Vec3Scale(offset, s);
        glDisable(GL_TEXTURE_2D);
        glPushMatrix();
        glTranslatef((float)((double)burst.x + offset.x), (float)((double)burst.y + offset.y),
                     (float)((double)burst.z + offset.z));
        glPushMatrix();
        float scale = (float)(1.5 - s);
        glScalef(scale, scale, scale);
        glColor3f((float)std::fabs(std::sin(0.5 * i)), (float)std::fabs(std::cos(0.25 * i)),
                  (float)std::fabs(std::cos(0.33333334 * i)));
        drawBody();
        glPopMatrix();
        glPopMatrix();
    }
}

// How far the apple model reaches from its origin, which it turns about.
float AppleReach()
{
    double reach = 0;
    for (int k = 0; k < APPLE_PIECES; k++) {
        const ApplePiece& piece = ApplePieceOf(k);
        for (int i = 0; i < piece.vertexCount; i++) {
            const float* p = piece.vertices + 6 * i;
            reach = std::max(reach, std::sqrt((double)p[0] * p[0] + (double)p[1] * p[1] + (double)p[2] * p[2]));
        }
    }
    return (float)reach;
}

}  // namespace

int CBoard::LoadTextures()
{
    if (!LoadBmpTexture("wood.bmp", &m_texWood, GL_CLAMP))
        return 0;
    if (!LoadBmpTexture("board.bmp", &m_texBoard, GL_CLAMP))
        return 0;
    if (!LoadBmpTexture("top.bmp", &m_texTop, GL_CLAMP))
        return 0;
    if (!LoadBmpTexture("LandScape.bmp", &m_texLandscape, GL_REPEAT))
        return 0;
    return 1;
}

void CBoard::Draw() const
{
    glEnable(GL_TEXTURE_2D);
    DrawBursts();
    if (g_drawStraightforward) {
        DrawBackground();
        for (int r = 0; r < BOARD_SIZE; r++) {
            for (int c = 0; c < BOARD_SIZE; c++)
                DrawCell(r, c);
        }
    } else {
        DrawCompiled();
    }
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

// The bursts that were running when the board last stepped, at their ages then.
void CBoard::DrawBursts() const
{
    for (const AppleBurst& burst : m_shownBursts) {
        if (burst.active)
            DrawBurst(burst, [this] { DrawApplePiece(0); });
    }
}

// Two half-transparent landscape planes under the maze, drifting apart.
void CBoard::DrawBackground() const
{
    glEnable(GL_TEXTURE_2D);
    BindSurface(m_texLandscape);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    SetBlended(g_drawStraightforward != 0);
    Tint(m_texLandscape, kLandscapePlain, 0.5f);
    glBegin(GL_QUADS);
    Vertex(Drift(), Drift(), 50, 50, -5);
    Vertex(Drift() + 20, Drift(), -50, 50, -5);
    Vertex(Drift() + 20, Drift() + 20, -50, -50, -5);
    Vertex(Drift(), Drift() + 20, 50, -50, -5);
    Tint(m_texLandscape, kLandscapePlain, 0.5f);
    Vertex(-Drift(), -Drift(), 50, 50, -3);
    Vertex(10 - Drift(), -Drift(), -50, 50, -3);
    Vertex(10 - Drift(), 10 - Drift(), -50, -50, -3);
    Vertex(-Drift(), 10 - Drift(), 50, -50, -3);
    glEnd();
    EndSurface(m_texLandscape);
}

void CBoard::DrawCell(int r, int c) const
{
    switch (m_cells[r * BOARD_SIZE + c]) {
    case CELL_WALL:
        DrawWall(r, c);
        break;
    case CELL_APPLE:
        DrawApple(r, c);
        glEnable(GL_TEXTURE_2D);
        DrawFloorTile(r, c);
        break;
    case CELL_EMPTY:
        DrawFloorTile(r, c);
        break;
    default:
        break;
    }
}

// A unit block: four drifting wood sides and a still top; no bottom.
void CBoard::DrawWall(int r, int c) const
{
    const float x0 = float(r - 7), x1 = float(r - 6), y0 = float(c - 7), y1 = float(c - 6);
    const double w = Drift();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    BindSurface(m_texWood);
    PlainIfMissing(m_texWood, kWoodPlain);
    glBegin(GL_QUADS);
    // side y = y0: e f b a
    Vertex(0, w, x0, y0, 1);
    Vertex(1, w, x1, y0, 1);
    Vertex(1, w + 1, x1, y0, 0);
    Vertex(0, w + 1, x0, y0, 0);
    // side x = x1: f g c b
    Vertex(w, 0, x1, y0, 1);
    Vertex(w + 1, 0, x1, y1, 1);
    Vertex(w + 1, 1, x1, y1, 0);
    Vertex(w, 1, x1, y0, 0);
    // side x = x0: e h d a
    Vertex(w, w, x0, y0, 1);
    Vertex(w + 1, w, x0, y1, 1);
    Vertex(w + 1, w + 1, x0, y1, 0);
    Vertex(w, w + 1, x0, y0, 0);
    // side y = y1: g h d c
    Vertex(w, -w, x1, y1, 1);
    Vertex(w + 1, -w, x0, y1, 1);
    Vertex(w + 1, 1 - w, x0, y1, 0);
    Vertex(w, 1 - w, x1, y1, 0);
    glEnd();
    EndSurface(m_texWood);
    BindSurface(m_texTop);
    PlainIfMissing(m_texTop, kTopPlain);
    glBegin(GL_QUADS);
    Vertex(0, 0, x0, y0, 1);
    Vertex(1, 0, x1, y0, 1);
    Vertex(1, 1, x1, y1, 1);
    Vertex(0, 1, x0, y1, 1);
    glEnd();
    EndSurface(m_texTop);
}

// The spinning apple of a cell, turned by the jitter its cell drew in the step.
void CBoard::DrawApple(int r, int c) const
{
    PlaceApple(r, c);
    glPushMatrix();
    for (int piece = 0; piece < APPLE_PIECES; piece++) {
        const PlainColour colour = AppleColour(piece, r, c);
        glColor3f(colour.r, colour.g, colour.b);
        DrawApplePiece(piece);
    }
    glPopMatrix();
    glPopMatrix();
}

// The untextured, opaque state of an apple, and the matrix of the one in cell
// (r, c) pushed.
void CBoard::PlaceApple(int r, int c) const
{
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(float(r - 7) + 0.5f, float(c - 7) + 0.5f, 0.5f);
    const int jitter = m_jitter[r * BOARD_SIZE + c];
    glRotatef((float)(g_boardSpin + 20.0 * jitter / 32768.0), 0.1f, 0.1f, 1.0f);
}

// A half-transparent drifting floor square through which the landscape shows.
void CBoard::DrawFloorTile(int r, int c) const
{
    const float x0 = float(r - 7), x1 = float(r - 6), y0 = float(c - 7), y1 = float(c - 6);
    const double w = Drift();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    Tint(m_texBoard, kFloorPlain, 0.3f);
    BindSurface(m_texBoard);
    glBegin(GL_QUADS);
    Vertex(-w, -w, x0, y0, 0);
    Vertex(1 - w, -w, x1, y0, 0);
    Vertex(1 - w, 1 - w, x1, y1, 0);
    Vertex(-w, 1 - w, x0, y1, 0);
    glEnd();
    EndSurface(m_texBoard);
}

// One piece of the apple model: 0 body, 1 first leaf, 2 second leaf, 3 stalk;
// from its display list, compiled on first use, unless drawing the
// straightforward way.
void CBoard::DrawApplePiece(int piece) const
{
    if (g_drawStraightforward) {
        DrawPiece(ApplePieceOf(piece));
        return;
    }
    CDisplayList& list = m_appleLists[piece];
    if (!list.IsCompiledFor(1)) {
        list.Begin(1);
        DrawPiece(ApplePieceOf(piece));
        list.End();
    }
    list.Call();
}

// Walls, apples, background, floor. A pixel's colour at the end is the same
// as in the straightforward order (but where rounding decides a tie): among
// the opaque surfaces the last one drawn at the nearest depth wins in both,
// and the blended planes and tiles still blend, in their order, over the
// opaque surface behind them, or are rejected where one hides them. Walls
// and apples wholly outside the view are left out: they would draw nothing.
void CBoard::DrawCompiled() const
{
    m_geometry.Update(m_cells);
    m_geometry.SetDrift(Drift());
    CViewVolume view;
    view.Capture();
    DrawWallsCompiled(view);
    DrawApplesCompiled(view);
    glEnable(GL_TEXTURE_2D);
    DrawBackground();
    DrawFloorCompiled();
}

// The walls' faces in the straightforward drawing's calls but in the reverse
// of its order, with the depth test's tie rule flipped: the same fragments
// win, and hidden ones are far fewer (see CBoardGeometry). (A depth-only pass
// of every face first, so that only the fragments that stay were textured,
// cost more on a software renderer than the overdraw it saved.)
//
// Two faces can tie in depth at a pixel only where they meet, so only walls
// that touch (side by side or corner to corner) need keep their order
// between them. The walls go in rounds: a wall's round is one after the
// latest round among the walls before it that it touches, and each round
// draws its tops under one binding of the top picture, then its sides under
// one of the wood. The fragments that win are the same as wall by wall; the
// pictures are bound a few dozen times a frame instead of twice per wall,
// and each binding costs a software renderer (llvmpipe) a copy of its whole
// texture state kept for the frame.
void CBoard::DrawWallsCompiled(const CViewVolume& view) const
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    m_geometry.Bind();
    glEnable(GL_TEXTURE_2D);
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glDepthFunc(FlippedTieRule((GLenum)depthFunc));
    MakeRepeating(m_texTop);
    MakeRepeating(m_texWood);

    // Each drawn wall's round (1 on), by its cell; 0 for a cell not drawn.
    int roundOfCell[BOARD_CELLS] = {};
    int roundOfWall[BOARD_CELLS];
    int rounds = 0;
    const int walls = std::min(m_geometry.WallCount(), (int)BOARD_CELLS);
    for (int i = 0; i < walls; i++) {
        roundOfWall[i] = 0;
        Vec3 lo, hi;
        m_geometry.WallBox(i, &lo, &hi);
        if (view.Outside(lo, hi))
            continue;
        int r = 0, c = 0;
        m_geometry.WallCell(i, &r, &c);
        int round = 1;
        for (int nr = std::max(r - 1, 0); nr <= std::min(r + 1, BOARD_SIZE - 1); nr++) {
            for (int nc = std::max(c - 1, 0); nc <= std::min(c + 1, BOARD_SIZE - 1); nc++)
                round = std::max(round, roundOfCell[nr * BOARD_SIZE + nc] + 1);
        }
        roundOfCell[r * BOARD_SIZE + c] = round;
        roundOfWall[i] = round;
        rounds = std::max(rounds, round);
    }
    for (int round = 1; round <= rounds; round++) {
        BindRepeating(m_texTop);
        PlainIfMissing(m_texTop, kTopPlain);
        for (int i = 0; i < walls; i++) {
            if (roundOfWall[i] == round)
                m_geometry.DrawWallTop(i);
        }
        EndSurface(m_texTop);
        BindRepeating(m_texWood);
        PlainIfMissing(m_texWood, kWoodPlain);
        for (int i = 0; i < walls; i++) {
            if (roundOfWall[i] == round)
                m_geometry.DrawWallSides(i);
        }
        EndSurface(m_texWood);
    }
    glDepthFunc((GLenum)depthFunc);
    m_geometry.Unbind();
}

// Row-major, as the straightforward drawing, and in its colours, but each
// piece's colour is given to its vertices rather than set as the current
// colour: a fixed-function driver hands the current colour to its fragment
// stage as a constant, and a software renderer (llvmpipe) then keeps a copy
// of its whole fragment state (32 KB) for every change of it, four per apple
// and frame (8 MB a frame with the board's forty apples in view). Flat
// shading passes the vertices' colour through untouched, as the constant
// was; the fragments are the same.
void CBoard::DrawApplesCompiled(const CViewVolume& view) const
{
    static const float reach = AppleReach();
    GLint shadeModel = GL_SMOOTH;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    glShadeModel(GL_FLAT);
    glEnableClientState(GL_COLOR_ARRAY);
    for (int r = 0; r < BOARD_SIZE; r++) {
        for (int c = 0; c < BOARD_SIZE; c++) {
            if (m_cells[r * BOARD_SIZE + c] != CELL_APPLE)
                continue;
            const Vec3 centre = {float(r - 7) + 0.5f, float(c - 7) + 0.5f, 0.5f};
            const Vec3 lo = {centre.x - reach, centre.y - reach, centre.z - reach};
            const Vec3 hi = {centre.x + reach, centre.y + reach, centre.z + reach};
            if (!view.Outside(lo, hi))
                DrawAppleCompiled(r, c);
        }
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glShadeModel((GLenum)shadeModel);
}

// DrawApple's apple, from the pieces' arrays with their colours in them.
void CBoard::DrawAppleCompiled(int r, int c) const
{
    PlaceApple(r, c);
    for (int piece = 0; piece < APPLE_PIECES; piece++)
        DrawPieceIn(ApplePieceOf(piece), AppleColour(piece, r, c));
    glPopMatrix();
}

// The floor tiles after everything opaque of the board: they lie side by side
// and never overlap, so only what lies behind them matters to their blend.
void CBoard::DrawFloorCompiled() const
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    SetBlended(false);
    Tint(m_texBoard, kFloorPlain, 0.3f);
    BindSurface(m_texBoard);
    m_geometry.Bind();
    m_geometry.DrawFloor();
    m_geometry.Unbind();
    EndSurface(m_texBoard);
}
