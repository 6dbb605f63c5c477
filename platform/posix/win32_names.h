/*
 * Supplies the vocabulary through which calls written for Win32 compile elsewhere: fixed-width
 * scalars, opaque handles, message and style numbers, and the prototypes that use them. Widths and
 * values matter because messages, styles and descriptors are compared or masked as raw numbers.
 * The OpenGL calls build on each other: ChoosePixelFormat picks the number SetPixelFormat takes,
 * DescribePixelFormat reports what SetPixelFormat recorded, and wglGetProcAddress answers only
 * once wglMakeCurrent has succeeded.
 */
#pragma once
// The Win32 names the game and the framework use, on systems without the
// Windows SDK: types, constants and function declarations with the SDK's
// names, values and signatures (only the ones used here). Never compiled for
// Windows, where the API headers include <windows.h>, <mmsystem.h> and
// <shellapi.h> instead. The functions are implemented by platform/posix and
// the back end linked into the program; each API header (platform/app/system.h,
// platform/gl/wgl.h, ...) states the behaviour the game relies on.
#ifdef _WIN32
#error "win32_names.h stands in for the Windows SDK; on Windows include <windows.h>"
#endif

#include <cstddef>
#include <cstdint>

// ---- basic types ------------------------------------------------------------

typedef int BOOL;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef unsigned char BYTE;
// 32 bits even where the compiler's own long has 64, as on 64-bit Linux.
typedef int32_t LONG;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef UINT_PTR WPARAM;
// Pointer-sized, so that a message can carry an address as well as a number.
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef DWORD REGSAM;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are pointers to distinct incomplete types, as with STRICT.
#define GLZ_DECLARE_HANDLE(name) \
    struct name##__;              \
    typedef struct name##__* name
// Expands to an undefined struct HWND__ and a typedef HWND for a pointer to it, so passing an HDC
// where an HWND is wanted does not compile.
GLZ_DECLARE_HANDLE(HWND);
GLZ_DECLARE_HANDLE(HICON);
GLZ_DECLARE_HANDLE(HDC);
GLZ_DECLARE_HANDLE(HGLRC);
GLZ_DECLARE_HANDLE(HFONT);
GLZ_DECLARE_HANDLE(HINSTANCE);
GLZ_DECLARE_HANDLE(HKEY);
GLZ_DECLARE_HANDLE(HMIDIOUT);
GLZ_DECLARE_HANDLE(HWAVEOUT);
GLZ_DECLARE_HANDLE(HMONITOR);
#undef GLZ_DECLARE_HANDLE
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef void* HGDIOBJ;
typedef HKEY* PHKEY;
typedef HMIDIOUT* LPHMIDIOUT;

struct RECT {
    LONG left, top, right, bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};  // the SDK's also has time and pt, which nothing here reads

// ---- window messages and keys -----------------------------------------------------

enum : UINT {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ACTIVATEAPP = 0x001C,
    WM_ERASEBKGND = 0x0014,
    WM_QUERYDRAGICON = 0x0037,
    WM_ICONERASEBKGND = 0x0027,
    WM_SETICON = 0x0080,
    EM_GETSEL = 0x00B0,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
};

// Virtual-key codes.
enum : UINT {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F4 = 0x73,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
};

// System commands (WM_SYSCOMMAND wParam AND 0xFFF0).
enum : UINT {
    SC_MINIMIZE = 0xF020,
    SC_CLOSE = 0xF060,
    SC_KEYMENU = 0xF100,
    SC_RESTORE = 0xF120,
};

// WM_SIZE types.
enum : UINT { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1 };

enum { IDOK = 1, IDCANCEL = 2 };
enum : UINT { MB_OK = 0 };
enum : UINT { ICON_SMALL = 0, ICON_BIG = 1 };
enum : UINT { MF_STRING = 0x0000, MF_SEPARATOR = 0x0800 };
enum { SM_CXICON = 11, SM_CYICON = 12 };
enum { SW_HIDE = 0, SW_SHOWNORMAL = 1 };

// Window styles used by the dialog templates.
enum : DWORD {
    WS_POPUP = 0x80000000u,
    WS_CHILD = 0x40000000u,
    WS_VISIBLE = 0x10000000u,
    // Contains the WS_BORDER bit, so a caption test has to compare both bits: (style & WS_CAPTION)
    // == WS_CAPTION.
    WS_CAPTION = 0x00C00000u,
    WS_BORDER = 0x00800000u,
    WS_SYSMENU = 0x00080000u,
    WS_THICKFRAME = 0x00040000u,
    WS_GROUP = 0x00020000u,
    WS_TABSTOP = 0x00010000u,
    DS_MODALFRAME = 0x00000080u,
    DS_SETFONT = 0x00000040u,
    DS_CENTER = 0x00000800u,
    // From here on the bits belong to one control class: 0x0080 is ES_AUTOHSCROLL for an edit
    // field, SS_NOPREFIX for a static text and DS_MODALFRAME for a dialog.
    ES_AUTOHSCROLL = 0x0080u,
    BS_DEFPUSHBUTTON = 0x0001u,
    SS_ICON = 0x0003u,
    SS_ETCHEDHORZ = 0x0010u,
    SS_NOPREFIX = 0x0080u,
};

