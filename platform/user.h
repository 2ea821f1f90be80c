// User interface services: window classes and windows, the message queue,
// painting, menus and accelerators, scroll bars, cursors, message boxes and
// dialogs. The state behind them lives in the platform (see host.h); a host
// shows it and feeds input in. The program's own extensions are in desktop.h.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

// Windows and classes.
BOOL RegisterClass(const WNDCLASS* window_class);
HWND CreateWindow(const char* class_name, const char* title, DWORD style, std::int16_t x,
                  std::int16_t y, std::int16_t width, std::int16_t height, HWND parent, HMENU menu,
                  HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
// The first live top-level window of `class_name`, or 0.
HWND FindWindow(const char* class_name);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ShowWindow(HWND window, std::int16_t show);
// Puts the window above the others and gives it the input, as the desktop allows.
void BringWindowToTop(HWND window);
void UpdateWindow(HWND window);
void SetWindowText(HWND window, const char* text);
std::int16_t GetWindowText(HWND window, char* buffer, std::int16_t size);
BOOL IsWindow(HWND window);

// Messages.
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, WORD remove);
BOOL TranslateMessage(const MSG* msg);
LONG DispatchMessage(const MSG* msg);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Timers: WM_TIMER with wParam = id reaches the window every `elapse` ms while
// nothing else is queued. Setting an id again restarts it. No callbacks.
WORD SetTimer(HWND window, WORD id, WORD elapse, void* callback);
BOOL KillTimer(HWND window, WORD id);

// Returns once a message waits, a timer is due or a background job's done has
// run, waiting on the host meanwhile.
void WaitMessage();
void PostQuitMessage(std::int16_t exit_code);
LONG GetMessageTime();
WORD GetDoubleClickTime();
double GetDevicePixelRatio();                        // device pixels per logical pixel, 1 to 8
std::int16_t GetKeyState(std::int16_t virtual_key);  // negative while the key is down

// Painting.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
std::int16_t ReleaseDC(HWND window, HDC dc);

// Menus and accelerators.
HMENU GetMenu(HWND window);
BOOL CheckMenuItem(HMENU menu, WORD id, WORD flags);  // previous state, or -1
// Inserts an item (MF_STRING) or a separator (MF_SEPARATOR) before the item
// with the command id `before`, in that item's popup. A separator inserted so
// keeps `id`, so that DeleteMenu can take it out again. FALSE when `before`
// is not in the menu.
BOOL InsertMenu(HMENU menu, WORD before, WORD flags, WORD id, const char* text);
// Removes the first item (or separator) with this id; FALSE when there is none.
BOOL DeleteMenu(HMENU menu, WORD id, WORD flags);
HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
std::int16_t TranslateAccelerator(HWND window, HACCEL table, const MSG* msg);

// Scroll bars.
void SetScrollRange(HWND window, std::int16_t bar, std::int16_t min, std::int16_t max, BOOL redraw);
std::int16_t SetScrollPos(HWND window, std::int16_t bar, std::int16_t pos, BOOL redraw);
std::int16_t GetScrollPos(HWND window, std::int16_t bar);

// Cursors, icons, sound.
HCURSOR LoadCursor(HINSTANCE instance, WORD cursor_id);
HCURSOR SetCursor(HCURSOR cursor);
std::int16_t ShowCursor(BOOL show);
HICON LoadIcon(HINSTANCE instance, const char* name);
void MessageBeep(WORD type);

// Message boxes: a modal loop runs until the box is answered.
std::int16_t MessageBox(HWND owner, const char* text, const char* caption, WORD style);

// Dialogs.
DLGPROC MakeProcInstance(DLGPROC procedure, HINSTANCE instance);
void FreeProcInstance(DLGPROC procedure);
std::int16_t DialogBox(HINSTANCE instance, const char* template_name, HWND owner,
                       DLGPROC procedure);
void EndDialog(HWND dialog, std::int16_t result);
HWND GetDlgItem(HWND dialog, std::int16_t id);
void SetDlgItemText(HWND dialog, std::int16_t id, const char* text);
std::int16_t GetDlgItemText(HWND dialog, std::int16_t id, char* buffer, std::int16_t size);
LONG SendDlgItemMessage(HWND dialog, std::int16_t id, UINT message, WPARAM wParam, LPARAM lParam);
HWND SetFocus(HWND window);
// Fills list box `list_id` with the directories (as "[name]", "[..]" first) and
// the files of the directory in `path` that match its pattern; a directory in
// `path` becomes current; `static_id` (if nonzero) shows the current directory.
// `path` is rewritten to the pattern alone. Returns nonzero on success.
std::int16_t DlgDirList(HWND dialog, char* path, std::int16_t list_id, std::int16_t static_id,
                        WORD attributes);
// Copies the list box selection into `out` (at most 256 bytes with the zero):
// a directory as "name/" (returns nonzero), a file as its name (returns 0).
BOOL DlgDirSelect(HWND dialog, char* out, std::int16_t list_id);
