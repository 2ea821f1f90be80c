// Documents opened by name: from the command line, a drop or a recent entry.
#include "shell/named_open.h"

#include <cstring>
#include <string>

#include "core/messages.h"
#include "platform/desktop.h"
#include "platform/kernel.h"
#include "platform/text.h"
#include "shell/document_commands.h"

bool take_document_name(const char* name) {
    const std::size_t length = std::strlen(name);
    OFSTRUCT info;
    if (length >= sizeof command_line_name || OpenFile(name, &info, OF_EXIST) == HFILE_ERROR) {
        show_error(format_message("Cannot open file %s", name));
        return false;
    }
    std::memcpy(command_line_name, name, length + 1);
    std::memcpy(dvi_path, info.szPathName, std::strlen(info.szPathName) + 1);
    return true;
}

void open_named_document(HWND window, const char* name) {
    const std::string previous_path = dvi_path;
    const int16 previous_have_name = have_dvi_name;
    if (!take_document_name(name)) return;
    name_from_command_line = 1;
    have_dvi_name = 1;
    open_command(window);
    if (name_from_command_line != 0) {
        // Open stopped before it took the name (no file paths): the document
        // still open keeps its name, and no later Open takes this one.
        name_from_command_line = 0;
        std::memcpy(dvi_path, previous_path.c_str(), previous_path.size() + 1);
        have_dvi_name = previous_have_name;
    }
}

namespace {

bool names_dvi_file(const std::string& name) {
    const std::string extension = ".dvi";
    return name.size() >= extension.size() &&
           platform::same_ignoring_case(name.substr(name.size() - extension.size()), extension);
}

}  // namespace

// The first .dvi file of the drop opens (the first file when none is one).
void on_drop_files(HWND window, HDROP drop) {
    const WORD count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    std::string chosen;
    for (WORD i = 0; i < count; ++i) {
        char name[file_name_size];
        if (DragQueryFile(drop, i, name, sizeof name) == 0) continue;
        if (chosen.empty() || (names_dvi_file(name) && !names_dvi_file(chosen))) chosen = name;
    }
    DragFinish(drop);
    if (!chosen.empty()) open_named_document(window, chosen.c_str());
}
