#pragma once
// The framework's own drawing: dialogs, controls, message boxes and the
// window menu, drawn with OpenGL inside the one native window. Internal.
#include <string>

#include "platform/app/afx.h"

namespace ui {

// The host dialog's native window (host_window.cpp; no-ops for other windows).
void MoveHost(CWnd* wnd);
void ShowHost(CWnd* wnd);
void SetHostIcon(CWnd* wnd, HICON icon);
void MinimizeHost(CWnd* wnd);
void RestoreHost(CWnd* wnd);

// The window menu (Alt+Space; window_menu.cpp): a small modal menu; the
// chosen command is sent to wnd as WM_SYSCOMMAND.
void RunSystemMenu(CWnd* wnd);

// Drawing primitives (drawing.cpp), in pixels from the top-left corner of the
// native window; colours are 0xRRGGBB (palette.h).
void Begin(int width, int height);   // saves GL state, sets a pixel projection
void End();                          // restores it
void SetColor(unsigned rgb);         // the current GL colour, opaque
void FillRect(int x, int y, int w, int h, unsigned rgb);
void Edge(int x, int y, int w, int h, bool raised);
// A control's or menu item's label as shown: every '&' (the mnemonic mark) left out.
std::string WithoutAmpersands(const std::string& label);
void Icon(int x, int y, int w, int h, HICON icon);

// Text in the dialog font (font_atlas.cpp): Windows-1252 bytes, drawn from a
// glyph atlas made once per display scale. Without the font Text draws
// nothing.
int TextWidth(const std::string& text);
int TextHeight();
void Text(int x, int y, const std::string& text, unsigned rgb);  // y: top of the line

// Draws a top-level dialog with its caption and controls (dialog_frame.cpp).
void DrawDialog(CWnd* dlg, bool drawFrame);

}  // namespace ui
