// The "MIDI_KB" control: a child window whose whole work is its player.
#include "platform/app/afx.h"
#include "platform/midi/midi_player.h"
#include "platform/midi/synth_internal.h"
#include "platform/midi/tunewright.h"

namespace {

// ConnectDataFile returns Connect's SMF_ code unconverted as a TW_ code, so the two sets must keep
// equal values.
static_assert(int(TW_NOT_MIDI) == int(platform::midi::SMF_NOT_MIDI), "codes agree");
static_assert(int(TW_NO_FILE) == int(platform::midi::SMF_NO_FILE), "codes agree");
static_assert(int(TW_DAMAGED) == int(platform::midi::SMF_DAMAGED), "codes agree");
static_assert(int(TW_UNSUPPORTED) == int(platform::midi::SMF_UNSUPPORTED), "codes agree");
static_assert(int(TW_TOO_LARGE) == int(platform::midi::SMF_TOO_LARGE), "codes agree");

class CMidiKbCtrl : public CWnd {
public:
    // Stop joins the playing thread, so none is left running when the player's members go.
    ~CMidiKbCtrl() override { m_player.Stop(); }
    platform::midi::MidiPlayer m_player;
};

// Null for a null control and for a window of another class; the functions below turn that into
// TW_NO_CONTROL or a length of 0.
platform::midi::MidiPlayer* PlayerOf(CWnd* control) {
    CMidiKbCtrl* ctrl = dynamic_cast<CMidiKbCtrl*>(control);
    return ctrl ? &ctrl->m_player : nullptr;
}

CWnd* CreateMidiKb() {
    // The first control is the first sign of music to come.
    platform::midi::StartSoundFontLoad();
    return new CMidiKbCtrl;
}

}  // namespace

int ConnectDataFile(CWnd* control, const char* fileName) {
    platform::midi::MidiPlayer* player = PlayerOf(control);
    return player ? player->Connect(fileName) : TW_NO_CONTROL;
}

// Only stores the position: a tune already playing goes on, and the next SetPlayingStatus that
// starts one uses it. Negative positions count as 0, so -5 does not wrap to a huge unsigned value.
int SetStartPosition(CWnd* control, long position) {
    platform::midi::MidiPlayer* player = PlayerOf(control);
    if (!player) return TW_NO_CONTROL;
    player->SetStartPosition(position > 0 ? uint32_t(position) : 0);
    return 0;
}

// A result of 0 can mean no control as well as a control without a song.
DWORD GetTimeLength(CWnd* control) {
    platform::midi::MidiPlayer* player = PlayerOf(control);
    return player ? player->LengthMs() : 0;
}

int SetPlayingStatus(CWnd* control, PlayingStatus status) {
    platform::midi::MidiPlayer* player = PlayerOf(control);
    return player ? player->SetPlaying(status) : TW_NO_CONTROL;
}

void RegisterMidiKbClass() {
    // Loading the SoundFont takes a moment: begin now, in the background.
    platform::midi::StartSoundFontLoad();
    AfxRegisterControlClass("MIDI_KB", CreateMidiKb);
}
