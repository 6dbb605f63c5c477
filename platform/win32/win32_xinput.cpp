// XInput pads through the shared mapping (pad::FromXInput): the state of
// each slot compared with the last one seen, every change reported.
#include "platform/win32/win32_xinput.h"

#include <windows.h>

#include "platform/pad/pad_keys.h"

namespace win32 {

namespace {

// XINPUT_STATE's layout (xinput.h), so that no import library is needed.
struct XInputGamepad {
    WORD buttons;
    BYTE leftTrigger, rightTrigger;
    SHORT thumbLX, thumbLY, thumbRX, thumbRY;
};
struct XInputStateRaw {
    DWORD packetNumber;
    XInputGamepad gamepad;
};
// The signature must match XInputGetState's, calling convention included: the pointer is looked up
// by name and cast through void*, so the compiler can't check it.
typedef DWORD(WINAPI* GetStateFn)(DWORD user, XInputStateRaw* state);

enum { SLOTS = 4, PAD_NUMBER_BASE = 1000, EMPTY_SLOT_RETRY_MS = 2000 };

struct Slot {
    bool connected = false;
    ULONGLONG nextTry = 0;  // an empty slot's next look
    bool buttons[pad::BUTTON_COUNT] = {};
    int axes[pad::AXIS_COUNT] = {};
};

struct XInput {
    bool loaded = false;
    GetStateFn getState = nullptr;
    Slot slots[SLOTS];
};

XInput& X()
{
    static XInput x;
    if (!x.loaded) {
        // Set before the libraries are tried, so a failed search isn't repeated at each poll;
        // getState then stays null and PollXInput returns at once.
        x.loaded = true;
        HMODULE dll = LoadLibraryA("xinput1_4.dll");
        if (!dll)
            dll = LoadLibraryA("xinput9_1_0.dll");
        if (dll)
            x.getState = (GetStateFn)(void*)GetProcAddress(dll, "XInputGetState");
    }
    return x;
}

// Brings slot up to date with g and sends one event per button or axis that differs. Against a
// fresh Slot, all released and at zero, a pad that connects with a button held down reports that
// button straight away.
void Report(int number, Slot& slot, const XInputGamepad& g, host::EventSink& sink)
{
    const pad::XInputState state = {g.buttons, g.leftTrigger, g.rightTrigger, g.thumbLX, g.thumbLY, g.thumbRX, g.thumbRY};
    bool buttons[pad::BUTTON_COUNT];
    int axes[pad::AXIS_COUNT];
    pad::FromXInput(state, buttons, axes);
    for (int b = 0; b < pad::BUTTON_COUNT; b++)
        if (buttons[b] != slot.buttons[b]) {
            slot.buttons[b] = buttons[b];
            sink.PadButton(number, b, buttons[b]);
        }
    for (int a = 0; a < pad::AXIS_COUNT; a++)
        if (axes[a] != slot.axes[a]) {
            slot.axes[a] = axes[a];
            sink.PadAxis(number, a, axes[a]);
        }
}

}  // namespace

void PollXInput(host::EventSink& sink)
{
    XInput& x = X();
    if (!x.getState)
        return;
    const ULONGLONG now = GetTickCount64();
    for (int user = 0; user < SLOTS; user++) {
        Slot& slot = x.slots[user];
        if (!slot.connected && now < slot.nextTry)
            continue;
        XInputStateRaw state = {};
        const bool there = x.getState((DWORD)user, &state) == ERROR_SUCCESS;
        // The number depends on the slot alone, so slot 2 is pad 1002 whenever it comes back.
        const int number = PAD_NUMBER_BASE + user;
        if (!there) {
            slot.nextTry = now + EMPTY_SLOT_RETRY_MS;
            if (slot.connected) {
                // Back to all released and zero, so that the next pad in this slot is compared
                // with a blank state. This also clears nextTry, hence its second setting.
                slot = Slot();
                slot.nextTry = now + EMPTY_SLOT_RETRY_MS;
                sink.PadRemoved(number);
            }
            continue;
        }
        if (!slot.connected) {
            slot.connected = true;
            // Announced before Report, so the sink hears of the pad before its first buttons and
            // axes.
            sink.PadAdded(number);
        }
        Report(number, slot, state.gamepad, sink);
    }
}

}  // namespace win32
