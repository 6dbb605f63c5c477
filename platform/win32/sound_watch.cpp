/*
 * Passes MIDI and effect calls to winmm through a table of function pointers and carries on when
 * the device behind them fails. Each output that opens is kept in a map under the handle the game
 * holds, together with the channel settings sent to it, so that a fresh winmm handle can take over
 * behind the same key. No timer or thread drives recovery: a retry happens only inside ShortMsg or
 * PlayEffect. One mutex guards the map and the lost state, and the private helpers that touch them
 * expect the caller to hold it.
 */
#include "platform/win32/sound_watch.h"

#include <cstdio>
#include <cstring>

namespace platform {

const char* const SoundDeviceWatch::LOST_LINE =
    "the sound device is gone: sound effects and music are silent until it is back";
const char* const SoundDeviceWatch::BACK_LINE = "the sound device is back (driver winmm): sound plays again";

namespace {

// Addresses that no winmm handle can have: the stand-ins' handles.
char s_standInSlots[256];

// A stand-in's handle, closed or not: never one for winmm.
bool IsStandIn(HMIDIOUT handle)
{
    const char* p = reinterpret_cast<const char*>(handle);
    return p >= s_standInSlots && p < s_standInSlots + sizeof s_standInSlots;
}

}  // namespace

// What winmm answers when there is no device behind a call (a closed handle,
// a bad parameter or a busy device are not that).
bool SoundDeviceWatch::MeansNoDevice(MMRESULT result)
{
    switch (result) {
    case MMSYSERR_ERROR:
    case MMSYSERR_BADDEVICEID:
    case MMSYSERR_NOTENABLED:
    case MMSYSERR_NODRIVER:
    case MMSYSERR_NOMEM:
    case MIDIERR_NODEVICE:
        return true;
    default:
        return false;
    }
}

bool SoundDeviceWatch::IsLost() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lost;
}

HMIDIOUT SoundDeviceWatch::NewStandIn()
{
    for (;;) {
        HMIDIOUT h = reinterpret_cast<HMIDIOUT>(&s_standInSlots[m_standIns++ % sizeof s_standInSlots]);
        if (!m_outputs.count(h))
            return h;
    }
}

void SoundDeviceWatch::BecomeLost()
{
    // Further failures while lost neither print again nor push the next retry back.
    if (m_lost)
        return;
    m_lost = true;
    m_nextTry = m_calls.now() + RETRY_MS;
    m_calls.report(LOST_LINE);
}

MMRESULT SoundDeviceWatch::Open(LPHMIDIOUT handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const MMRESULT result = m_calls.open(handle, device, callback, instance, flags);
    Output out = {};
    out.device = device;
    // Filling the bytes with 0xFF makes each int8_t -1, which no MIDI data value (0 to 127) can
    // equal.
    std::memset(out.program, -1, sizeof out.program);
    std::memset(out.controller, -1, sizeof out.controller);
    for (int16_t& b : out.bend)
        b = -1;
    if (result == MMSYSERR_NOERROR && handle) {
        m_hadDevice = true;
        if (m_lost) {
            m_lost = false;
            m_calls.report(BACK_LINE);
        }
        out.live = *handle;
        out.liveIsOwn = true;
        m_outputs[*handle] = out;
        return result;
    }
    // A failure is hidden only if some call worked earlier and the code means the device is
    // missing. The output then starts with live null, and RetryIfDue fills it in.
    if (!handle || !m_hadDevice || !MeansNoDevice(result))
        return result;  // as winmm answers: the device was never there
    BecomeLost();
    *handle = NewStandIn();
    out.standIn = true;
    m_outputs[*handle] = out;
    return MMSYSERR_NOERROR;
}

MMRESULT SoundDeviceWatch::Close(HMIDIOUT handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_outputs.find(handle);
    if (it == m_outputs.end())
        return IsStandIn(handle) ? MMSYSERR_INVALHANDLE : m_calls.close(handle);
    const Output out = it->second;
    m_outputs.erase(it);
    if (out.live && !out.liveIsOwn)
        m_calls.close(out.live);
    return out.standIn ? MMSYSERR_NOERROR : m_calls.close(handle);
}

// Keeps the channel settings a new handle will need.
void SoundDeviceWatch::Remember(Output& out, DWORD message)
{
    // The status is the low byte and the data bytes follow: 0x007F07B0 is channel 0, controller 7,
    // value 127.
    const int ch = message & 0x0F, d1 = (message >> 8) & 0x7F, d2 = (message >> 16) & 0x7F;
    switch (message & 0xF0) {
    case 0xB0: out.controller[ch][d1] = (int8_t)d2; break;
    case 0xC0: out.program[ch] = (int8_t)d1; break;
    // Two 7-bit halves, low one first: d1 = 0 and d2 = 64 give 8192, the centre position.
    case 0xE0: out.bend[ch] = (int16_t)(d1 | d2 << 7); break;
    default: break;
    }
}

