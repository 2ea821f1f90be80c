// The dialog procedures of FilePaths, FontSubstitution, Goto and About, and
// the modal run of a dialog.
#pragma once

#include "core/state.h"

BOOL FPOPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FSOPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FGOPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABOUTD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs a dialog modally over the main window.
void run_dialog(const char* template_name, DLGPROC procedure);

// The Goto field as a page number: atoi's reading, kept in 16 bits.
int16 goto_text_value(const char* text);
