// A new version of the open document, loaded beside the one shown: the shown
// one stays whole until the new one has loaded, and comes back if it fails.
#pragma once

#include <string>

#include "core/state.h"

// 0: the file at path is now the document (page_table, fonts and conv are
// the new version's; current_page and the scroll offsets are untouched).
// 1: the old version is still the document; `failure` holds the message that
// loading the new one gave (not shown). 2: the file cannot be read (missing);
// nothing has changed.
int16 load_new_version(const char* path, std::string& failure);
// The same with the file already read (read_document): a file refused for
// its size gives 1 with the refusal.
struct document_read;
int16 load_read_version(const char* path, document_read read, std::string& failure);
