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
// What a typed page number asks for, as the Goto dialog reads it: * is the
// last page, anything else goto_text_value; counted from 1.
int16 typed_page_number(const char* text);
