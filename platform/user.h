// User interface services: window classes and windows, the message queue,
// painting, menus and accelerators, scroll bars, cursors, message boxes and
// dialogs. The state behind them lives in the platform (see host.h); a host
// shows it and feeds input in.
#pragma once

#include <string>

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

namespace platform {

// Watching a file for change (Linux inotify). A watch looks at the file's
// folder, so that a file written in place, renamed over, deleted or created
// again is all seen; each batch of changes found posts one `message` to the
// window, with wParam = the watch id. 0 when the folder cannot be watched or
// the host watches no files.
WORD watch_file(HWND window, const std::string& path, UINT message);
void unwatch_file(WORD id);

}  // namespace platform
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

// Shows `rects` (client pixels) over the window's client area for
// `milliseconds`, without changing its pixels; an empty list takes it away.
void HighlightClient(HWND window, const RECT* rects, std::int16_t count, std::int16_t milliseconds);

// Opens `file` (a URL) with the desktop's handler for it; a result above 32
// means it was handed over.
HINSTANCE ShellExecute(HWND window, const char* operation, const char* file, const char* parameters,
                       const char* directory, std::int16_t show);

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

// Files dropped on a window (WM_DROPFILES). DragQueryFile with index 0xFFFF
// gives the number of files; with a null buffer the length of name `index`;
// otherwise it copies the name, and returns 0 (copying nothing) when the
// name does not fit in `size` bytes with its zero.
WORD DragQueryFile(HDROP drop, WORD index, char* buffer, WORD size);
void DragFinish(HDROP drop);

// Printing through the host's print dialog. StartPrint asks the user which of
// the pages 1..page_count to print (and how, copies included: the printer
// makes those); FALSE when the dialog was cancelled or there is no printer.
// Each page image then goes to PrintPage, and EndPrint sends the job.
struct PRINTJOB {
    std::int16_t first_page = 0;  // counted from 1
    std::int16_t last_page = 0;
    // The document's paper, offered first (the dialog may change it).
    double paper_width_inches = 8.5;
    double paper_height_inches = 11.0;
    // The printer's dots per inch, 0 when the host cannot tell.
    std::int16_t printer_dpi = 0;
};

BOOL StartPrint(HWND window, std::int16_t page_count, PRINTJOB* job);
// `page` was drawn at `dpi` pixels to the inch, its top left corner the
// paper's.
BOOL PrintPage(const platform::Surface& page, double dpi);
BOOL EndPrint();

// The window's find bar, and the clipboard (text in UTF-8). The bar sends its
// window these commands: Enter or its Next button, Shift+Enter or Previous,
// Escape or its close button.
constexpr WORD find_bar_next_command = 181;
constexpr WORD find_bar_previous_command = 182;
constexpr WORD find_bar_closed_command = 183;
void ShowFindBar(HWND window, BOOL show);
std::int16_t GetFindBarText(HWND window, char* buffer, std::int16_t size);
void SetFindBarStatus(HWND window, const char* text);
BOOL SetClipboardText(const char* text);
