// The Open dialog's procedure: the typed name, the file list and its folder.
#include "shell/open_dialog.h"

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/messages.h"
#include "platform/user.h"

namespace {

constexpr WORD name_field = control_entry;
constexpr WORD directory_text = control_directory;
constexpr WORD file_list = control_file_list;
constexpr WORD list_attributes = 0x4010;  // directories and drives besides the files
// One byte of dvi_path is kept for the terminator.
constexpr std::size_t max_name_length = sizeof dvi_path - 1;

bool has_wildcard(const char* text) {
    return std::strpbrk(text, "*?") != nullptr;
}

// Equal lengths are refused because the terminator needs a byte too: ".dvi" takes 5. On false, out
// is untouched.
bool copy_if_fits(char* out, int out_size, const char* in) {
    const std::size_t length = std::strlen(in);
    if (length >= static_cast<std::size_t>(out_size)) return false;
    std::memcpy(out, in, length + 1);
    return true;
}

void select_all_of_name(HWND dialog) {
    // The low word is the start and the high word the end, so this range covers the whole field.
    SendDlgItemMessage(dialog, name_field, EM_SETSEL, 0, MAKELONG(0, 32767));
}

// Input that does not fit the dialog's buffers is refused as a whole: the
// dialog beeps and stays open with nothing changed.
BOOL refuse() {
    MessageBeep(0);
    return TRUE;
}

// A typed pattern, possibly with a directory: list it and keep the dialog open.
BOOL list_typed_pattern(HWND dialog, const char* typed) {
    char directory[sizeof open_directory];
    char pattern[file_pattern_size];
    char extension[default_extension_size];
    // Both parts go into locals first, so a pattern that is refused leaves the globals as they
    // were.
    if (!split_file_spec(typed, directory, sizeof directory, pattern, sizeof pattern) ||
        !pattern_extension(pattern, extension, sizeof extension)) {
        return refuse();
    }
    std::strcpy(file_pattern, pattern);
    if (directory[0] != '\0') std::strcpy(open_directory, directory);
    take_default_extension(pattern);
    fill_file_list(dialog);
    return TRUE;
}

BOOL accept(HWND dialog) {
    char typed[dialog_path_size];
    GetDlgItemText(dialog, name_field, typed, sizeof typed);
    if (std::strlen(typed) > max_name_length) return refuse();
    if (has_wildcard(typed)) return list_typed_pattern(dialog, typed);
    if (typed[0] == '\0') {
        notice_box(dialog, "No filename specified.");
        return TRUE;
    }
    // The limit is the size of dvi_path, not of typed, because the result is copied there next.
    // With ".dvi" as the default, "paper" becomes "paper.dvi".
    if (!add_default_extension(typed, sizeof dvi_path, default_extension)) return refuse();
    std::strcpy(dvi_path, typed);
    // OK and Cancel both end the dialog with 0; this flag is what tells them apart.
    have_dvi_name = 1;
    EndDialog(dialog, 0);
    return TRUE;
}

// One click or arrow key on a directory lists it at once; on a file it puts
// the name in the field.
BOOL selection_changed(HWND dialog) {
    if (DlgDirSelect(dialog, dialog_path, file_list)) {
        if (std::strlen(dialog_path) + std::strlen(file_pattern) >= sizeof dialog_path) {
            return refuse();
        }
        std::strcat(dialog_path, file_pattern);
        DlgDirList(dialog, dialog_path, file_list, directory_text, list_attributes);
    } else {
        SetDlgItemText(dialog, name_field, dialog_path);
        select_all_of_name(dialog);
    }
    return TRUE;
}

}  // namespace

bool split_file_spec(const char* file_spec, char* directory, int directory_size, char* pattern,
                     int pattern_size) {
    const char* slash = std::strrchr(file_spec, '/');
    // The slash stays with the directory: "/tex/a*.dvi" splits into "/tex/", 5 characters, and
    // "a*.dvi". Without a slash the directory is empty and the whole text is the pattern.
    const char* rest = slash != nullptr ? slash + 1 : file_spec;
    const std::size_t directory_length = static_cast<std::size_t>(rest - file_spec);
    if (directory_length >= static_cast<std::size_t>(directory_size) ||
        std::strlen(rest) >= static_cast<std::size_t>(pattern_size)) {
        return false;
    }
    std::memcpy(directory, file_spec, directory_length);
    directory[directory_length] = '\0';
    std::strcpy(pattern, rest);
    return true;
}

bool pattern_extension(const char* pattern, char* extension, int extension_size) {
    extension[0] = '\0';
    // Counts from the first dot, and only wildcards after it matter: "*.dvi" gives ".dvi", while
    // "*.d*" gives an empty extension and still true.
    const char* dot = std::strchr(pattern, '.');
    if (dot == nullptr || has_wildcard(dot)) return true;
    return copy_if_fits(extension, extension_size, dot);
}

// A pattern without a definite extension, such as "*.*", keeps the earlier default.
void take_default_extension(const char* pattern) {
    char extension[default_extension_size];
    if (pattern_extension(pattern, extension, sizeof extension) && extension[0] != '\0') {
        std::strcpy(default_extension, extension);
    }
}

bool add_default_extension(char* name, int name_size, const char* extension) {
    if (std::strchr(name, '.') != nullptr) return true;
    const std::size_t length = std::strlen(name);
    if (length + std::strlen(extension) >= static_cast<std::size_t>(name_size)) return false;
    std::strcpy(name + length, extension);
    return true;
}

void fill_file_list(HWND dialog) {
    // Joined without a separator, since a directory from split_file_spec is empty or ends in a
    // slash.
    std::snprintf(dialog_path, sizeof dialog_path, "%s%s", open_directory, file_pattern);
    DlgDirList(dialog, dialog_path, file_list, directory_text, list_attributes);
    SetDlgItemText(dialog, name_field, file_pattern);
}

BOOL OPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        fill_file_list(dialog);
        SetDlgItemText(dialog, name_field, file_pattern);
        select_all_of_name(dialog);
        SetFocus(GetDlgItem(dialog, name_field));
        // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    const WORD notification = HIWORD(static_cast<DWORD>(lParam));
    switch (wParam) {
        case IDOK:
            return accept(dialog);
        case file_list:
            // The first click has already put the file's name in the field, which is where accept
            // reads it.
            if (notification == LBN_DBLCLK) return accept(dialog);
            if (notification == LBN_SELCHANGE) return selection_changed(dialog);
            return TRUE;
        case IDCANCEL:
            have_dvi_name = 0;
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}
