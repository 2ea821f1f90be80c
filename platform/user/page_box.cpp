// The page box of a window: state kept here, shown by the host.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/desktop.h"
#include "platform/host.h"
#include "platform/user/internal.h"

// Keeps each window's page number, page count and typed text in its Window record and tells the
// host when the box has to be shown anew. Typed text comes in through page_box_typed, is read by
// GetPageBoxText and is dropped by the next SetPageBox. Every call looks the handle up again, so a
// handle that is not live changes nothing.
void SetPageBox(HWND window, std::int16_t page, std::int16_t count) {
    platform::Window* w = platform::user::live_window(window);
    if (!w) return;
    platform::PageBoxState& box = w->page_box;
    // What was typed goes once the program has answered it.
    if (box.page == page && box.count == count && box.text.empty()) return;
    box.page = page;
    box.count = count;
    box.text.clear();
    platform::host()->page_box_changed(*w, false);
}

void FocusPageBox(HWND window) {
    if (platform::Window* w = platform::user::live_window(window))
        platform::host()->page_box_changed(*w, true);
}

std::int16_t GetPageBoxText(HWND window, char* buffer, std::int16_t size) {
    const platform::Window* w = platform::user::live_window(window);
    if (!buffer || size <= 0) return 0;
    const std::string text = w ? w->page_box.text : std::string();
    // One byte is kept for the terminator: with size 4, the text "1234" gives length 3 and leaves
    // "123" in the buffer.
    const auto length = static_cast<std::int16_t>(
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1)));
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

namespace platform {

void page_box_typed(HWND window, const std::string& text) {
    if (Window* w = user::live_window(window)) w->page_box.text = text;
}

}  // namespace platform
