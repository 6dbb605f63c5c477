// glimmaze-sim: runs the real game headless from a script, printing the
// game's state after every tick.
//
//   glimmaze-sim [--trace FILE] [--frame-times FILE] [--size WxH] [--summary]
//                [--fill-probe] [--straightforward] [--usage FILE]
//                [--render-scale F [--scale-by-copy]] SCRIPT
//
// --fill-probe times the fill probes (see fill_probe.h) after every fourth
// frame (with --render-scale below 1 the scaling up too) and adds them and
// the frames' ratios to them to the summary; --straightforward
// draws the way the picture tests take as their reference; --usage writes the
// process's resident memory, open files and threads every 10 s of play;
// --render-scale draws the scene at F times the size, as the game's option;
// --scale-by-copy scales it up by way of the back buffer, as on a driver
// without framebuffer objects (the summary says which way was taken).
// Started in the game folder (or a copy of it). Exit status 0 when the script
// ran to its end, 2 for a bad command line or a malformed script line.
// A recorded game (Glimmaze --record) is a script too: its header gives the
// window's size (unless --size says otherwise) and the best-scores table at
// its start; a last line cut short (a game killed) is left out; a replay of
// another format is refused (exit status 2).
#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#endif
#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "glimmaze/app/game_options.h"
#include "glimmaze/app/glimmaze_dlg.h"
#include "glimmaze/app/resources.h"
#include "platform/headless/headless.h"
#include "platform/host/host.h"
#include "platform/midi/music_cpu.h"
#include "autopilot.h"
#include "fill_probe.h"
#include "platform/app/process_usage.h"
#include "glimmaze/render/compiled_geometry.h"
#include "glimmaze/render/scene_scaler.h"
#include "glimmaze/replay/replay_file.h"
#include "glimmaze/replay/sim_script.h"
#include "glimmaze/replay/sim_trace.h"
#include "platform/app/input_observer.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_processStart = Clock::now();

struct Options {
    std::string tracePath;
    std::string frameTimesPath;
    std::string scriptPath;
    int width = 1024;
    int height = 768;
    bool sizeGiven = false;
    bool summary = false;
    bool fillProbe = false;
    bool straightforward = false;
    std::string usagePath;
    double renderScale = 1.0;
    bool scaleByCopy = false;
};

const int PROBE_EVERY = 4;  // ticks per fill probe
const long USAGE_EVERY = 400;  // ticks per --usage line: 10 s of play

// The keys the autopilot holds, with their held-key bits.
struct AutopilotKey {
    unsigned bit;
    UINT vk;
};
const AutopilotKey AUTOPILOT_KEYS[] = {
    {KEY_UP, VK_UP}, {KEY_LEFT, VK_LEFT}, {KEY_RIGHT, VK_RIGHT}, {KEY_JUMP, VK_CONTROL},
};

// The test aid "layout N": the board as a cleared level leaves it (its apples,
// the enemies and the hero at the start), without the life and the banner.
void MoveToLayout(CGame& game, int level)
{
    game.m_board.m_level = level;
    game.m_board.Reset();
    game.m_enemies.Reset();
    game.m_hero.m_pos = Vec3{-5.5f, -5.5f, 0.5f};
}

int Usage(const char* message)
{
    std::fprintf(stderr, "glimmaze-sim: %s\nusage: glimmaze-sim [--trace FILE] [--frame-times FILE] [--size WxH] [--summary] "
                 "[--fill-probe] [--straightforward] [--usage FILE] [--render-scale F [--scale-by-copy]] SCRIPT\n",
                 message);
    return 2;
}

