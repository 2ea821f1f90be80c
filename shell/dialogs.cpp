// The dialog procedures of FilePaths, FontSubstitutions, Goto and About, and
// run_dialog, which shows one modally.
#include "shell/dialogs.h"

#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/names.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/default_paths.h"
#include "shell/font_path_check.h"
#include "shell/saved_settings.h"

namespace {

constexpr WORD entry_field = control_entry;
// What the file-setting dialogs write must fit the buffers that Open reads
// the entries back into, with room for the "/" that ends a font path.
constexpr std::size_t max_entry_length = sizeof font_path - 2;

void select_all_and_focus(HWND dialog) {
    SendDlgItemMessage(dialog, entry_field, EM_SETSEL, 0, MAKELONG(0, 32767));
    SetFocus(GetDlgItem(dialog, entry_field));
}

// `is_font_path`: the entry gets its ending "/" and is checked to be a directory.
BOOL profile_entry_dialog(HWND dialog, UINT message, WPARAM wParam, const char* key,
                          const std::string& default_value, bool is_font_path) {
    if (message == WM_INITDIALOG) {
        char value[sizeof font_path];
        GetProfileString(profile_section, key, "", value, sizeof value);
        SetDlgItemText(dialog, entry_field, value[0] != '\0' ? value : default_value.c_str());
        select_all_and_focus(dialog);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (wParam == IDOK) {
        char text[sizeof font_path + 1];
        GetDlgItemText(dialog, entry_field, text, sizeof text);
        if (std::strlen(text) > max_entry_length) {
            MessageBeep(0);  // too long to be read back whole: keep the dialog open
            return TRUE;
        }
        EndDialog(dialog, 0);
        if (text[0] == '\0') return TRUE;
        if (is_font_path) check_font_path(text, sizeof text);
        save_setting(key, text);
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

BOOL FPOPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return profile_entry_dialog(dialog, message, wParam, "fontpath", default_font_path(), true);
}

BOOL FSOPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return profile_entry_dialog(dialog, message, wParam, "subfile", default_subst_file(), false);
}

int16 goto_text_value(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    uint16 value = 0;  // only the low 16 bits are kept, so wrap as they would
    while (*text >= '0' && *text <= '9') {
        value = static_cast<uint16>(value * 10u + static_cast<unsigned>(*text - '0'));
        ++text;
    }
    if (negative) value = static_cast<uint16>(0u - value);
    return static_cast<int16>(value);
}

int16 typed_page_number(const char* text) {
    return text[0] == '*' ? page_count : goto_text_value(text);
}

BOOL FGOPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetDlgItemText(dialog, entry_field, "");
        select_all_and_focus(dialog);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (wParam == IDOK) {
        char text[94];
        GetDlgItemText(dialog, entry_field, text, sizeof text);
        EndDialog(dialog, 0);
        goto_page = typed_page_number(text);
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        goto_page = -1;
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

BOOL ABOUTD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && wParam == IDOK) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void run_dialog(const char* template_name, DLGPROC procedure) {
    const DLGPROC instance_procedure = MakeProcInstance(procedure, instance);
    DialogBox(instance, template_name, main_window, instance_procedure);
    FreeProcInstance(instance_procedure);
}
