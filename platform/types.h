// Basic types and constants of the window platform that Foliovue is written
// against: 16-bit handles, the message record, and the numeric values of the
// messages, styles and codes that the program uses.
#pragma once

#include <climits>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using BOOL = std::int16_t;
using LONG = std::int32_t;
using WPARAM = std::uint16_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

// Every handle is a 16-bit number; 0 means none.
using HANDLE = std::uint16_t;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using HINSTANCE = HANDLE;
using HWND = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HBRUSH = HANDLE;
using HPEN = HANDLE;
using HBITMAP = HANDLE;
using HMENU = HANDLE;
using HACCEL = HANDLE;
using HCURSOR = HANDLE;
using HICON = HANDLE;
using HDROP = HANDLE;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct RECT {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
};

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

struct WNDCLASS {
    WORD style = 0;
    WNDPROC lpfnWndProc = nullptr;
    std::int16_t cbClsExtra = 0;
    std::int16_t cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = 0;  // a system colour index + 1, or a brush
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

struct PAINTSTRUCT {
    HDC hdc = 0;
    BOOL fErase = 0;
    RECT rcPaint;
};

struct OFSTRUCT {
    BYTE cBytes = 0;
    BYTE fFixedDisk = 0;
    WORD nErrCode = 0;
    BYTE reserved[4] = {};
    char szPathName[PATH_MAX] = {};  // as long as the system allows
};

inline constexpr WORD LOWORD(DWORD v) {
    return static_cast<WORD>(v & 0xFFFF);
}
inline constexpr WORD HIWORD(DWORD v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
inline constexpr LPARAM MAKELONG(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
// wParam of the non-client button messages: the part of the frame pressed.
constexpr WPARAM HTHSCROLL = 6;
constexpr WPARAM HTVSCROLL = 7;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
// Data handed over by another program: lParam is a global memory block.
constexpr UINT WM_COPYDATA = 0x004A;
// Mouse messages: lParam holds the client column (low word) and row (high word).
constexpr WPARAM MK_LBUTTON = 0x0001;
// A mouse's side button (back or forward): wParam is XBUTTON1 or XBUTTON2
// (a word of its own, since wParam has no high word here).
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr WORD XBUTTON1 = 0x0001;
constexpr WORD XBUTTON2 = 0x0002;
// wParam: the modifier keys (MK_); the high word of lParam: the signed wheel
// turn (WHEEL_DELTA a notch, positive away from the user).
constexpr UINT WM_MOUSEWHEEL = 0x020A;
// wParam: an HDROP for DragQueryFile; DragFinish lets it go.
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_USER = 0x0400;

// Modifier keys with mouse messages, and one notch of a wheel.
constexpr WORD MK_SHIFT = 0x0004;
constexpr WORD MK_CONTROL = 0x0008;
constexpr std::int16_t WHEEL_DELTA = 120;

// Edit control: select a range of characters (start in the low word, end in the high).
constexpr UINT EM_SETSEL = WM_USER + 1;

// List-box notifications (high word of lParam with WM_COMMAND).
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;

// Scroll bars.
constexpr std::int16_t SB_HORZ = 0;
constexpr std::int16_t SB_VERT = 1;
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_ENDSCROLL = 8;

// System commands (wParam of WM_SYSCOMMAND).
constexpr WORD SC_SIZE = 0xF000;
constexpr WORD SC_MOVE = 0xF010;
constexpr WORD SC_MINIMIZE = 0xF020;
constexpr WORD SC_MAXIMIZE = 0xF030;
constexpr WORD SC_CLOSE = 0xF060;
constexpr WORD SC_MOUSEMENU = 0xF090;
constexpr WORD SC_KEYMENU = 0xF100;
constexpr WORD SC_RESTORE = 0xF120;

// Message boxes.
constexpr WORD MB_OKCANCEL = 0x0001;
constexpr WORD MB_YESNO = 0x0004;
constexpr WORD MB_ICONHAND = 0x0010;
constexpr WORD MB_ICONQUESTION = 0x0020;
constexpr WORD MB_ICONEXCLAMATION = 0x0030;
constexpr WORD MB_DEFBUTTON2 = 0x0100;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Memory.
constexpr WORD GMEM_MOVEABLE = 0x0002;
constexpr WORD GMEM_ZEROINIT = 0x0040;
constexpr WORD LMEM_MOVEABLE = 0x0002;
constexpr WORD LMEM_ZEROINIT = 0x0040;

// OpenFile.
constexpr WORD OF_EXIST = 0x4000;
constexpr std::int16_t HFILE_ERROR = -1;

// System colours.
constexpr std::int16_t COLOR_WINDOW = 5;
constexpr std::int16_t COLOR_WINDOWTEXT = 8;

// Pens and raster operations.
constexpr std::int16_t PS_SOLID = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD ROP_BRUSH_WHERE_SOURCE = 0x00E20746;  // (S & P) | (~S & D)

// Menus.
constexpr WORD MF_BYCOMMAND = 0x0000;
constexpr WORD MF_UNCHECKED = 0x0000;
constexpr WORD MF_CHECKED = 0x0008;
constexpr WORD MF_STRING = 0x0000;
constexpr WORD MF_SEPARATOR = 0x0800;

// Cursors (LoadCursor with no instance).
constexpr WORD IDC_ARROW = 32512;
constexpr WORD IDC_WAIT = 32514;
constexpr WORD IDC_HAND = 32649;

// Window styles and creation.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr std::int16_t CW_USEDEFAULT = static_cast<std::int16_t>(0x8000);

// ShowWindow.
constexpr std::int16_t SW_HIDE = 0;
constexpr std::int16_t SW_SHOWNORMAL = 1;

// Virtual keys.
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_ADD = 0x6B;       // "+", on the keypad or typed
constexpr WORD VK_SUBTRACT = 0x6D;  // "-", on the keypad or typed
constexpr WORD VK_F3 = 0x72;
constexpr WORD VK_F5 = 0x74;
// Letters and digits are their own upper-case character codes ('A', '0').

// PeekMessage.
constexpr WORD PM_REMOVE = 0x0001;
