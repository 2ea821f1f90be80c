// What a desktop viewer is expected to do besides the classic commands:
// documents opened by name (command line, a drop, a recent entry),
// the next larger or smaller Size, the recent documents of the File menu and
// a font path checked before it is used.
#pragma once

#include <string>
#include <vector>

#include "core/state.h"

// Finds the document `name`: on success its absolute name is in dvi_path; a
// file that is not there (or a name longer than the system allows) is
// reported with "Cannot open file %s" and gives false.
bool take_document_name(const char* name);
// Opens `name` as if it had been typed into the Open dialog.
void open_named_document(HWND window, const char* name);

// Larger and smaller Size, the recent entries: true when `id` was one.
bool desktop_command(HWND window, HMENU menu, WORD id);
void on_drop_files(HWND window, HDROP drop);
void on_mouse_wheel(HWND window, HMENU menu, WPARAM keys, LPARAM lParam);

// The recent documents, newest first, kept in the profile as recent1..recent4.
std::vector<std::string> recent_documents();
void remember_recent_document(const char* path);
// Puts the recent entries into the File menu, before Exit.
void show_recent_documents(HMENU menu);

// Makes a font path end in "/" (when there is room) and says so clearly when
// it names no directory; false then. An empty path passes.
bool check_font_path(char* path, std::size_t size);
