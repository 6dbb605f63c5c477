// The window menu (Alt+Space): a small modal menu drawn by the framework.
#include <algorithm>
#include <cctype>

#include "platform/app/internal.h"
#include "platform/app/palette.h"
#include "platform/app/ui.h"

namespace ui {

namespace {

// Cuts the text at the tab before dropping the '&' marks, so "&Close\tAlt+F4" is shown and
// measured as "Close". Without a tab, find gives npos and substr keeps the whole text.
std::string MenuLabel(const std::string& text)
{
    return WithoutAmpersands(text.substr(0, text.find('\t')));
}

// Gives the upper-cased character after the first '&' ("Mi&nimize" gives 'N'), or 0 when there is
// no '&' or it ends the text. The unsigned char cast keeps toupper defined for bytes above 127.
char Mnemonic(const std::string& text)
{
    size_t amp = text.find('&');
    return (amp != std::string::npos && amp + 1 < text.size()) ? (char)std::toupper((unsigned char)text[amp + 1]) : 0;
}

// The dialog's result is the chosen item's id, or 0 when the menu is cancelled; RunSystemMenu
// relies on that.
class CMenuPopup : public CDialog {
public:
    explicit CMenuPopup(const CMenu& menu) : m_menu(menu)
    {
        // The size here is provisional: OnInitDialog replaces the rectangle once the labels can be
        // measured. m_runtimeTemplate points into this object, so a copied popup would still refer
        // to the original's template.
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
        // The 4 is a 2-pixel margin above and below the rows. Row heights must match those in
        // DrawControl: with a text height of 13, two items need 4 + 2 * 19 = 42 pixels.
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
        for (int step = 0; step < n; step++) {
            // Adding n keeps the remainder from going negative when moving up: with two items,
            // from 0, (0 - 1 + 2) % 2 = 1. The step limit ends the search even if no row can be
            // selected.
            m_selected = (m_selected + delta + n) % n;
            if (!(m_menu.m_items[m_selected].flags & MF_SEPARATOR))
                return;
        }
    }
    // Expects an upper-case letter, as Mnemonic returns. The first matching item wins; without a
    // match the menu stays open.
    void Choose(char letter)
    {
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
            return TRUE;
        }
        // Key releases end up here and are reported as handled too, which keeps the whole keyboard
        // range with the menu; messages outside it, such as WM_PAINT, give FALSE.
        return msg->message >= WM_KEYDOWN && msg->message <= WM_SYSCHAR;
    }
    void DrawControl(int, int) override
    {
        int x = m_rect.left, y = m_rect.top, w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
        FillRect(x, y, w, h, palette::FACE);
        Edge(x, y, w, h, true);
        int cy = y + 2;
        for (size_t i = 0; i < m_menu.m_items.size(); i++) {
            const auto& item = m_menu.m_items[i];
            if (item.flags & MF_SEPARATOR) {
                FillRect(x + 4, cy + 3, w - 8, 1, palette::SHADOW);
                FillRect(x + 4, cy + 4, w - 8, 1, palette::LIGHT);
                cy += 8;
                continue;
            }
            int ih = TextHeight() + 6;
            bool selected = (int)i == m_selected;
            if (selected)
                FillRect(x + 2, cy, w - 4, ih, palette::SELECTION);
            Text(x + 20, cy + 3, MenuLabel(item.text), selected ? palette::SELECTED_TEXT : palette::TEXT);
            cy += ih;
        }
    }
    CMenu m_menu;
    int m_selected = -1;
    DlgTemplate m_template;
};

}  // namespace

// Climbs to the nearest top-level window, whose menu is copied into the popup. The command is sent
// after DoModal has returned, so closing the window does not happen inside the menu's own loop.
void RunSystemMenu(CWnd* wnd)
{
    CWnd* top = wnd;
    while (top->m_parent && !afx::IsTopLevel(top))
        top = top->m_parent;
    CMenuPopup popup(*top->GetSystemMenu(FALSE));
    popup.m_parent = top;
    int id = (int)popup.DoModal();
    if (id > 0)
        top->SendMessage(WM_SYSCOMMAND, (WPARAM)id, 0);
}

}  // namespace ui
