#pragma once
// The hidden window that loops the background tune.
#include "platform/app/afx.h"
#include "platform/midi/mmsystem.h"

enum { IDD_MUSIC_DIALOG = 129, IDC_MIDI_CONTROL = 1000, MUSIC_TIMER_ID = 1 };

class CMusicDlg : public CDialog {
public:
    CMusicDlg();
    ~CMusicDlg() override;

    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void Start();
    void Stop();

    HMIDIOUT m_hMidiOut;
    DWORD m_lengthMs;
    DWORD m_startTick;
    UINT_PTR m_timerId;
    bool m_starting = false;  // a start sequence is in progress (its box may be open)
};
