// The program's extensions of the window platform, beyond the classic user
// interface calls of user.h: handing URLs to the desktop, files dropped on a
// window, printing, the find bar and the clipboard, passing highlights,
// watching files for change, and work off the window's thread. Like user.h, the state lives in the
// platform and a host shows it (see host.h).
#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

#include "platform/gdi.h"
#include "platform/types.h"

// Opens `file` (a URL) with the desktop's handler for it; a result above 32
// means it was handed over.
HINSTANCE ShellExecute(HWND window, const char* operation, const char* file, const char* parameters,
                       const char* directory, std::int16_t show);

// The desktop's file chooser for a DVI file to open, starting in `folder`:
// 1 with the chosen file's path in `path`, 0 when the user cancelled, -1 when
// the desktop has none (the program then shows its own Open dialog).
constexpr int chooser_none = -1;
constexpr int chooser_cancelled = 0;
constexpr int chooser_chosen = 1;
int ChooseFileToOpen(HWND owner, const char* folder, char* path, int size);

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
// The desktop's primary selection, which the middle button pastes (X11, and
// Wayland where the compositor has one): set whenever text is selected.
BOOL SetPrimarySelectionText(const char* text);

// The page box: the current page and the page count ("3 / 41") shown with the
// window at all times, the page in a field where a number can be typed. Enter
// there sends page_box_entered_command; page 0 and count 0 show no document.
constexpr WORD page_box_entered_command = 186;
void SetPageBox(HWND window, std::int16_t page, std::int16_t count);
void FocusPageBox(HWND window);  // the field takes the keys, its text selected
std::int16_t GetPageBoxText(HWND window, char* buffer, std::int16_t size);

// Shows `rects` (client pixels) over the window's client area for
// `milliseconds`, without changing its pixels; an empty list takes it away.
void HighlightClient(HWND window, const RECT* rects, std::int16_t count, std::int16_t milliseconds);

namespace platform {

// Watching a file for change (Linux inotify). A watch looks at the file's
// folder, so that a file written in place, renamed over, deleted or created
// again is all seen; each batch of changes found posts one `message` to the
// window, with wParam = the watch id. 0 when the folder cannot be watched or
// the host watches no files.
WORD watch_file(HWND window, const std::string& path, UINT message);
void unwatch_file(WORD id);

// Work off the window's thread. `work` runs on a worker thread and touches
// nothing of the window's thread (no platform call, no state of the
// program): it takes its inputs by value and leaves its result where `done`
// finds it. Its stop token is asked to stop when the job is cancelled or the
// program ends; a long job looks at it. `done` then runs on the window's
// thread, from the message loop as a message would (GetMessage, PeekMessage,
// WaitMessage and the modal loops take it), unless the job was cancelled
// first. An urgent job goes before the others, and never waits for a worker.
using BackgroundJobId = std::uint64_t;
using BackgroundWork = std::function<void(std::stop_token)>;
BackgroundJobId start_background_job(BackgroundWork work, std::function<void()> done,
                                     bool urgent = false);
// Its `done` will not run; a job already running is asked to stop.
void cancel_background_job(BackgroundJobId id);

}  // namespace platform
