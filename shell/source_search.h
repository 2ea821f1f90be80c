// Search between the source and the page through the document's SyncTeX
// file: forward (a source line shown and marked on its page) and inverse (a
// Ctrl+click runs the editor of the profile key `editor` at the line).
#pragma once

#include <string>
#include <vector>

#include "core/state.h"

// A forward search for when `dvi` has been opened (from the command line).
void request_forward_search(const std::string& dvi, const std::string& file, int line, int column);
// After an Open: carries out a request waiting for this document.
void forward_search_after_open(HWND window);
// Shows and marks the place of `line` of `file`; false when there is none.
bool forward_search(HWND window, const std::string& file, int line, int column);
// The source line under window pixel (x, y), opened in the editor.
void inverse_search(int16 x, int16 y);

// The source file as the editor is to be given it: a name the SyncTeX file
// gives relative to the DVI file's folder made absolute there, so that it
// holds wherever the editor runs and never begins with "-".
std::string editor_file(const std::string& source, const std::string& dvi);
// The editor command's words with %f (the file), %l (the line), %c (the
// column, 1 where TeX recorded none) and %% put in; each word stays one
// argument, whatever the file name holds.
std::vector<std::string> editor_arguments(const std::string& command, const std::string& file,
                                          int line, int column = 0);
// A forward search as another start of the viewer hands it over, and the
// WM_COPYDATA that brings it or a request to show a document
// (instance_requests.h): nonzero when this window shows that document and has
// carried it out.
std::string forward_search_message(const std::string& dvi, const std::string& file, int line,
                                   int column);
LRESULT on_copy_data(HWND window, HGLOBAL block);

// "FILE:LINE" or "FILE:LINE:COLUMN" (the file may hold colons itself).
bool parse_source_position(const std::string& text, std::string* file, int* line, int* column);