bool ParseArgs(int argc, char** argv, Options& opt, std::string& error)
{
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (a == "--trace") {
            if (!next(opt.tracePath))
                return false;
        } else if (a == "--frame-times") {
            if (!next(opt.frameTimesPath))
                return false;
        } else if (a == "--size") {
            std::string size;
            if (!next(size))
                return false;
            if (std::sscanf(size.c_str(), "%dx%d", &opt.width, &opt.height) != 2 || opt.width < 1 || opt.height < 1 ||
                opt.width > 8192 || opt.height > 8192) {
                error = "--size takes WxH, e.g. 1024x768";
                return false;
            }
            opt.sizeGiven = true;
        } else if (a == "--usage") {
            if (!next(opt.usagePath))
                return false;
        } else if (a == "--render-scale") {
            std::string scale;
            if (!next(scale))
                return false;
            if (!ParseRenderScale(scale, opt.renderScale)) {
                error = "--render-scale takes a number from 0.25 to 1";
                return false;
            }
        } else if (a == "--scale-by-copy") {
            opt.scaleByCopy = true;
        } else if (a == "--summary") {
            opt.summary = true;
        } else if (a == "--fill-probe") {
            opt.fillProbe = true;
        } else if (a == "--straightforward") {
            opt.straightforward = true;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            error = "unknown option " + a;
            return false;
        } else if (opt.scriptPath.empty()) {
            opt.scriptPath = a;
        } else {
            error = "only one script";
            return false;
        }
    }
    if (opt.scriptPath.empty()) {
        error = "no script";
        return false;
    }
    return true;
}

bool ReadAll(const std::string& path, std::string& out)
{
    std::stringstream buffer;
    if (path == "-") {
        buffer << std::cin.rdbuf();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        buffer << in.rdbuf();
    }
    out = buffer.str();
    return true;
}