// ---- user interface (user32) ------------------------------------------------------------

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int GetSystemMetrics(int index);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Returns a running count, not a state. It starts at 0 and the cursor shows while it is 0 or more,
// so two hides need two shows.
int ShowCursor(BOOL show);
typedef BOOL (*MONITORENUMPROC)(HMONITOR monitor, HDC dc, RECT* rect, LPARAM data);
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data);
enum : DWORD { MONITORINFOF_PRIMARY = 0x00000001u };
struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);

// ---- kernel (kernel32) ---------------------------------------------------------------------

void Sleep(DWORD ms);
// Wraps to 0 after about 49.7 days. Unsigned subtraction still gives the elapsed time across the
// wrap: 5 - 0xFFFFFFFB is 10.
DWORD GetTickCount();
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL RemoveDirectoryA(LPCSTR path);

// ---- OpenGL binding (gdi32, opengl32) -----------------------------------------------------------

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
    BYTE cAlphaBits, cAlphaShift;
    BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};
// Two WORDs and a DWORD make 8 bytes, twenty BYTEs 20 and three DWORDs 12, with no padding.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");

enum : DWORD { PFD_DOUBLEBUFFER = 0x01, PFD_DRAW_TO_WINDOW = 0x04, PFD_SUPPORT_OPENGL = 0x20 };
// Both are 0, so a zeroed descriptor already asks for these.
enum : BYTE { PFD_TYPE_RGBA = 0, PFD_MAIN_PLANE = 0 };
enum { FW_BOLD = 700 };

// Returns 1, the one format number SetPixelFormat accepts, or 0 on refusal, for instance for more
// than 24 colour or depth bits.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd);
int GetPixelFormat(HDC dc);
int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* pfd);
HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
typedef void (*PROC)();
PROC wglGetProcAddress(LPCSTR name);
BOOL SwapBuffers(HDC dc);
// Only height, weight, italic and faceName are kept. The sign of height picks the measure: -16 is
// the nominal size, 16 the whole cell.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Takes handles from CreateFontA: the object is freed as a font, and a device context that still
// has it selected would keep a dangling pointer.
BOOL DeleteObject(HGDIOBJ object);
// List listBase + i draws character first + i: with first 32 and listBase 1000, 'A' (65) is list
// 1033.
BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase);

// ---- multimedia (winmm) ---------------------------------------------------------------------------

typedef UINT MMRESULT;
enum : UINT { MIDI_MAPPER = 0xFFFFFFFFu };
enum : DWORD { CALLBACK_NULL = 0 };
enum : MMRESULT {
    MMSYSERR_NOERROR = 0,
    MMSYSERR_ERROR = 1,
    MMSYSERR_BADDEVICEID = 2,
    MMSYSERR_ALLOCATED = 4,
    MMSYSERR_INVALHANDLE = 5,
    MMSYSERR_NODRIVER = 6,
    MMSYSERR_INVALPARAM = 11,
};
MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiOutClose(HMIDIOUT handle);
// The status is the lowest byte, then the two data bytes: 0x00403C90 is note on, channel 1, key
// 60, velocity 64.
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
// The low word is the left gain, the high word the right: 0x8000FFFF is full left and about half
// right.
MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD volume);

enum : DWORD { SND_SYNC = 0x0000, SND_ASYNC = 0x0001, SND_NODEFAULT = 0x0002, SND_FILENAME = 0x00020000 };
BOOL PlaySoundA(LPCSTR name, HMODULE module, DWORD flags);

// ---- registry (advapi32) and shell (shell32) ----------------------------------------------------------

typedef LONG LSTATUS;
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
enum : LSTATUS { ERROR_SUCCESS = 0, ERROR_FILE_NOT_FOUND = 2, ERROR_INVALID_HANDLE = 6, ERROR_MORE_DATA = 234 };
enum : DWORD { KEY_READ = 0x20019, REG_SZ = 1 };
LSTATUS RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LSTATUS RegCloseKey(HKEY key);

enum : LONG { SHCNE_UPDATEDIR = 0x00001000 };
enum : UINT { SHCNF_PATHA = 0x0001 };
// ShellExecuteA returns its error numbers as an HINSTANCE. By Win32's rule values above 32 mean
// success, so the result is compared as an integer.
enum { SE_ERR_NOASSOC = 31 };
void SHChangeNotify(LONG event, UINT flags, LPCVOID item1, LPCVOID item2);
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCommand);
