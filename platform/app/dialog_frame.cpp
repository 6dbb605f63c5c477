// A top-level dialog drawn by the framework: its frame, caption and controls.
#include "platform/app/palette.h"
#include "platform/app/ui.h"

namespace ui {

void DrawDialog(CWnd* dlg, bool drawFrame)
{
    int x = dlg->m_rect.left, y = dlg->m_rect.top;
    int w = dlg->m_rect.right - dlg->m_rect.left, h = dlg->m_rect.bottom - dlg->m_rect.top;
    if (!drawFrame) {
        x = y = 0;
    }
    FillRect(x, y, w, h, palette::FACE);
    int clientY = y;
    if (drawFrame) {
        FillRect(x - 1, y - 1, w + 2, h + 2, palette::DARK_SHADOW);
        FillRect(x, y, w, h, palette::FACE);
        Edge(x, y, w, h, true);
        if (dlg->m_style & WS_CAPTION) {
            int ch = TextHeight() + 6;
            FillRect(x + 2, y + 2, w - 4, ch, palette::SELECTION);
            Text(x + 6, y + 5, dlg->m_text, palette::SELECTED_TEXT);
            clientY = y;  // controls were laid out below the caption already
        }
    }
    for (CWnd* child : dlg->m_children)
        if (child->m_visible)
            child->DrawControl(x, clientY);
}

}  // namespace ui
