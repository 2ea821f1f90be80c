// Showing the new version of the document when TeX has written it: the file
// is watched while it is open, a change is given a short settle time, and the
// new version replaces the shown one at the same page and scroll position once
// it loads. Until then the old pages stay, the title says they are out of
// date, and what is wrong with a version that stays broken; a box is shown
// only for a reload the user asked for.
#pragma once

#include "core/state.h"

// Sent by the file watch with the watch id.
constexpr UINT document_changed_message = WM_USER + 20;
constexpr WORD settle_timer = 1;
constexpr WORD give_up_timer = 2;
// Quiet time after the last change before the file is read.
constexpr WORD settle_time_ms = 150;
// Quiet time after which a version that still does not load is reported.
constexpr WORD give_up_time_ms = 2000;

// A document has just been opened: watch its file (unless `autoreload=0`).
void watch_document(HWND window);
// Ends the watch once no document is open any more.
void follow_document_state(HWND window);
void on_document_changed(HWND window);
void on_reload_timer(HWND window, WORD id);
// F5 and Ctrl+R: read the file again now; a failure is shown at once.
void reload_document(HWND window);
