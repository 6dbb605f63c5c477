// Recording a game, tracing it, and playing a recording back in the game's
// window. Everything happens where the message loop hands a message to its
// window: a recording notes the inputs and frames as they go by; a replay
// holds back the player's inputs and hands in the recorded ones instead, a
// frame's worth at each tick of the frame timer.
#include "glimmaze/app/replay_session.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "glimmaze/app/game_options.h"
#include "glimmaze/app/glimmaze_dlg.h"
#include "glimmaze/replay/replay_file.h"
#include "glimmaze/replay/sim_script.h"
#include "glimmaze/replay/sim_trace.h"
#include "glimmaze_version.h"
#include "platform/app/codepage.h"
#include "platform/app/input_observer.h"
#include "platform/app/key_message.h"
#include "platform/app/system.h"

namespace {

const DWORD FLUSH_EVERY_MS = 1000;

class CReplaySession : public afx::DispatchObserver {
public:
    bool Dispatching(const MSG& msg, bool inDialog) override;
    void Dispatched(const MSG& msg, bool inDialog) override;

    void Start(CGlimmazeDlg* main);
    void Stop();

    // --replay's recording and header.
    std::vector<SimCommand> m_replay;
    ReplayHeader m_header;
    bool m_replaying = false;

private:
    bool IsFrame(const MSG& msg) const
    {
        return msg.message == WM_TIMER && msg.wParam == ID_FRAME_TIMER && msg.hwnd == m_main->m_hWnd;
    }
    // Recording.
    void Record(const MSG& msg, bool inDialog);
    void WriteLine(const std::string& line);
    void WritePendingTicks();
    void FlushNowAndThen(bool now);
    // Replaying.
    bool Filter(const MSG& msg, bool inDialog);
    bool Feed(bool inDialog);
    void Inject(const SimCommand& cmd);

    CGlimmazeDlg* m_main = nullptr;
    FILE* m_record = nullptr;
    FILE* m_trace = nullptr;
    long m_tick = 0;          // frames traced
    long m_pendingTicks = 0;  // frames recorded, not yet written
    bool m_pendingInDialog = false;
    DWORD m_flushedMs = 0;

    size_t m_next = 0;        // the replay's next command
    int m_ticksDone = 0;      // of that command, when it is a tick
    bool m_injecting = false; // the next message dispatched is the replay's
    bool m_paused = false;    // P
    bool m_ended = false;     // Esc, or the recording's end
};

CReplaySession s_session;

std::string UtcDate()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* utc = std::gmtime(&now);
    char text[32] = "";
    if (utc)
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc);
    return text;
}

// ---- recording -------------------------------------------------------------------

void CReplaySession::WriteLine(const std::string& line)
{
    WritePendingTicks();
    std::fputs(line.c_str(), m_record);
    std::fputc('\n', m_record);
}

void CReplaySession::WritePendingTicks()
{
    if (m_pendingTicks == 0)
        return;
    std::string line = m_pendingInDialog ? "dialog tick" : "tick";
    if (m_pendingTicks > 1)
        line += " " + std::to_string(m_pendingTicks);
    m_pendingTicks = 0;
    std::fputs((line + "\n").c_str(), m_record);
}

// At least once a second, so that a game killed leaves its record and
// trace good up to its last second.
void CReplaySession::FlushNowAndThen(bool now)
{
    const DWORD ms = GetTickCount();
    if (!now && ms - m_flushedMs < FLUSH_EVERY_MS)
        return;
    m_flushedMs = ms;
    if (m_record) {
        WritePendingTicks();
        std::fflush(m_record);
    }
    if (m_trace)
        std::fflush(m_trace);
}

void CReplaySession::Record(const MSG& msg, bool inDialog)
{
    const std::string prefix = inDialog ? "dialog " : "";
    switch (msg.message) {
    case WM_TIMER:
        if (IsFrame(msg)) {
            if (m_pendingTicks > 0 && m_pendingInDialog != inDialog)
                WritePendingTicks();
            m_pendingInDialog = inDialog;
            m_pendingTicks++;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        const char* verb = !down ? "up " : keymsg::WasDown(msg.lParam) ? "repeat " : "down ";
        WriteLine(prefix + verb + (keymsg::WithAlt(msg.lParam) ? "ALT+" : "") + SimKeyName((unsigned)msg.wParam));
        break;
    }
    case WM_CHAR:
        WriteLine(prefix + "text " + platform::Cp1252ToUtf8(std::string(1, (char)msg.wParam)));
        break;
    case WM_SYSCOMMAND:
        if ((msg.wParam & 0xFFF0) == SC_CLOSE)
            WriteLine(prefix + "quit");
        break;
    case WM_ACTIVATEAPP:
        if (!msg.wParam)
            WriteLine(prefix + "focus-lost");
        break;
    default: break;
    }
}

// ---- replaying ---------------------------------------------------------------------

// The player's inputs are held back: P pauses the replay, Esc ends it. The
// replay's own inputs go through; a frame runs when the recording has one.
bool CReplaySession::Filter(const MSG& msg, bool inDialog)
{
    if (m_injecting) {
        m_injecting = false;
        return true;
    }
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (msg.wParam == 'P' && !keymsg::WasDown(msg.lParam)) {
            m_paused = !m_paused;
            FlushNowAndThen(true);  // the trace, if any, is whole while the replay stands still
        } else if (msg.wParam == VK_ESCAPE) {
            m_ended = true;
            m_paused = false;
        }
        return false;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_ACTIVATEAPP:
        return false;
    case WM_TIMER:
        if (!IsFrame(msg))
            return true;
        return !m_paused && Feed(inDialog);
    default:
        return true;
    }
}

