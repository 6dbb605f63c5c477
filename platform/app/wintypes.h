/*
 * Supplies Win32-style integer types, opaque handles, message structures and numeric constants
 * without including the Windows headers. Window code passes these through message parameters and
 * unpacks them in its handlers. The message and key numbers are the standard Windows ones, and
 * some code depends on their order or bit layout, not just on their being distinct.
 */
#pragma once
// The platform's basic types and constants, under the names the game uses.
#include <cstdint>

typedef int BOOL;
typedef unsigned int UINT;
// Fixed at 32 bits because unsigned long is 64 bits wide on many 64-bit POSIX systems.
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef unsigned char BYTE;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
// Message parameters and results are pointer-sized so that they can carry handles, as
// WM_ERASEBKGND does with its HDC.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

class CWnd;
typedef CWnd* HWND;               // a window is its object
typedef struct PlatformIcon* HICON;
typedef HICON HCURSOR;
typedef struct PlatformDC* HDC;
typedef struct PlatformGLContext* HGLRC;
typedef struct PlatformFont* HFONT;
typedef void* HGDIOBJ;

// Right and bottom are exclusive: {10, 20, 110, 70} is 100 wide and 50 high.
struct RECT {
    int left, top, right, bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Window messages.
enum : UINT {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ERASEBKGND = 0x0014,
    WM_QUERYDRAGICON = 0x0037,
    WM_ICONERASEBKGND = 0x0027,
    WM_SETICON = 0x0080,
    // The menu popup tests the range WM_KEYDOWN to WM_SYSCHAR, so these values must stay together.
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
    VK_F4 = 0x73,
    VK_F10 = 0x79,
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

// Window styles used by the dialog templates.
enum : DWORD {
    WS_POPUP = 0x80000000u,
    WS_CHILD = 0x40000000u,
    WS_VISIBLE = 0x10000000u,
    // Contains the WS_BORDER bit, so a nonzero AND alone does not prove a caption; compare with
    // the whole value.
    WS_CAPTION = 0x00C00000u,
    WS_BORDER = 0x00800000u,
    WS_SYSMENU = 0x00080000u,
    WS_THICKFRAME = 0x00040000u,
    WS_GROUP = 0x00020000u,
    WS_TABSTOP = 0x00010000u,
    DS_MODALFRAME = 0x00000080u,
    DS_SETFONT = 0x00000040u,
    DS_CENTER = 0x00000800u,
    ES_AUTOHSCROLL = 0x0080u,
    BS_DEFPUSHBUTTON = 0x0001u,
    SS_ICON = 0x0003u,
    SS_ETCHEDHORZ = 0x0010u,
    SS_NOPREFIX = 0x0080u,
};
