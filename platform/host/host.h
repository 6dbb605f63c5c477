#pragma once
// The host interface: everything the back-end-neutral platform code (the
// message queue, timers, modal loops, the framework's GL-drawn dialogs and
// controls, the code page, the SMF reader, the sequencer, the mixer) asks of
// a back end. Exactly one back end is linked into a program:
//   platform/sdl/       SDL2, FreeType + fontconfig, FluidSynth (the game on Linux)
//   platform/headless/  virtual clock, scripted dialog answers, silent audio
//                       (the simulator and the tests; never the game)
//   platform/win32/     the real Win32 (the game on Windows)
// The headless back end shows its pictures through the sdl back end's
// offscreen display (real OpenGL on Mesa) and shares its fonts, file
// decoding, synthesizer and shell parts; it replaces the clock, the events
// and the waiting for them (the scripted dialog answers are its events), the
// desktop, message boxes and the audio device.
// Not for the game: code under glimmaze/ never includes this header.
//
// All functions are called on the one thread that runs the game, except
// where a comment says otherwise. No function here may call back into the
// framework except through the arguments it is handed (EventSink, callbacks).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// ---- clock and waiting ---------------------------------------------------

// Milliseconds since start-up; never goes back. headless: the virtual clock,
// which moves only when the program moves it (platform/headless/headless.h)
// or when Sleep is called.
uint64_t NowMs();
// Blocks the calling thread for ms milliseconds (headless: advances the
// virtual clock by ms and returns at once).
void Sleep(uint32_t ms);

// ---- start and end ---------------------------------------------------------------

// False, after one line on standard error, when the program could not show a
// window (platform::RequireDisplay, platform/app/startup.h). headless: true.
bool RequireDisplay();
// From now on the system's requests to end the program (sdl: SIGTERM, SIGINT,
// SIGHUP) make QuitRequested true, and every modal loop then ends as Esc
// ends a dialog; a native message box open at that moment is closed. A
// second request ends the process at once. headless: nothing.
void WatchQuitRequests();
bool QuitRequested();

// ---- the display -------------------------------------------------------------

// Connects to the display the first time (later calls answer the first
// call's result). False: there is no display.
bool OpenDisplay();
// True once OpenDisplay has been asked (headless: always). Until then the
// framework measures nothing on the screen.
bool DisplayOpened();

// ---- the host window -----------------------------------------------------
// There is at most one native window: the first visible top-level dialog's.
// Every other dialog is drawn by the framework inside it.

struct WindowParams {
    int x, y;            // screen position of the client area, pixels
    int width, height;   // client size, pixels (at least 1)
    bool caption;        // a title bar; false: borderless
    const char* title;   // UTF-8
};
// Creates the native window, hidden. It is made OpenGL-capable when it can
// be (24 colour bits, 24 depth bits, no stencil, double-buffered,
// compatibility profile, GL 1.1 or later); *hasGL tells whether it was.
// headless: the surface has the virtual desktop's size whatever is asked.
// False: no display, or no window could be made; nothing else is created.
bool CreateHostWindow(const WindowParams& params, bool* hasGL);
// Destroys the window (its owner deletes any context first). Safe without
// a window.
void DestroyHostWindow();
// Moves and sizes the window. fullscreenDisplay: it covers a whole display
// and becomes a borderless, fixed-size fullscreen window there (headless: a
// plain window, the surface keeping its size). Otherwise a plain window, with
// a title bar when caption and resizable by the user when resizable.
void PlaceHostWindow(int x, int y, int width, int height, bool fullscreenDisplay, bool caption, bool resizable);
// Shows (raising it) or hides the window.
void ShowHostWindow(bool show);
// The window's icon: width x height RGBA pixels, top row first.
void SetHostIcon(int width, int height, const unsigned char* rgba);
void MinimizeHostWindow();
void RestoreHostWindow();
// The size of the window's drawable in pixels (0 x 0 without a window).
void DrawableSize(int* width, int* height);
// True when the window has the keyboard focus.
bool HasKeyboardFocus();

// ---- OpenGL ----------------------------------------------------------------

