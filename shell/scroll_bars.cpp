#include "shell/scroll_bars.h"

#include "core/commands.h"
#include "platform/user.h"

void update_vertical_scroll_bar() {
    SetScrollPos(main_window, SB_VERT, vertical_thumb(), TRUE);
}

void update_horizontal_scroll_bar() {
    SetScrollPos(main_window, SB_HORZ, horizontal_thumb(), TRUE);
}

void check_resolution_item(int16 index, HMENU menu) {
    if (index < 0 || index >= resolution_count) return;
    CheckMenuItem(menu, static_cast<WORD>(first_size_command + resolution_index), MF_UNCHECKED);
    resolution_index = index;
    CheckMenuItem(menu, static_cast<WORD>(first_size_command + index), MF_CHECKED);
    font_resolution = static_cast<int32>(resolution_table[index]);
}
