// The controls of the framework's dialogs: static texts, icons and etched
// lines, push buttons, single-line edit fields, and the registered classes.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/app/internal.h"
#include "platform/app/palette.h"
#include "platform/app/ui.h"

namespace {

// Implements the controls that sit inside a dialog and the factory that picks one for a template
// item. MakeControl looks in the registered classes first, then among the built-in ones; the
// dialog code then fills in the rectangle, style and text that the drawing methods read. Each
// control paints itself at its parent's origin plus its own rectangle, and input reaches it
// through the window handlers. The edit field keeps its text in m_text, with a caret index and a
// scroll offset beside it.
class CStaticCtrl : public CWnd {
public:
    void DrawControl(int ox, int oy) override
    {
        int x = ox + m_rect.left, y = oy + m_rect.top;
        int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
        if ((m_style & 0x1F) == SS_ICON) {
            HICON icon = LoadIconRes((UINT)std::atoi(m_text.c_str()));
            int side = std::max(w, h);
            ui::Icon(x, y, side, side, icon);
        } else if ((m_style & 0x1F) == SS_ETCHEDHORZ) {
            ui::FillRect(x, y, w, 1, ui::palette::SHADOW);
            ui::FillRect(x, y + 1, w, 1, ui::palette::LIGHT);
        } else {
            ui::Text(x, y, m_text, ui::palette::TEXT);
        }
    }
};

class CButtonCtrl : public CWnd {
public:
    void OnKeyDown(UINT vk, UINT, UINT) override
    {
        // The button has no click callback: it reports its id to the parent as a command, which
        // the dialog's OnCommand handles.
        if (vk == VK_SPACE && m_parent)
            m_parent->SendMessage(WM_COMMAND, (WPARAM)m_ctrlId, 0);
    }
    void DrawControl(int ox, int oy) override
    {
        int x = ox + m_rect.left, y = oy + m_rect.top;
        int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
        // The outline lies one pixel outside the button's rectangle and is painted first, so the
        // face covers all but its rim.
        if (m_style & BS_DEFPUSHBUTTON) {
            ui::FillRect(x - 1, y - 1, w + 2, h + 2, ui::palette::OUTLINE);
        }
        ui::FillRect(x, y, w, h, ui::palette::FACE);
        ui::Edge(x, y, w, h, true);
        const std::string label = ui::WithoutAmpersands(m_text);
        ui::Text(x + (w - ui::TextWidth(label)) / 2, y + (h - ui::TextHeight()) / 2, label, ui::palette::TEXT);
    }
};

// A single-line text field: typed characters, Backspace, Delete, Left,
// Right, Home and End; it scrolls horizontally to keep the caret in view.
class CEditCtrl : public CWnd {
public:
    size_t m_caret = 0;
    int m_scroll = 0;  // pixels of text hidden at the left

    void SetCaretToEnd() { m_caret = m_text.size(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == EM_GETSEL)  // the caret, as an empty selection
            return (LRESULT)(m_caret | (m_caret << 16));
        return CWnd::WindowProc(message, wParam, lParam);
    }

    void OnChar(UINT ch, UINT, UINT) override
    {
        // Control codes are not text; Backspace and Delete act in OnKeyDown instead.
        if (ch < 0x20 || ch > 0xFF || ch == 0x7F)
            return;
        // The text can be replaced from outside without moving the caret, so the index is clamped
        // before it is used.
        m_caret = std::min(m_caret, m_text.size());
        m_text.insert(m_text.begin() + (long)m_caret, (char)ch);
        m_caret++;
    }
    void OnKeyDown(UINT vk, UINT, UINT) override
    {
        m_caret = std::min(m_caret, m_text.size());
        switch (vk) {
        case VK_BACK:
            if (m_caret > 0) {
                m_text.erase(m_caret - 1, 1);
                m_caret--;
            }
            break;
        case VK_DELETE:
            if (m_caret < m_text.size())
                m_text.erase(m_caret, 1);
            break;
        case VK_LEFT: if (m_caret > 0) m_caret--; break;
        case VK_RIGHT: if (m_caret < m_text.size()) m_caret++; break;
        case VK_HOME: m_caret = 0; break;
        case VK_END: m_caret = m_text.size(); break;
        default: break;
        }
    }
    void DrawControl(int ox, int oy) override
    {
        int x = ox + m_rect.left, y = oy + m_rect.top;
        int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
        ui::FillRect(x, y, w, h, ui::palette::FIELD);
        ui::Edge(x, y, w, h, false);
        // Four pixels of margin on each side. With w = 100, inner is 92; a caret at 120 makes the
        // scroll 28 and is drawn at x + 96. Moving it back to 20 sets the scroll to 20, at the
        // left margin.
        int inner = w - 8;
        m_caret = std::min(m_caret, m_text.size());
        int caretX = ui::TextWidth(m_text.substr(0, m_caret));
        if (caretX - m_scroll > inner)
            m_scroll = caretX - inner;
        if (caretX - m_scroll < 0)
            m_scroll = caretX;
        // Draw the visible characters only.
        int px = x + 4 - m_scroll, ty = y + (h - ui::TextHeight()) / 2;
        for (size_t i = 0; i < m_text.size(); i++) {
            std::string ch(1, m_text[i]);
            int cw = ui::TextWidth(ch);
            // A character that would cross the border is skipped whole, as nothing here clips the
            // drawing.
            if (px >= x + 2 && px + cw <= x + w - 2)
                ui::Text(px, ty, ch, ui::palette::TEXT);
            px += cw;
        }
        ui::FillRect(x + 4 + caretX - m_scroll, ty, 1, ui::TextHeight(), ui::palette::TEXT);
    }
};

// A local static is built on first use, so a class can be registered even during static
// initialisation.
std::map<std::string, ControlFactory>& ControlClasses()
{
    static std::map<std::string, ControlFactory> classes;
    return classes;
}

}  // namespace

namespace afx {

// The caller owns the new control. A registered class wins over a built-in of the same name, and
// an unknown name gives a static text.
CWnd* MakeControl(const DlgItem& item)
{
    std::string cls = item.className ? item.className : "STATIC";
    auto it = ControlClasses().find(cls);
    if (it != ControlClasses().end())
        return it->second();
    if (cls == "BUTTON")
        return new CButtonCtrl;
    if (cls == "EDIT")
        return new CEditCtrl;
    return new CStaticCtrl;
}

// Does nothing for null or for a control that is not an edit field.
void PutCaretAtEnd(CWnd* control)
{
    if (CEditCtrl* edit = dynamic_cast<CEditCtrl*>(control))
        edit->SetCaretToEnd();
}

}  // namespace afx

void AfxRegisterControlClass(const char* className, ControlFactory factory)
{
    // Registering a name again replaces its factory.
    ControlClasses()[className] = factory;
}