// The last presented frame as an RGB PNG, top row first.
bool WriteShot(const std::string& path)
{
    int w = 0, h = 0;
    const unsigned char* rgba = nullptr;
    if (!platform::LastFrame(&w, &h, &rgba))
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row((size_t)w * 3);
    for (int y = 0; y < h; y++) {
        const unsigned char* src = rgba + (size_t)(h - 1 - y) * w * 4;
        for (int x = 0; x < w; x++) {
            row[x * 3] = src[x * 4];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

bool IsPadCommand(const SimCommand& cmd)
{
    return cmd.kind >= SimCommand::PAD_CONNECT && cmd.kind <= SimCommand::PAD_AXIS;
}

// A pad command of the script; false after a line on standard error when
// the pad cannot do it (not connected, connected twice, no virtual pads).
bool RunPadCommand(const SimCommand& cmd)
{
    std::string error;
    bool ok = false;
    switch (cmd.kind) {
    case SimCommand::PAD_CONNECT: ok = platform::SimulatePadConnect(cmd.pad, &error); break;
    case SimCommand::PAD_DISCONNECT: ok = platform::SimulatePadDisconnect(cmd.pad, &error); break;
    case SimCommand::PAD_DOWN:
    case SimCommand::PAD_UP:
        ok = platform::SimulatePadButton(cmd.pad, cmd.text, cmd.kind == SimCommand::PAD_DOWN, &error);
        break;
    case SimCommand::PAD_AXIS: ok = platform::SimulatePadAxis(cmd.pad, cmd.text, cmd.count, &error); break;
    default: break;
    }
    if (!ok)
        std::fprintf(stderr, "glimmaze-sim: line %d: %s\n", cmd.line, error.c_str());
    return ok;
}

// A key, typed text, a close request or the keyboard lost, as the player's.
void RunInputCommand(const SimCommand& cmd)
{
    switch (cmd.kind) {
    case SimCommand::KEY_DOWN:
    case SimCommand::KEY_UP:
    case SimCommand::KEY_REPEAT:
        afx::DeliverKey(cmd.kind != SimCommand::KEY_UP, cmd.vk, cmd.alt, cmd.kind == SimCommand::KEY_REPEAT);
        break;
    case SimCommand::TEXT: afx::DeliverText(cmd.text); break;
    case SimCommand::QUIT: platform::SimulateClose(); break;
    case SimCommand::FOCUS_LOST: afx::DeliverFocusLost(); break;
    default: break;
    }
}

// Nanoseconds on the system's clock, which the shell's `date +%s%N` reads too.
long long RealtimeNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / values.size();
}

struct Probes {
    std::vector<ProbeTime> background, floor, scaleUp;
};

// The probes of one kind, with the mean frame's ratio to them: wall time,
// and the process's CPU time (frameCpu per frame).
void PrintProbes(const char* name, const std::vector<ProbeTime>& probes, double mean, double frameCpu)
{
    if (probes.empty())
        return;
    double wall = 0, cpu = 0;
    for (const ProbeTime& p : probes) {
        wall += p.wallMs;
        cpu += p.cpuMs;
    }
    wall /= probes.size();
    cpu /= probes.size();
    std::printf("  %s ms: mean %.2f over %zu probes between the frames; frame / probe: %.2f\n", name, wall,
                probes.size(), wall > 0 ? mean / wall : 0.0);
    std::printf("  %s CPU ms: %.2f (process, all threads); frame / probe CPU: %.2f\n", name, cpu,
                cpu > 0 ? frameCpu / cpu : 0.0);
}

void PrintSummary(const Options& opt, std::vector<double> times, const Probes& probes, double firstFrameMs,
                  double cpuSeconds, double wallSeconds)
{
    const double mean = Mean(times);
    for (const std::vector<ProbeTime>* kind : {&probes.background, &probes.floor, &probes.scaleUp})
        for (const ProbeTime& p : *kind)
            cpuSeconds -= p.cpuMs / 1000.0;  // the frames' own
    std::sort(times.begin(), times.end());
    auto pct = [&](double p) {
        if (times.empty())
            return 0.0;
        size_t i = (size_t)std::min<double>(times.size() - 1, p * (times.size() - 1) + 0.5);
        return times[i];
    };
    platform::MusicCpuTime music = platform::GetMusicCpuTime();
    double musicMs = (music.synthesizerNs + music.sequencerNs) / 1e6;
    std::printf("size %dx%d, %zu frames\n", opt.width, opt.height, times.size());
    std::printf("  frame time ms: mean %.2f, median %.2f, p99 %.2f, max %.2f\n", mean, pct(0.5), pct(0.99),
                times.empty() ? 0.0 : times.back());
    const double frameCpu = times.empty() ? 0.0 : cpuSeconds * 1000.0 / times.size();
    PrintProbes("fill probe", probes.background, mean, frameCpu);
    PrintProbes("one-pass floor", probes.floor, mean, frameCpu);
    PrintProbes("scaling up", probes.scaleUp, mean, frameCpu);
    if (opt.renderScale < 1)
        std::printf("  scaled up by: %s\n",
                    CSceneScaler::LastWay() == CSceneScaler::Way::FRAMEBUFFER ? "framebuffer object" : "copy");
    std::printf("  CPU time per frame ms: %.2f (process, all threads)\n",
                times.empty() ? 0.0 : cpuSeconds * 1000.0 / times.size());
    std::printf("  start to first presented frame ms: %.1f\n", firstFrameMs);
    std::printf("  peak resident memory MiB: %.1f\n", PeakResidentMiB());
    std::printf("  music CPU ms: %.1f over %.1f s wall (%.1f ms per minute of play; SoundFont load %.1f ms)\n",
                musicMs, wallSeconds, wallSeconds > 0 ? musicMs * 60.0 / wallSeconds : 0.0,
                music.soundFontNs / 1e6);
    std::printf("  notes lost while the SoundFont loaded: %llu\n", (unsigned long long)music.notesLost);
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    std::string error;
    if (!ParseArgs(argc, argv, opt, error))
        return Usage(error.c_str());
    std::string source;
    if (!ReadAll(opt.scriptPath, source))
        return Usage(("cannot read script " + opt.scriptPath).c_str());
    ReplayHeader header;
    if (IsReplay(source))
        source = WholeLines(source);  // nothing when even its first line was cut short
    if (IsReplay(source)) {
        std::string warning;
        if (!CheckReplay(opt.scriptPath, source, header, error, warning)) {
            std::fprintf(stderr, "glimmaze-sim: %s\n", error.c_str());
            return 2;
        }
        if (!warning.empty())
            std::fprintf(stderr, "glimmaze-sim: warning: %s\n", warning.c_str());
        if (!opt.sizeGiven && header.width > 0) {
            opt.width = header.width;
            opt.height = header.height;
        }
    }
    std::vector<SimCommand> script;
    if (!ParseSimScript(source, script, error)) {
        std::fprintf(stderr, "glimmaze-sim: %s\n", error.c_str());
        return 2;
    }

#ifdef _WIN32
    // The same bytes as everywhere: no CR before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    FILE* trace = stdout;
    if (!opt.tracePath.empty() && !(trace = std::fopen(opt.tracePath.c_str(), "wb")))
        return Usage(("cannot write " + opt.tracePath).c_str());
    FILE* frameTimes = nullptr;
    if (!opt.frameTimesPath.empty() && !(frameTimes = std::fopen(opt.frameTimesPath.c_str(), "wb")))
        return Usage(("cannot write " + opt.frameTimesPath).c_str());
    FILE* usage = nullptr;
    if (!opt.usagePath.empty() && !(usage = std::fopen(opt.usagePath.c_str(), "wb")))
        return Usage(("cannot write " + opt.usagePath).c_str());

    AfxSetResources(&g_glimmazeResources);
    g_drawStraightforward = opt.straightforward ? 1 : 0;
    g_options.renderScale = opt.renderScale;
    CSceneScaler::AllowFramebuffer(!opt.scaleByCopy);
    platform::EnableHeadless(opt.width, opt.height);
    bool anyShot = std::any_of(script.begin(), script.end(), [](const SimCommand& c) { return c.kind == SimCommand::SHOT; });
    platform::CaptureFrames(anyShot);

    CWinApp app("Glimmaze");
    std::vector<double> times;
    Probes probes;
    double firstFrameMs = 0;
    Clock::time_point runStart;
    double cpuStart = 0;
    int status = 0;
    long long escapeNs = 0;
    {
        CGlimmazeDlg dlg;
        app.m_pMainWnd = &dlg;
        dlg.CreateModalWindow();
        if (header.bestGiven)
            std::copy(std::begin(header.best), std::end(header.best), dlg.m_game.m_best.m_entries);
        long tick = 0;
        WriteTraceLine(trace, tick, dlg.m_game);
        runStart = Clock::now();
        cpuStart = CpuSeconds();
        CAutopilot autopilot;
        // One tick of the frame timer, timed and traced.
        auto runTick = [&]() {
            Clock::time_point t0 = Clock::now();
            platform::AdvanceVirtualClock(FRAME_PERIOD_MS);
            platform::RunDueTimers();
            glFinish();
            Clock::time_point t1 = Clock::now();
            if (times.empty())
                firstFrameMs = Ms(t1 - g_processStart);
            times.push_back(Ms(t1 - t0));
            if (frameTimes)
                std::fprintf(frameTimes, "%.3f\n", Ms(t1 - t0));
            WriteTraceLine(trace, ++tick, dlg.m_game);
            if (opt.fillProbe && tick % PROBE_EVERY == 0 && !dlg.m_ended) {
                probes.background.push_back(DrawFillProbe(dlg.m_game, ProbeKind::BACKGROUND));
                probes.floor.push_back(DrawFillProbe(dlg.m_game, ProbeKind::FLOOR));
                // The splash is not scaled, and the scaled scene's target is
                // not held meanwhile: the probe would make it.
                if (opt.renderScale < 1 && !dlg.m_game.m_showSplash)
                    probes.scaleUp.push_back(DrawFillProbe(dlg.m_game, ProbeKind::SCALE_UP));
            }
            if (usage && tick % USAGE_EVERY == 0) {
                host::ReturnFreedMemory();  // sampled as the game samples itself
                WriteUsageLine(usage, "tick", tick);
            }
        };

        // A dialog opened by a tick (the name entry, the window menu, the About
        // box) takes the pad commands and the "dialog ..." commands that follow
        // as the player's answer; its frames ("dialog tick") run nested, as the
        // frame timer keeps ticking in a dialog's loop.
        struct Feed {
            const std::vector<SimCommand>& script;
            size_t next;
            int& status;
            std::function<void()> runTick;
        } feed{script, 0, status, runTick};
        platform::SetDialogFeeder(
            [](void* user) {
                Feed& f = *(Feed*)user;
                if (f.next >= f.script.size() || f.status != 0)
                    return false;
                const SimCommand& cmd = f.script[f.next];
                if (IsPadCommand(cmd)) {
                    f.next++;
                    if (!RunPadCommand(cmd))
                        f.status = 2;
                    return true;
                }
                if (!cmd.dialog)
                    return false;
                f.next++;
                if (cmd.kind == SimCommand::TICK) {
                    for (int i = 0; i < cmd.count && afx::InModalDialog(); i++)
                        f.runTick();
                } else {
                    RunInputCommand(cmd);
                }
                return true;
            },
            &feed);
        while (feed.next < script.size()) {
            const SimCommand& cmd = script[feed.next++];
            if (dlg.m_ended || !dlg.m_hWnd || status != 0)
                break;
            if (cmd.dialog) {
                std::fprintf(stderr, "glimmaze-sim: line %d: no dialog is open; left out\n", cmd.line);
                continue;
            }
            switch (cmd.kind) {
            case SimCommand::KEY_DOWN:
            case SimCommand::KEY_UP:
            case SimCommand::KEY_REPEAT:
            case SimCommand::TEXT:
            case SimCommand::FOCUS_LOST:
                if (cmd.kind == SimCommand::KEY_DOWN && cmd.vk == VK_ESCAPE && !escapeNs)
                    escapeNs = RealtimeNs();
                RunInputCommand(cmd);
                break;
            case SimCommand::TICK:
                for (int i = 0; i < cmd.count && !dlg.m_ended; i++)
                    runTick();
                break;
            case SimCommand::AUTO:
                for (int i = 0; i < cmd.count && !dlg.m_ended && dlg.m_hWnd; i++) {
                    const AutopilotChoice choice = autopilot.Choose(dlg.m_game);
                    if (choice.pressSpace) {
                        platform::SimulateKey(WM_KEYDOWN, VK_SPACE);
                        platform::SimulateKey(WM_KEYUP, VK_SPACE);
                    }
                    for (const AutopilotKey& key : AUTOPILOT_KEYS) {
                        const bool want = (choice.held & key.bit) != 0;
                        if (want != ((g_keys & key.bit) != 0))
                            platform::SimulateKey(want ? WM_KEYDOWN : WM_KEYUP, key.vk);
                    }
                    runTick();
                }
                for (const AutopilotKey& key : AUTOPILOT_KEYS)
                    if (g_keys & key.bit)
                        platform::SimulateKey(WM_KEYUP, key.vk);
                break;
            case SimCommand::NAME:
                platform::QueueDialogAnswer(cmd.text, false);
                break;
            case SimCommand::NAME_CANCEL:
                platform::QueueDialogAnswer("", true);
                break;
            case SimCommand::SHOT:
                if (!WriteShot(cmd.text))
                    std::fprintf(stderr, "glimmaze-sim: line %d: no frame to write to %s\n", cmd.line,
                                 cmd.text.c_str());
                break;
            case SimCommand::SCORE:
                dlg.m_game.m_score = cmd.count;
                break;
            case SimCommand::LAYOUT:
                MoveToLayout(dlg.m_game, cmd.count - 1);
                break;
            case SimCommand::QUIT:
                platform::SimulateClose();
                break;
            case SimCommand::PAD_CONNECT:
            case SimCommand::PAD_DISCONNECT:
            case SimCommand::PAD_DOWN:
            case SimCommand::PAD_UP:
            case SimCommand::PAD_AXIS:
                if (!RunPadCommand(cmd))
                    status = 2;  // the script stops here
                break;
            }
        }
        platform::SetDialogFeeder(nullptr, nullptr);
        if (!dlg.m_ended && dlg.m_hWnd)
            platform::SimulateClose();
        double wallSeconds = std::chrono::duration<double>(Clock::now() - runStart).count();
        double cpuSeconds = CpuSeconds() - cpuStart;
        dlg.DestroyModalWindow();
        app.m_pMainWnd = nullptr;
        if (opt.summary)
            PrintSummary(opt, times, probes, firstFrameMs, cpuSeconds, wallSeconds);
        // The script's Esc, on the system's clock, for the benchmark to time
        // the way out to the end of the process.
        if (opt.summary && escapeNs)
            std::printf("  Esc pressed at %lld ns\n", escapeNs);
    }
    std::fflush(trace);
    if (trace != stdout)
        std::fclose(trace);
    if (frameTimes)
        std::fclose(frameTimes);
    if (usage)
        std::fclose(usage);
    return status;
}
