#pragma once
// The colours of the framework's dialogs, controls and window menu, as
// 0xRRGGBB (ui::FillRect, ui::Text). Internal.
namespace ui::palette {

const unsigned FACE = 0xD4D0C8;         // a dialog's, button's and menu's face
const unsigned TEXT = 0x000000;         // labels, typed text and the caret
const unsigned OUTLINE = 0x000000;      // a default button's outline
const unsigned FIELD = 0xFFFFFF;        // an edit field's background
const unsigned LIGHT = 0xFFFFFF;        // a raised edge's lit side, a sunken one's far side, etched lines' light half
const unsigned SHADOW = 0x808080;       // a sunken edge's shaded side, etched lines' dark half
const unsigned DARK_SHADOW = 0x404040;  // a raised edge's shaded side, a dialog's outline
const unsigned SELECTION = 0x0A246A;    // a caption bar, the selected menu item
const unsigned SELECTED_TEXT = 0xFFFFFF;  // text on SELECTION

// The clear colours of a repaint when the game has not presented a picture
// for a while: a painted host's face (FACE, as the clear colour has it) and
// the dark backdrop behind dialogs over the game's window.
struct ClearColor {
    float red, green, blue;
};
const ClearColor FACE_CLEAR = {0.83f, 0.82f, 0.78f};
const ClearColor BACKDROP_CLEAR = {0.05f, 0.05f, 0.15f};

}  // namespace ui::palette