typedef struct HostGLContext* GLContext;
// A context on the window (swap interval 0), or null when it cannot be made.
GLContext CreateContext();
// Makes context current on the window; null: none current. False on failure.
bool MakeCurrent(GLContext context);
void DeleteContext(GLContext context);
// The context current on this thread (null: none).
GLContext CurrentContext();
// The format the window's context was granted, in bits.
struct GLFormat {
    int red, green, blue, depth;
    bool doubleBuffer;
};
GLFormat GrantedFormat();
// The address of an OpenGL function of the current context by its name
// (extensions and versions past 1.1), or null when the driver has none.
void* GLProcAddress(const char* name);
// Makes current a hidden 1x1 context that takes GL calls and draws nothing
// (after a pixel-format failure the game goes on calling OpenGL).
void MakeNullContextCurrent();
// Shows the back buffer (the framework has drawn its dialogs into it).
// headless: keeps a copy of the frame first when frame capture is on.
void Present();

// ---- native events -----------------------------------------------------------

// What native events become. The framework turns each call into the
// matching window message(s) for the window that has the keyboard.
class EventSink {
public:
    virtual ~EventSink() = default;
    // vk: a virtual-key code (VK_*, 'A'-'Z', '0'-'9', VK_F1 + n); keys without
    // one are not reported. alt: pressed with Alt. repeat: auto-repeat.
    // Key releases are reported only while the window has the keyboard focus.
    virtual void Key(bool down, unsigned vk, bool alt, bool repeat) = 0;
    virtual void Text(const char* utf8) = 0;      // typed text
    virtual void CloseRequest() = 0;               // close box, window manager, Alt+F4 of the system
    virtual void Resized(int width, int height) = 0;  // the client area's new size
    virtual void Minimized() = 0;
    virtual void Restored() = 0;
    virtual void Exposed() = 0;                    // the window needs painting
    virtual void FocusLost() = 0;                  // another program took the keyboard
    // Game controllers (platform/pad/pad_keys.h): pad is the back end's
    // number for a connected pad, button and axis SDL's game-controller
    // numbers, value from -32768 to 32767.
    virtual void PadAdded(int pad) = 0;
    virtual void PadRemoved(int pad) = 0;
    virtual void PadButton(int pad, int button, bool down) = 0;
    virtual void PadAxis(int pad, int axis, int value) = 0;
};
// Reports every native event pending now to sink, and returns without
// waiting. headless: the answer WaitForEvents took from the script, as the
// keyboard would type it: its text, then Enter (Escape for a cancel).
void PumpEvents(EventSink& sink);
// Waits until a native event is pending or ms milliseconds have passed;
// true when one is pending. The framework's loops call it when they have
// nothing to do (no message, no due timer, no stale picture).
// headless: never waits; the scripted user answers the dialog that waits:
// true when the script holds an answer (PumpEvents reports it next), false
// when it holds none.
bool WaitForEvents(uint64_t ms);

// ---- desktop, cursor, message boxes ---------------------------------------------

// The program's file name without its folder (and without ".exe" on
// Windows); empty when the system does not tell it.
std::string ProgramName();
// Gives the memory the program has freed back to the system (sdl, headless:
// the C library keeps freed blocks for reuse, and over hours of play the
// driver's per-frame scratch leaves them scattered; win32: nothing, the
// system's heap gives back what it does not use). Called every second, and
// after a frame that brought much new memory in (see PagesBroughtIn).
void ReturnFreedMemory();
// Pages of memory this process has had brought in so far (sdl, headless: its
// minor page faults, every thread's; win32: 0, as nothing is given back).
// A frame that raises it by thousands touched megabytes of new memory: the
// driver building the shaders of what it draws for the first time, whose
// scratch, freed at once, small allocations would soon pin in place.
uint64_t PagesBroughtIn();

// The primary display's rectangle at its current mode (headless: the
// virtual desktop at 0,0). False when there is no display.
bool DesktopRect(int* x, int* y, int* width, int* height);
// The number of displays, the primary first (headless: 1, the virtual
// desktop); 0 or less when there is no display.
int DisplayCount();
// Display index's rectangle at its current mode; false when there is no such
// display.
bool DisplayRect(int index, int* x, int* y, int* width, int* height);
// Display index's usable area: its rectangle less the task bars and panels
// the desktop keeps there (sdl: as SDL reports it, the whole display when the
// desktop says nothing; headless: the whole virtual desktop); false when
// there is no such display.
bool DisplayUsableRect(int index, int* x, int* y, int* width, int* height);
// Shows or hides the mouse cursor over the window (the framework keeps the
// display counter).
void SetCursorVisible(bool visible);
// True when dialogs and message boxes are answered by the back end rather
// than by a user at a display (headless: message boxes are written to
// standard error and answered OK at once, dialogs from the script through
// WaitForEvents and PumpEvents, and no timer falls due while a dialog
// waits: the script's ticks are the only ones). False: the framework draws message boxes in the window, or
// calls NativeMessageBox when it cannot, and a modal dialog that cannot be
// shown is cancelled.
bool ScriptedAnswers();
// A message box of the system, outside any window of ours; returns when the
// user closed it (sdl: at once once a quit request has arrived).
void NativeMessageBox(const char* caption, const char* text);

