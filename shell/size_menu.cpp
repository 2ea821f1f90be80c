// The Size menu's check mark, kept beside the resolution of its item.
#include "shell/size_menu.h"

#include "core/commands.h"
#include "platform/user.h"

void check_resolution_item(int16 index, HMENU menu) {
    if (index < 0 || index >= resolution_count) return;
    CheckMenuItem(menu, static_cast<WORD>(first_size_command + resolution_index), MF_UNCHECKED);
    resolution_index = index;
    CheckMenuItem(menu, static_cast<WORD>(first_size_command + index), MF_CHECKED);
    font_resolution = static_cast<int32>(resolution_table[index]);
}