void SoundDeviceWatch::Replay(const Output& out)
{
    for (DWORD ch = 0; ch < 16; ch++) {
        // Controllers go before the program because a bank select only takes effect at the next
        // program change.
        for (DWORD c = 0; c < 128; c++)
            if (out.controller[ch][c] >= 0 && c != 123)  // (not "all notes off")
                m_calls.shortMsg(out.live, (0xB0 | ch) | c << 8 | DWORD(out.controller[ch][c]) << 16);
        if (out.program[ch] >= 0)
            m_calls.shortMsg(out.live, (0xC0 | ch) | DWORD(out.program[ch]) << 8);
        if (out.bend[ch] >= 0)
            m_calls.shortMsg(out.live, (0xE0 | ch) | DWORD(out.bend[ch] & 0x7F) << 8 | DWORD(out.bend[ch] >> 7) << 16);
    }
}

// Opens the device again for every output; all of them or none come back.
void SoundDeviceWatch::RetryIfDue()
{
    const DWORD now = m_calls.now();
    // The signed difference survives the tick counter's wrap: now = 0x10 and m_nextTry =
    // 0xFFFFFFF0 give 32, so the retry is due. With no outputs there is nothing to reopen, and
    // PlayEffect finds out by playing.
    if (!m_lost || m_outputs.empty() || (int32_t)(now - m_nextTry) < 0)
        return;
    // Set before trying, so a failed attempt also waits the full interval.
    m_nextTry = now + RETRY_MS;
    // New handles are gathered apart from m_outputs, so a failure halfway can close them and leave
    // the outputs untouched.
    std::map<HMIDIOUT, HMIDIOUT> opened;
    for (const auto& entry : m_outputs) {
        HMIDIOUT h = nullptr;
        if (m_calls.open(&h, entry.second.device, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR || !h) {
            for (const auto& made : opened)
                m_calls.close(made.second);
            return;
        }
        opened[entry.first] = h;
    }
    for (auto& entry : m_outputs) {
        Output& out = entry.second;
        // Closes the replacement from an earlier loss. The game's own handle is left for Close,
        // since the game still holds it.
        if (out.live && !out.liveIsOwn)
            m_calls.close(out.live);
        out.live = opened[entry.first];
        out.liveIsOwn = false;
        Replay(out);
    }
    m_lost = false;
    m_calls.report(BACK_LINE);
}

MMRESULT SoundDeviceWatch::ShortMsg(HMIDIOUT handle, DWORD message)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_outputs.find(handle);
    if (it == m_outputs.end())
        return IsStandIn(handle) ? MMSYSERR_INVALHANDLE : m_calls.shortMsg(handle, message);
    // Done before the retry and even while lost, so a setting that is dropped in silence still
    // reaches the new handle through Replay.
    Remember(it->second, message);
    RetryIfDue();
    if (m_lost)
        return MMSYSERR_NODRIVER;  // dropped: the tune plays on in silence
    const MMRESULT result = m_calls.shortMsg(it->second.live, message);
    if (MeansNoDevice(result))
        BecomeLost();
    return result;
}

BOOL SoundDeviceWatch::PlayEffect(LPCSTR sound, HMODULE module, DWORD flags)
{
    {
        // The lock is released before playSound, so a thread sending MIDI does not wait for it.
        // The state may change meanwhile, which is why it is tested again afterwards.
        std::lock_guard<std::mutex> guard(m_lock);
        RetryIfDue();
        if (m_lost && !m_outputs.empty())
            return FALSE;  // the tune's retry says when the device is back
    }
    const BOOL played = m_calls.playSound(sound, module, flags);
    std::lock_guard<std::mutex> guard(m_lock);
    if (played) {
        m_hadDevice = true;
        if (m_lost && m_outputs.empty()) {
            m_lost = false;
            m_calls.report(BACK_LINE);
        }
    } else if (m_hadDevice) {
        // PlaySoundA gives no error code to sort with MeansNoDevice, so once a device has worked,
        // a failed effect counts as a loss.
        BecomeLost();
    }
    return played;
}

// ---- the process's watch over winmm -------------------------------------------------

namespace {

DWORD Now()
{
    return GetTickCount();
}

void Report(const char* line)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Keeps the file name without folder or extension: C:\Games\play.exe prints as "play".
    const char* name = std::strrchr(path, '\\') ? std::strrchr(path, '\\') + 1 : path;
    const char* dot = std::strrchr(name, '.');
    std::fprintf(stderr, "%.*s: %s\n", dot ? (int)(dot - name) : (int)std::strlen(name), name, line);
    std::fflush(stderr);
}

SoundDeviceWatch& Watch()
{
    static SoundDeviceWatch* watch =
        new SoundDeviceWatch({midiOutOpen, midiOutClose, midiOutShortMsg, PlaySoundA, Now, Report});
    return *watch;  // never destroyed: the sequencer may send while the process ends
}

}  // namespace

MMRESULT WatchedMidiOutOpen(LPHMIDIOUT handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    return Watch().Open(handle, device, callback, instance, flags);
}

MMRESULT WatchedMidiOutClose(HMIDIOUT handle)
{
    return Watch().Close(handle);
}

MMRESULT WatchedMidiOutShortMsg(HMIDIOUT handle, DWORD message)
{
    return Watch().ShortMsg(handle, message);
}

BOOL WatchedPlaySoundA(LPCSTR sound, HMODULE module, DWORD flags)
{
    return Watch().PlayEffect(sound, module, flags);
}

}  // namespace platform
