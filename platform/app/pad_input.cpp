// Game controllers as keys: each pad's state (pad::PadKeys) turns its
// buttons and stick into key messages for the window that has the keyboard,
// as the keyboard's own keys arrive.
#include <map>
#include <vector>

#include "platform/app/internal.h"
#include "platform/app/key_message.h"
#include "platform/pad/pad_keys.h"

namespace afx {

namespace {

struct Pads {
    std::map<int, pad::PadKeys> keys;
    int playing = -1;  // the pad last used; -1: none
};

Pads& P()
{
    static Pads pads;
    return pads;
}

// A dialog of its own (not the main window) has the keyboard.
bool DialogHasKeyboard()
{
    CWnd* target = KeyboardTarget();
    return target && target != TheHost().wnd;
}

// Up or down on the name field: the character at the caret (a space past the
// end) becomes the next or previous one of the cycle, and the caret stays on
// it: Delete, the new character, Left.
void CycleAtCaret(int step)
{
    CWnd* field = KeyboardTarget();
    if (!field || field->m_className != "EDIT")
        return;
    const std::string text = field->GetWindowText();
    const size_t caret = (size_t)(field->SendMessage(EM_GETSEL) & 0xFFFF);
    const unsigned char now = caret < text.size() ? (unsigned char)text[caret] : ' ';
    if (caret < text.size())
        PostMessage(field, WM_KEYDOWN, VK_DELETE, keymsg::Param(true, false, false));
    PostMessage(field, WM_CHAR, pad::CycleCharacter(now, step), 1);
    PostMessage(field, WM_KEYDOWN, VK_LEFT, keymsg::Param(true, false, false));
}

void Post(const std::vector<pad::KeyEvent>& events)
{
    for (const pad::KeyEvent& e : events) {
        if (e.vk == pad::CYCLE_UP || e.vk == pad::CYCLE_DOWN)
            CycleAtCaret(e.vk == pad::CYCLE_UP ? 1 : -1);
        else
            PostMessage(KeyboardTarget(), e.down ? WM_KEYDOWN : WM_KEYUP, e.vk, keymsg::Param(e.down, false, false));
    }
}

// A change of one pad: the keys it presses or releases go out, and a pad
// that pressed or released one is the one playing.
template <typename ChangeFn>
void Change(int pad, ChangeFn change)
{
    std::vector<pad::KeyEvent> events;
    change(P().keys[pad], DialogHasKeyboard(), events);
    if (!events.empty())
        P().playing = pad;
    Post(events);
}

}  // namespace

void PadAdded(int pad)
{
    P().keys[pad];
}

void PadRemoved(int pad)
{
    Pads& pads = P();
    auto it = pads.keys.find(pad);
    if (it == pads.keys.end())
        return;
    std::vector<pad::KeyEvent> events;
    it->second.ReleaseAll(events);
    pads.keys.erase(it);
    Post(events);
    if (pad == pads.playing) {
        pads.playing = -1;
        if (CWnd* wnd = TheHost().wnd)
            PostMessage(wnd, WM_ACTIVATEAPP, FALSE, 0);
    }
}

void PadButton(int pad, int button, bool down)
{
    Change(pad, [&](pad::PadKeys& keys, bool dialog, std::vector<pad::KeyEvent>& out) {
        keys.SetButton(button, down, dialog, out);
    });
}

void PadAxis(int pad, int axis, int value)
{
    Change(pad, [&](pad::PadKeys& keys, bool dialog, std::vector<pad::KeyEvent>& out) {
        keys.SetAxis(axis, value, dialog, out);
    });
}

}  // namespace afx