// ---- fonts -------------------------------------------------------------------------

struct FontRequest {
    const char* family;  // "Arial" maps to a metric-compatible face such as Liberation Sans
    bool bold;
    enum SizeKind { CELL_HEIGHT, NOMINAL_HEIGHT, PIXEL_SIZE } sizeKind;
    int pixels;          // > 0
    bool monochrome;     // 1-bit glyphs (otherwise 8-bit coverage)
};
struct GlyphImage {
    int width, height;        // pixels
    int pitch;                // bytes per row; negative: the rows are stored bottom row first
    const unsigned char* bits;  // the start of the stored rows
    bool oneBit;              // 1 bit per pixel, most significant first; else 1 byte
    int left, top;            // bitmap origin relative to the pen, top above the baseline
    int advance;              // pixels
};
struct FontMetrics {
    int ascent;
    int lineHeight;           // ascent + descent
};
// Renders the glyph of each Unicode code point codes[i] and hands it to
// glyph(user, i, image) (the image is valid during the call only); code
// points the face lacks, and code point 0, are skipped; glyph returning false
// ends the run. metrics (may be null) gets the face's metrics at that size
// before the first glyph. False when no face is found for the family (then
// glyph is never called).
typedef bool (*GlyphCallback)(void* user, int index, const GlyphImage& image);
bool RenderGlyphs(const FontRequest& request, const uint32_t* codes, int count, FontMetrics* metrics,
                  GlyphCallback glyph, void* user);

// ---- files the platform decodes -------------------------------------------------------

// A BMP file as 24-bit RGB, rows without padding, top row first. False when
// the file cannot be read or converted.
bool LoadBmpRgb(const char* file, int* width, int* height, std::vector<unsigned char>* rgb);
// A WAV file's bytes (size of them, the whole file) converted to the
// mixer's format (interleaved stereo signed 16-bit at 44100 Hz). False when
// they are no WAV the back end reads, when the rate is outside minRate to
// maxRate frames per second, when the converted sound would take more than
// maxBytes, or when it converts to nothing.
bool DecodeWavForMixer(const void* file, size_t size, int minRate, int maxRate, size_t maxBytes,
                       std::vector<int16_t>* stereo);
// samples (count values, native signed 16-bit, channels interleaved at rate
// frames per second) converted to the mixer's format. False when the
// conversion gives nothing.
bool ConvertForMixer(const int16_t* samples, int count, int channels, int rate, std::vector<int16_t>* stereo);

// ---- audio and MIDI out ----------------------------------------------------------------

// Fills out with frames stereo frames; called on the audio thread.
typedef void (*AudioCallback)(int16_t* out, int frames);
// Opens the audio device (44100 Hz, stereo, signed 16-bit) and starts
// calling callback, on its own thread, about every 23 ms. headless: a silent
// device (the callback is called at the same pace and its output dropped).
// False: no device (the program stays silent; the sdl back end says once on
// standard error which device is missing).
bool OpenAudio(AudioCallback callback);
// Pauses (true) or resumes the device's callback; safe without a device.
void PauseAudio(bool pause);
// MIDI out is the back end's own: it implements midiOutOpen, midiOutClose
// and midiOutShortMsg (platform/midi/mmsystem.h), the music's CPU account
// (platform/midi/music_cpu.h) and platform/midi/synth_internal.h. The sdl
// back end renders with FluidSynth into the mixer's music source
// (platform/sound/mixer.h).

// ---- shell -------------------------------------------------------------------------------

// Hands an address to the desktop's default browser without waiting for it.
// False when it could not be handed over.
bool OpenUrl(const char* url);

}  // namespace host
