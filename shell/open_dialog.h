// The Open dialog's procedure and its helpers.
#pragma once

#include "core/state.h"

BOOL OPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Splits file_spec after its last "/": directory (with the "/") and pattern. Returns
// false, writing nothing, when a part does not fit its buffer.
bool split_file_spec(const char* file_spec, char* directory, int directory_size, char* pattern,
                     int pattern_size);
// The extension of pattern when it has one without wildcards, else empty; false
// when that extension does not fit `default_extension`.
bool pattern_extension(const char* pattern, char* extension, int extension_size);
void take_default_extension(const char* pattern);
// Appends extension when name has no "."; false, name unchanged, when the
// result would not fit in name_size bytes.
bool add_default_extension(char* name, int name_size, const char* extension);
void fill_file_list(HWND dialog);
