// The framework's drawing primitives: GL state saved and a pixel projection,
// filled rectangles, edges, icons, and labels as shown.
#include <GL/gl.h>

#include "platform/app/palette.h"
#include "platform/app/ui.h"

namespace ui {

// Opens a drawing pass that End must close: attributes, client state and three matrix stacks are
// pushed here and popped there. Between the two calls, coordinates are pixels with the origin at
// the top left and y growing downwards.
void Begin(int width, int height)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glShadeModel(GL_SMOOTH);
}

void End()
{
    // The matrix mode is chosen before each pop because glPopMatrix acts on the current mode;
    // glPopAttrib comes after them and brings back the caller's own mode.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

void FillRect(int x, int y, int w, int h, unsigned rgb)
{
    glDisable(GL_TEXTURE_2D);
    SetColor(rgb);
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    glVertex2i(x + w, y);
    glVertex2i(x + w, y + h);
    glVertex2i(x, y + h);
    glEnd();
}

void Edge(int x, int y, int w, int h, bool raised)
{
    unsigned light = raised ? palette::LIGHT : palette::SHADOW, dark = raised ? palette::DARK_SHADOW : palette::LIGHT;
    FillRect(x, y, w, 1, light);
    FillRect(x, y, 1, h, light);
    // The dark lines are drawn last, so they win the top right and bottom left corners, which a
    // light line also covers.
    FillRect(x, y + h - 1, w, 1, dark);
    FillRect(x + w - 1, y, 1, h, dark);
}

// rgb is read as 0xRRGGBB and drawn opaque: 0x204060 gives red 32, green 64, blue 96.
void SetColor(unsigned rgb)
{
    glColor4ub((GLubyte)(rgb >> 16), (GLubyte)(rgb >> 8), (GLubyte)rgb, 255);
}

std::string WithoutAmpersands(const std::string& label)
{
    std::string shown;
    for (char c : label)
        if (c != '&')
            shown += c;
    return shown;
}

void Icon(int x, int y, int w, int h, HICON icon)
{
    const IconRes* res = (const IconRes*)icon;
    if (!res || !res->rgba)
        return;
    glDisable(GL_TEXTURE_2D);
    glRasterPos2i(x, y);
    // glDrawPixels stacks rows upwards; the negative vertical zoom turns them downwards from y, so
    // the first row ends up on top. A 32-pixel icon in a 48-pixel box gets a zoom of 1.5.
    glPixelZoom((float)w / res->width, -(float)h / res->height);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(res->width, res->height, GL_RGBA, GL_UNSIGNED_BYTE, res->rgba);
    glPixelZoom(1, 1);
}

}  // namespace ui
