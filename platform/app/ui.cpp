// The framework's drawing and the native window of the host dialog.
#include "platform/app/ui.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "platform/app/internal.h"
#include "platform/host/host.h"

namespace afx {

// 2 on screens 1000 pixels high or more. Until the display is needed (a
// hidden window of a program that shows nothing) it is 1 and asks nothing.
// It follows the desktop: a headless run given another desktop size takes
// that size's scale.
int UiScale()
{
    if (!host::DisplayOpened())
        return 1;
    RECT r;
    CWnd::GetDesktopWindow()->GetWindowRect(&r);
    return (r.bottom - r.top) >= 1000 ? 2 : 1;
}

int DuX(int du) { return du * 6 * UiScale() / 4; }
// Multiplying before dividing loses only the final fraction: DuY(14) is 182 / 8 = 22 at scale 1
// and 364 / 8 = 45 at scale 2.
int DuY(int du) { return du * 13 * UiScale() / 8; }

}  // namespace afx

namespace ui {
namespace {

// One character's image in the atlas and how to set it: left and top lead from the pen on the
// baseline to the image's upper left corner (top counts upwards), and advance moves the pen on.
struct Glyph {
    int advance = 0;
    int left = 0, top = 0, width = 0, height = 0;
    int atlasX = 0, atlasY = 0;
};

// The font at one scale. The line height and ascent here are defaults that stay in force when
// rendering fails, so layout still works; the texture is good only in textureContext.
struct UiFont {
    bool tried = false;
    bool ok = false;
    int lineHeight = 13;
    int ascent = 10;
    Glyph glyphs[256];
    std::vector<unsigned char> atlas;  // 512 x 512 alpha
    GLuint texture = 0;
    host::GLContext textureContext = nullptr;
};

const int ATLAS = 512;

// Where the next glyph goes, handed to PackGlyph through its user pointer. Starting at 1 and
// stepping one texel further than the glyph keeps neighbours apart.
struct AtlasPen {
    UiFont* font;
    int x = 1, y = 1, rowHeight = 0;
};

const int FIRST_CODE = 32;
// The dialog font's em in pixels at scale 1. Dialog units stay at 6 x 13
// pixels per 4 x 8 (DuX, DuY); an em of 10 keeps every static text of the
// programs' dialogs inside the control its template gives it (at 11 the
// Finished box's second line runs 6 pixels past its control).
const int UI_FONT_PIXELS = 10;

// Packs one glyph into the atlas, row by row; false when the atlas is full.
bool PackGlyph(void* user, int index, const host::GlyphImage& image)
{
    AtlasPen& pen = *static_cast<AtlasPen*>(user);
    UiFont& font = *pen.font;
    // index counts from the first code asked for: index 33 is code 65, 'A'.
    Glyph& g = font.glyphs[FIRST_CODE + index];
    g.advance = image.advance;
    g.left = image.left;
    g.top = image.top;
    g.width = image.width;
    g.height = image.height;
    // A glyph 10 wide at x = 505 would need 516 texels, so it starts a new row below the tallest
    // glyph of this one.
    if (pen.x + g.width + 1 > ATLAS) {
        pen.x = 1;
        pen.y += pen.rowHeight + 1;
        pen.rowHeight = 0;
    }
    if (pen.y + g.height + 1 > ATLAS)
        return false;
    g.atlasX = pen.x;
    g.atlasY = pen.y;
    // The image's rows lie pitch bytes apart, the atlas's ATLAS bytes.
    for (int y = 0; y < g.height; y++)
        for (int x = 0; x < g.width; x++)
            font.atlas[(size_t)(pen.y + y) * ATLAS + pen.x + x] = image.bits[y * image.pitch + x];
    pen.x += g.width + 1;
    pen.rowHeight = std::max(pen.rowHeight, g.height);
    return true;
}

// The font at the current scale (each scale keeps its own).
UiFont& Font()
{
    static UiFont fonts[2];
    const int scale = std::clamp(afx::UiScale(), 1, 2);
    UiFont& font = fonts[scale - 1];
    if (font.tried)
        return font;
    // Set before the attempt, so that a failed rendering is not repeated with every text.
    font.tried = true;
    uint32_t codes[256 - FIRST_CODE];
    for (int c = FIRST_CODE; c < 256; c++)
        codes[c - FIRST_CODE] = afx::Cp1252ToUnicode((unsigned char)c);
    host::FontRequest request;
    request.family = "Liberation Sans";
    request.bold = false;
    request.sizeKind = host::FontRequest::PIXEL_SIZE;
    request.pixels = UI_FONT_PIXELS * scale;
    request.monochrome = false;
    host::FontMetrics metrics = {font.ascent, font.lineHeight};
    font.atlas.assign(ATLAS * ATLAS, 0);
    AtlasPen pen;
    pen.font = &font;
    if (!host::RenderGlyphs(request, codes, 256 - FIRST_CODE, &metrics, PackGlyph, &pen)) {
        // ok stays false, which makes Text draw nothing.
        font.atlas.clear();
        return font;
    }
    font.ascent = metrics.ascent;
    font.lineHeight = metrics.lineHeight;
    font.ok = true;
    return font;
}

void BindAtlas()
{
    UiFont& font = Font();
    host::GLContext current = host::CurrentContext();
    // A texture name belongs to the context it was made in, so after a change of context the kept
    // atlas is uploaded again.
    if (!font.texture || font.textureContext != current) {
        glGenTextures(1, &font.texture);
        font.textureContext = current;
        glBindTexture(GL_TEXTURE_2D, font.texture);
        // GL's default minifying filter expects mipmaps, and without them the texture would not be
        // applied. Nearest suits glyphs drawn one texel to a pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Only coverage is stored, as alpha: under the GL_MODULATE set by Begin the colour itself
        // comes from Color.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, ATLAS, ATLAS, 0, GL_ALPHA, GL_UNSIGNED_BYTE, font.atlas.data());
    }
    glBindTexture(GL_TEXTURE_2D, font.texture);
}

void Color(unsigned rgb)
{
    // The casts keep the low byte of each shift: 0x0A246A gives 10, 36 and 106.
    glColor4ub((GLubyte)(rgb >> 16), (GLubyte)(rgb >> 8), (GLubyte)rgb, 255);
}

}  // namespace

// ---- primitives ----------------------------------------------------------------

void Begin(int width, int height)
{
    // Saves the caller's state until End, which must follow each Begin. The attribute stacks do
    // not hold the matrices, so the three matrix stacks get pushes of their own.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom and top are swapped to make y grow downwards: one unit is one pixel and (0, 0) is the
    // upper left corner.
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
    // The matrices are popped first, since each pop needs its own matrix mode; the attributes come
    // last and bring back the caller's mode.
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
    // With texturing on, the bound texture would alter the plain colour.
    glDisable(GL_TEXTURE_2D);
    Color(rgb);
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    glVertex2i(x + w, y);
    glVertex2i(x + w, y + h);
    glVertex2i(x, y + h);
    glEnd();
}

void Edge(int x, int y, int w, int h, bool raised)
{
    unsigned light = raised ? 0xFFFFFF : 0x808080, dark = raised ? 0x404040 : 0xFFFFFF;
    FillRect(x, y, w, 1, light);
    FillRect(x, y, 1, h, light);
    // Drawn after the light lines, so the dark ones take the upper right and lower left corners.
    FillRect(x, y + h - 1, w, 1, dark);
    FillRect(x + w - 1, y, 1, h, dark);
}

int TextWidth(const std::string& text)
{
    UiFont& font = Font();
    int w = 0;
    // unsigned char keeps codes from 128 up from becoming negative indices. Codes below 32 have no
    // glyph and add nothing.
    for (unsigned char c : text)
        w += font.glyphs[c].advance;
    return w;
}

int TextHeight()
{
    return Font().lineHeight;
}

// Drops the marks of the mnemonics: "E&xit" is shown as "Exit".
std::string WithoutAmpersands(const std::string& label)
{
    std::string shown;
    for (char c : label)
        if (c != '&')
            shown += c;
    return shown;
}

// y is the top of the line, not the baseline. Call it between Begin and End, whose projection and
// blending it needs.
void Text(int x, int y, const std::string& text, unsigned rgb)
{
    UiFont& font = Font();
    if (!font.ok)
        return;
    glEnable(GL_TEXTURE_2D);
    // GL allows no texture binding between glBegin and glEnd, so this comes first.
    BindAtlas();
    Color(rgb);
    int baseline = y + font.ascent;
    glBegin(GL_QUADS);
    for (unsigned char c : text) {
        const Glyph& g = font.glyphs[c];
        // A glyph without an image, such as a space, still moves the pen.
        if (g.width > 0 && g.height > 0) {
            // Texels become fractions of the atlas: 128 of 512 is 0.25.
            float u0 = (float)g.atlasX / ATLAS, v0 = (float)g.atlasY / ATLAS;
            float u1 = (float)(g.atlasX + g.width) / ATLAS, v1 = (float)(g.atlasY + g.height) / ATLAS;
            int gx = x + g.left, gy = baseline - g.top;
            glTexCoord2f(u0, v0); glVertex2i(gx, gy);
            glTexCoord2f(u1, v0); glVertex2i(gx + g.width, gy);
            glTexCoord2f(u1, v1); glVertex2i(gx + g.width, gy + g.height);
            glTexCoord2f(u0, v1); glVertex2i(gx, gy + g.height);
        }
        x += g.advance;
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void Icon(int x, int y, int w, int h, HICON icon)
{
    const IconRes* res = (const IconRes*)icon;
    if (!res || !res->rgba)
        return;
    // Texturing would apply to the fragments of glDrawPixels too.
    glDisable(GL_TEXTURE_2D);
    glRasterPos2i(x, y);
    // glDrawPixels works upwards from the raster position; the negative zoom turns it downwards,
    // so the first row lands at the top. A 32-pixel icon in a 16-pixel box gets 0.5 and -0.5.
    glPixelZoom((float)w / res->width, -(float)h / res->height);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(res->width, res->height, GL_RGBA, GL_UNSIGNED_BYTE, res->rgba);
    glPixelZoom(1, 1);
}

// ---- dialogs ---------------------------------------------------------------------

void DrawDialog(CWnd* dlg, bool drawFrame)
{
    int x = dlg->m_rect.left, y = dlg->m_rect.top;
    int w = dlg->m_rect.right - dlg->m_rect.left, h = dlg->m_rect.bottom - dlg->m_rect.top;
    // Without a frame the dialog starts at the window's own corner, whatever its place on the
    // desktop.
    if (!drawFrame) {
        x = y = 0;
    }
    FillRect(x, y, w, h, 0xD4D0C8);
    int clientY = y;
    if (drawFrame) {
        // One pixel larger all round: the face filled over it next leaves a thin outline.
        FillRect(x - 1, y - 1, w + 2, h + 2, 0x404040);
        FillRect(x, y, w, h, 0xD4D0C8);
        Edge(x, y, w, h, true);
        if (dlg->m_style & WS_CAPTION) {
            // Three pixels above and below the text. The bar starts 2 pixels in, clear of the
            // edge, hence the text at y + 5.
            int ch = TextHeight() + 6;
            FillRect(x + 2, y + 2, w - 4, ch, 0x0A246A);
            Text(x + 6, y + 5, dlg->m_text, 0xFFFFFF);
            clientY = y;  // controls were laid out below the caption already
        }
    }
    // In list order, so a later child covers an earlier one where they overlap.
    for (CWnd* child : dlg->m_children)
        if (child->m_visible)
            child->DrawControl(x, clientY);
}

// ---- the host window -----------------------------------------------------------------

static bool IsHost(CWnd* wnd)
{
    // Also false while no native window exists. The methods below then do nothing, as they do for
    // dialogs other than the host.
    return afx::TheHost().window && afx::TheHost().wnd == wnd;
}

// True when r is exactly the rectangle of one of the displays.
static bool CoversADisplay(const RECT& r)
{
    RECT desk;
    CWnd::GetDesktopWindow()->GetWindowRect(&desk);
    if (r.left == desk.left && r.top == desk.top && r.right == desk.right && r.bottom == desk.bottom)
        return true;
    // Starts at 1, the desktop rectangle above standing for display 0. A display at x = 1920 that
    // is 1280 wide needs r.right to be 3200.
    for (int i = 1; i < host::DisplayCount(); i++) {
        int x = 0, y = 0, width = 0, height = 0;
        if (host::DisplayRect(i, &x, &y, &width, &height) && r.left == x && r.top == y && r.right == x + width &&
            r.bottom == y + height)
            return true;
    }
    return false;
}

// A caption-less host over a whole display is made full screen there; any
// other host is a plain window, with a title bar when it has WS_CAPTION and
// resizable when it has WS_THICKFRAME.
void MoveHost(CWnd* wnd)
{
    if (!IsHost(wnd))
        return;
    const RECT& r = wnd->m_rect;
    // An empty or inverted rectangle still gives a window of at least 1 x 1.
    int w = std::max<int>(1, r.right - r.left), h = std::max<int>(1, r.bottom - r.top);
    bool caption = (wnd->m_style & WS_CAPTION) != 0;
    host::PlaceHostWindow(r.left, r.top, w, h, CoversADisplay(r) && !caption, caption,
                          (wnd->m_style & WS_THICKFRAME) != 0);
}

void ShowHost(CWnd* wnd)
{
    if (!IsHost(wnd))
        return;
    afx::Host& host = afx::TheHost();
    if (wnd->m_visible) {
        host::ShowHostWindow(true);
        if (host.platformPainted && host.hasGL && !host.context) {
            host.context = host::CreateContext();
            host.ownsContext = host.context != nullptr;
        }
    } else {
        host::ShowHostWindow(false);
    }
}

void SetHostIcon(CWnd* wnd, HICON icon)
{
    const IconRes* res = (const IconRes*)icon;
    if (!IsHost(wnd) || !res || !res->rgba)
        return;
    host::SetHostIcon(res->width, res->height, res->rgba);
}

void MinimizeHost(CWnd* wnd)
{
    if (IsHost(wnd))
        host::MinimizeHostWindow();
}

void RestoreHost(CWnd* wnd)
{
    if (IsHost(wnd))
        host::RestoreHostWindow();
}

// ---- the window menu ----------------------------------------------------------------

namespace {

std::string MenuLabel(const std::string& text)
{
    // Cuts off the shortcut behind the tab; without a tab, find gives npos and substr keeps the
    // whole text. "&Close\tAlt+F4" becomes "Close".
    return WithoutAmpersands(text.substr(0, text.find('\t')));
}

char Mnemonic(const std::string& text)
{
    // The letter after the first ampersand, as a capital: "E&xit" gives 'X'. No ampersand, or one
    // at the very end, gives 0.
    size_t amp = text.find('&');
    return (amp != std::string::npos && amp + 1 < text.size()) ? (char)std::toupper((unsigned char)text[amp + 1]) : 0;
}

// A menu run as a modal dialog: it ends with the chosen item's id, or with 0 when dismissed. It
// works on its own copy of the menu; m_selected is an index into the items, -1 while there is
// nothing to select.
class CMenuPopup : public CDialog {
public:
    explicit CMenuPopup(const CMenu& menu) : m_menu(menu)
    {
        // The 10 x 10 size is provisional: OnInitDialog measures the items and replaces it.
        m_template = DlgTemplate{0, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, 0};
        m_runtimeTemplate = &m_template;
        for (size_t i = 0; i < m_menu.m_items.size(); i++)
            if (!(m_menu.m_items[i].flags & MF_SEPARATOR)) {
                m_selected = (int)i;
                break;
            }
    }
    BOOL OnInitDialog() override
    {
        // The heights must agree with those in DrawControl; the 4 is 2 pixels above and 2 below
        // the items. With a line height of 13, two items and a separator make 4 + 19 + 8 + 19 =
        // 50.
        int width = 0, height = 4;
        for (const auto& item : m_menu.m_items) {
            width = std::max(width, TextWidth(MenuLabel(item.text)) + 40);
            height += (item.flags & MF_SEPARATOR) ? 8 : TextHeight() + 6;
        }
        m_rect = RECT{0, 0, width, height};
        return TRUE;
    }
    void Move(int delta)
    {
        int n = (int)m_menu.m_items.size();
        // One round at most, so a menu of nothing but separators cannot loop for ever, and an
        // empty one never reaches the division by n.
        for (int step = 0; step < n; step++) {
            // Adding n keeps the remainder from going negative: up from item 0 of 5 leads to 4.
            m_selected = (m_selected + delta + n) % n;
            if (!(m_menu.m_items[m_selected].flags & MF_SEPARATOR))
                return;
        }
    }
    void Choose(char letter)
    {
        // letter must be a capital, as Mnemonic returns capitals. The first match wins; without a
        // match the menu stays open.
        for (const auto& item : m_menu.m_items)
            if (!(item.flags & MF_SEPARATOR) && Mnemonic(item.text) == letter) {
                EndDialog((int)item.id);
                return;
            }
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) {
            Choose((char)std::toupper((int)msg->wParam));
            return TRUE;
        }
        if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
            UINT vk = (UINT)msg->wParam;
            // Ending with 0 tells RunSystemMenu that no command was chosen.
            if (vk == VK_ESCAPE || vk == VK_MENU || vk == VK_F10)
                EndDialog(0);
            else if (vk == VK_UP)
                Move(-1);
            else if (vk == VK_DOWN)
                Move(1);
            else if (vk == VK_RETURN && m_selected >= 0)
                EndDialog((int)m_menu.m_items[m_selected].id);
            else if (vk >= 'A' && vk <= 'Z')
                Choose((char)vk);
            // Keys without a meaning here are used up as well, so they do not act on a window
            // behind the menu.
            return TRUE;
        }
        // The range takes in the key releases too; messages outside it, such as timer ticks, go on
        // as usual.
        return msg->message >= WM_KEYDOWN && msg->message <= WM_SYSCHAR;
    }
    void DrawControl(int, int) override
    {
        // The offsets passed in are not used: m_rect is already in window pixels.
        int x = m_rect.left, y = m_rect.top, w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
        FillRect(x, y, w, h, 0xD4D0C8);
        Edge(x, y, w, h, true);
        int cy = y + 2;
        for (size_t i = 0; i < m_menu.m_items.size(); i++) {
            const auto& item = m_menu.m_items[i];
            if (item.flags & MF_SEPARATOR) {
                // A dark line over a light one looks etched; the pair sits in the middle of the
                // separator's 8 pixels.
                FillRect(x + 4, cy + 3, w - 8, 1, 0x808080);
                FillRect(x + 4, cy + 4, w - 8, 1, 0xFFFFFF);
                cy += 8;
                continue;
            }
            int ih = TextHeight() + 6;
            bool selected = (int)i == m_selected;
            if (selected)
                FillRect(x + 2, cy, w - 4, ih, 0x0A246A);
            Text(x + 20, cy + 3, MenuLabel(item.text), selected ? 0xFFFFFF : 0x000000);
            cy += ih;
        }
    }
    CMenu m_menu;
    int m_selected = -1;
    DlgTemplate m_template;
};

}  // namespace

void RunSystemMenu(CWnd* wnd)
{
    CWnd* top = wnd;
    // wnd may be a control inside a dialog, so this climbs to the window that owns the system
    // menu.
    while (top->m_parent && !afx::IsTopLevel(top))
        top = top->m_parent;
    CMenuPopup popup(*top->GetSystemMenu(FALSE));
    popup.m_parent = top;
    int id = (int)popup.DoModal();
    // Sent once the popup's loop has ended, so a command that closes the window does not run
    // inside that loop.
    if (id > 0)
        top->SendMessage(WM_SYSCOMMAND, (WPARAM)id, 0);
}

}  // namespace ui

