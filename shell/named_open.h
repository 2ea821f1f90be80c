// Documents opened by name: from the command line, a drop or a recent entry.
#pragma once

#include "core/state.h"

// Finds the document `name`: on success its absolute name is in dvi_path; a
// file that is not there (or a name longer than the system allows) is
// reported with "Cannot open file %s" and gives false.
bool take_document_name(const char* name);
// Opens `name` as if it had been typed into the Open dialog.
void open_named_document(HWND window, const char* name);
void on_drop_files(HWND window, HDROP drop);
