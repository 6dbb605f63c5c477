// The hidden window that loops the background tune: it loads the tune into
// its "MIDI_KB" control, plays it through the MIDI mapper, and starts it over
// from a one-second timer once the tune's length has gone by.
#include "glimmaze/audio/music_dlg.h"

#include <cstdio>

#include "platform/app/system.h"
#include "platform/midi/tunewright.h"

namespace {

const char* const MUSIC_FILE = "SONAT_A1.MID";

PlayingStatus StartRecord(DWORD tick, DWORD lengthMs, HMIDIOUT* midiOut) {
    PlayingStatus status = {};
    status.tick = tick;
    status.position = 0;
    status.length = lengthMs;
    status.playing = 1;
    status.midiOut = midiOut;
    return status;
}

PlayingStatus StopRecord(DWORD tick) {
    PlayingStatus status = {};
    status.tick = tick;
    return status;
}

}  // namespace

CMusicDlg::CMusicDlg()
    : CDialog(IDD_MUSIC_DIALOG), m_hMidiOut(nullptr), m_lengthMs(0), m_startTick(0), m_timerId(0) {}

CMusicDlg::~CMusicDlg() = default;

BOOL CMusicDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hMidiOut = nullptr;
    const int result = ConnectDataFile(GetDlgItem(IDC_MIDI_CONTROL), MUSIC_FILE);
    if (result < 0) {
        char text[32];
        std::snprintf(text, sizeof text, "Error = %d", result);
        AfxMessageBox(text, MB_OK);
    }
    return TRUE;
}

// (Re)starts the tune from its beginning. The "Error opening Mapper" box is
// modal and the timer keeps firing under it; m_starting keeps those ticks
// from beginning a second start sequence meanwhile.
void CMusicDlg::Start() {
    m_starting = true;
    CWnd* control = GetDlgItem(IDC_MIDI_CONTROL);
    SetStartPosition(control, 0);
    m_lengthMs = GetTimeLength(control);
    if (m_hMidiOut) {
        midiOutClose(m_hMidiOut);
        m_hMidiOut = nullptr;
    }
    if (midiOutOpen(&m_hMidiOut, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        AfxMessageBox("Error opening Mapper", MB_OK);
        m_hMidiOut = nullptr;
    }
    const DWORD t = GetTickCount();
    SetPlayingStatus(control, StartRecord(t, m_lengthMs, &m_hMidiOut));
    m_startTick = t;
    m_timerId = SetTimer(MUSIC_TIMER_ID, 1000, nullptr);
    m_starting = false;
}

void CMusicDlg::Stop() {
    SetPlayingStatus(GetDlgItem(IDC_MIDI_CONTROL), StopRecord(GetTickCount()));
    if (m_hMidiOut) {
        midiOutClose(m_hMidiOut);
        m_hMidiOut = nullptr;
    }
    KillTimer(m_timerId);
}

// The loop check. Unsigned 32-bit arithmetic carries it over the tick
// count's wrap-around; an elapsed time equal to the length is not enough.
void CMusicDlg::OnTimer(UINT_PTR id) {
    const DWORD now = GetTickCount();
    if (!m_starting && DWORD(now - m_startTick) > m_lengthMs) Start();
    CDialog::OnTimer(id);
}

BOOL CMusicDlg::DestroyWindow() {
    Stop();
    return CDialog::DestroyWindow();
}

// Notifications of the MIDI control are ignored.
BOOL CMusicDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if ((wParam & 0xFFFF) == IDC_MIDI_CONTROL) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}
