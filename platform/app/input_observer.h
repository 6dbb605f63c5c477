#pragma once
// The inputs of a run as the message loop hands them to the windows, and the
// same inputs handed in by the program itself: what recording a game and
// playing it back need. Back-end neutral.
#include <string>

#include "platform/app/wintypes.h"

namespace afx {

// Sees every message the loop dispatches (keys, typed text, timer ticks,
// close requests ...), before and after its window handles it.
class DispatchObserver {
public:
    virtual ~DispatchObserver() = default;
    // Before msg goes to its window. inDialog: a modal dialog other than the
    // first one (the main window) is open. False drops the message.
    virtual bool Dispatching(const MSG& msg, bool inDialog) = 0;
    // After msg was handled; inDialog as it was before.
    virtual void Dispatched(const MSG& msg, bool inDialog) = 0;
};

// At most one observer; null for none.
void SetDispatchObserver(DispatchObserver* observer);

// True while a modal dialog other than the main window waits for its answer
// (one that has ended but not yet closed does not count).
bool InModalDialog();

// Delivered at once to the window that has the keyboard, through the normal
// dispatch (the observer included), exactly as the back end's native events
// are: a key (with alt: pressed with Alt; repeat: an auto-repeated press),
// typed text (UTF-8), a close request, the keyboard taken by another program.
void DeliverKey(bool down, unsigned vk, bool alt, bool repeat);
void DeliverText(const std::string& utf8);
void DeliverCloseRequest();
void DeliverFocusLost();

}  // namespace afx