// ---- overlays ------------------------------------------------------------------------

namespace afx {

// The host does not count as an overlay; whether it is painted here depends on platformPainted.
static bool AnyOverlay()
{
    for (CWnd* w : TopLevelWindows())
        if (w->m_visible && w != TheHost().wnd)
            return true;
    return false;
}

void DrawOverlays()
{
    Host& host = TheHost();
    if (!host.window || !host::CurrentContext())
        return;
    bool paintHost = host.platformPainted && host.wnd;
    if (!paintHost && !AnyOverlay())
        return;
    int w = 0, h = 0;
    host::DrawableSize(&w, &h);
    ui::Begin(w, h);
    if (paintHost)
        ui::DrawDialog(host.wnd, false);
    // After the host's face, which would otherwise be filled over them.
    for (CWnd* wnd : TopLevelWindows())
        if (wnd->m_visible && wnd != host.wnd)
            wnd->DrawControl(0, 0);
    ui::End();
}

void RepaintIfStale()
{
    Host& host = TheHost();
    // The clear and the presenting act on the current context, so nothing happens unless that is
    // the host's own.
    if (!host.window || !host.context || host::CurrentContext() != host.context)
        return;
    bool paintHost = host.platformPainted && host.wnd;
    if (!paintHost && !AnyOverlay())
        return;
    // Keeps the repaint from wiping the game's fresh frames: 40 ms after a picture nothing
    // happens, after 250 ms the backdrop and dialogs are drawn. A painted host has no such wait.
    if (!paintHost && NowMs() - host.lastSwapMs < 100)
        return;
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    // The first choice is 0xD4D0C8 in fractions (0xD4 is 212, and 212 / 255 is about 0.83). The
    // push and pop around it give the game its own clear colour back.
    glClearColor(paintHost ? 0.83f : 0.05f, paintHost ? 0.82f : 0.05f, paintHost ? 0.78f : 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
    PresentFrame();
}

}  // namespace afx
