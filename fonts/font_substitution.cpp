// The font substitution file: one rule a line, "source [mag] -> target [mag]",
// '%' starting a comment, '.' read as a blank.
#include "fonts/font_substitution.h"

#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "platform/kernel.h"
#include "platform/text.h"

namespace {

constexpr int line_size = 257;   // one read: 256 characters and the zero byte
constexpr int field_size = 257;  // %256s and the zero byte

char subst_name_copy[sizeof subst_file_name];

// Opens the substitution file on first use; false (and substitution off for
// good) when it cannot be opened.
bool subst_file_ready() {
    if (subst_file != nullptr) return true;
    std::snprintf(subst_name_copy, sizeof subst_name_copy, "%s", subst_file_name);
    subst_file = open_regular_file(subst_name_copy, "r");
    report_open(subst_file, subst_name_copy, "r");
    if (subst_file == nullptr) {
        subst_enabled = 0;
        return false;
    }
    return true;
}

// Cuts the comment and the line end, and makes every '.' a blank.
void prepare_line(char* line) {
    for (char* p = line; *p != '\0'; ++p) {
        if (*p == '%' || *p == '\r' || *p == '\n') {
            *p = '\0';
            return;
        }
        if (*p == '.') *p = ' ';
    }
}

// Font names match without regard to the case of their letters.
bool same_name(const char* a, const char* b) {
    return platform::same_ignoring_case(a, b);
}

void copy_target(char* target, int target_size, const char* from) {
    if (target_size > 0) std::snprintf(target, static_cast<std::size_t>(target_size), "%s", from);
}

bool look_up(char* target, int target_size, int16* target_mag, const char* name, int16 mag,
             bool report_bad_lines) {
    copy_target(target, target_size, "");
    *target_mag = 0;
    if (subst_enabled == 0) return false;
    if (!subst_file_ready()) return false;

    int16 line_number = 0;
    std::clearerr(subst_file);
    std::fseek(subst_file, 0, SEEK_SET);
    char line[line_size];
    while (std::fgets(line, line_size, subst_file) != nullptr) {
        line_number = low16(line_number + 1);
        prepare_line(line);

        char source[field_size];
        char to[field_size];
        int source_mag = 0;
        int to_mag = 0;
        if (std::sscanf(line, " %256s %d -> %256s %d", source, &source_mag, to, &to_mag) == 4) {
            if (source_mag != mag || !same_name(source, name)) continue;
            copy_target(target, target_size, to);
            *target_mag = low16(to_mag);
            return true;
        }
        const int fields = std::sscanf(line, " %256s -> %256s", source, to);
        if (fields == 2) {
            if (!same_name(source, name)) continue;
            copy_target(target, target_size, to);
            *target_mag = 0;
            return true;
        }
        if (fields == EOF || !report_bad_lines) continue;  // empty or blank
        show_warning(
            format_message("fontsub():  Bad font substitution at line %d in file [%s]: [%s]",
                           line_number, subst_name_copy, line));
    }
    copy_target(target, target_size, "");
    *target_mag = 0;
    return false;
}

}  // namespace

bool fontsub(char* target, int target_size, int16* target_mag, const char* name, int16 mag) {
    return look_up(target, target_size, target_mag, name, mag, true);
}

bool fontsub_quietly(char* target, int target_size, int16* target_mag, const char* name,
                     int16 mag) {
    return look_up(target, target_size, target_mag, name, mag, false);
}