// Hands in the recorded inputs up to the next frame of this loop (the main
// window's, or a dialog's); true when the recording has that frame. A
// dialog that the recording no longer answers is sent Esc; an ended replay
// closes the dialogs, then the game.
bool CReplaySession::Feed(bool inDialog)
{
    SimCommand end{};
    end.kind = inDialog ? SimCommand::KEY_DOWN : SimCommand::QUIT;
    end.vk = VK_ESCAPE;
    for (;;) {
        if (afx::InModalDialog() != inDialog)
            return false;  // a dialog opened or closed: the frame belongs to the loop now running
        if (m_ended || m_next >= m_replay.size()) {
            m_ended = true;
            Inject(end);
            return false;
        }
        const SimCommand& cmd = m_replay[m_next];
        if (cmd.dialog != inDialog) {
            if (inDialog) {
                Inject(end);  // as the simulator answers an unanswered dialog
                return false;
            }
            m_next++;  // no dialog to take it
            continue;
        }
        if (cmd.kind == SimCommand::TICK) {
            if (m_ticksDone < cmd.count) {
                if (++m_ticksDone == cmd.count) {
                    m_ticksDone = 0;
                    m_next++;
                }
                return true;
            }
            m_ticksDone = 0;
            m_next++;  // tick 0
            continue;
        }
        m_next++;
        Inject(cmd);
    }
}

void CReplaySession::Inject(const SimCommand& cmd)
{
    switch (cmd.kind) {
    case SimCommand::KEY_DOWN:
    case SimCommand::KEY_UP:
    case SimCommand::KEY_REPEAT:
        m_injecting = true;
        afx::DeliverKey(cmd.kind != SimCommand::KEY_UP, cmd.vk, cmd.alt, cmd.kind == SimCommand::KEY_REPEAT);
        break;
    case SimCommand::TEXT: {
        // One message per character.
        const std::string cp1252 = platform::Utf8ToCp1252(cmd.text);
        for (char c : cp1252) {
            m_injecting = true;
            afx::DeliverText(platform::Cp1252ToUtf8(std::string(1, c)));
        }
        break;
    }
    case SimCommand::QUIT:
        m_injecting = true;
        afx::DeliverCloseRequest();
        break;
    case SimCommand::FOCUS_LOST:
        m_injecting = true;
        afx::DeliverFocusLost();
        break;
    default:
        break;  // the simulator's test aids: nothing a game could have recorded
    }
    m_injecting = false;
}

// ---- the observer ------------------------------------------------------------------------

bool CReplaySession::Dispatching(const MSG& msg, bool inDialog)
{
    FlushNowAndThen(false);
    if (m_replaying && !Filter(msg, inDialog))
        return false;
    if (m_record)
        Record(msg, inDialog);
    return true;
}

void CReplaySession::Dispatched(const MSG& msg, bool)
{
    if (m_trace && IsFrame(msg))
        WriteTraceLine(m_trace, ++m_tick, m_main->m_game);
}

void CReplaySession::Start(CGlimmazeDlg* main)
{
    m_main = main;
    if (!g_options.recordPath.empty()) {
        if (!(m_record = std::fopen(g_options.recordPath.c_str(), "wb"))) {
            std::fprintf(stderr, "Glimmaze: cannot write the recording %s\n", g_options.recordPath.c_str());
        } else {
            RECT client;
            main->GetClientRect(&client);
            ReplayHeader header;
            header.format = REPLAY_FORMAT;
            header.game = GLZ_VERSION;
            header.width = client.right - client.left;
            header.height = client.bottom - client.top;
            header.date = UtcDate();
            header.bestGiven = true;
            for (int i = 0; i < SCORE_ENTRY_COUNT; i++)
                header.best[i] = main->m_game.m_best.m_entries[i];
            std::fputs(ReplayHeaderText(header).c_str(), m_record);
        }
    }
    if (!g_options.tracePath.empty()) {
        if (!(m_trace = std::fopen(g_options.tracePath.c_str(), "wb")))
            std::fprintf(stderr, "Glimmaze: cannot write the trace %s\n", g_options.tracePath.c_str());
        else
            WriteTraceLine(m_trace, 0, main->m_game);
    }
    m_replaying = !g_options.replayPath.empty();
    if (m_replaying && m_header.bestGiven)
        for (int i = 0; i < SCORE_ENTRY_COUNT; i++)
            main->m_game.m_best.m_entries[i] = m_header.best[i];
    if (m_record || m_trace || m_replaying) {
        FlushNowAndThen(true);
        afx::SetDispatchObserver(this);
    }
}

void CReplaySession::Stop()
{
    afx::SetDispatchObserver(nullptr);
    FlushNowAndThen(true);
    if (m_record)
        std::fclose(m_record);
    if (m_trace)
        std::fclose(m_trace);
    m_record = m_trace = nullptr;
}

}  // namespace

bool LoadReplay(const std::string& path, std::string& error, std::string& warning)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    if (!in || !(buffer << in.rdbuf())) {
        error = "cannot read the replay " + path;
        return false;
    }
    const std::string source = WholeLines(buffer.str());
    if (!CheckReplay(path, source, s_session.m_header, error, warning))
        return false;
    if (!ParseSimScript(source, s_session.m_replay, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void ReplaySize(int* width, int* height)
{
    *width = s_session.m_header.width;
    *height = s_session.m_header.height;
}

void StartReplaySession(CGlimmazeDlg* main)
{
    s_session.Start(main);
}

void StopReplaySession()
{
    s_session.Stop();
}
