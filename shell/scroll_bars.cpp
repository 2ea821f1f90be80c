// The scroll thumbs, set from the scroll offsets.
#include "shell/scroll_bars.h"

#include "platform/user.h"

void update_vertical_scroll_bar() {
    SetScrollPos(main_window, SB_VERT, vertical_thumb(), TRUE);
}

void update_horizontal_scroll_bar() {
    SetScrollPos(main_window, SB_HORZ, horizontal_thumb(), TRUE);
}
