// Following hyperlinks: a hand over a link, and a click that goes to an
// internal target (its page, scrolled so that the target stands near the
// top, the place left kept for Back) or hands an external URL to the desktop.
#include "shell/link_navigation.h"

#include <string>
#include <vector>

#include "core/commands.h"
#include "core/messages.h"
#include "dvi/links.h"
#include "platform/desktop.h"
#include "platform/user.h"
#include "shell/place_history.h"
#include "shell/source_search.h"
#include "shell/view_place.h"

namespace {

constexpr const char* link_caption = "Foliovue";
constexpr const char* confirm_link_format = "Open this link?\n\n%s";
// Such a link may start any program: Enter must not be enough to say yes.
constexpr WORD confirm_link_style = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

int16 pointer_x = -1, pointer_y = -1;
bool pointer_over_link = false;

int16 low_word_signed(LPARAM value) {
    return static_cast<int16>(LOWORD(value));
}
int16 high_word_signed(LPARAM value) {
    return static_cast<int16>(HIWORD(value));
}

const page_link* link_under(int16 x, int16 y) {
    if (document_open == 0 || links_page() != current_page) return nullptr;
    return link_at(x, y);
}

void go_to_target(HWND window, const std::string& name) {
    link_target target;
    if (!find_link_target(name, &target) || target.page < 0 || target.page >= page_count) {
        MessageBeep(0);
        return;
    }
    leave_place();
    show_place(window, static_cast<int16>(target.page), x_scroll,
               y_scroll_showing(static_cast<double>(target.v) * conv));
}

bool opens_without_asking(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (url.compare(0, std::char_traits<char>::length(scheme), scheme) == 0) return true;
    return false;
}

void open_external(HWND window, const std::string& url) {
    if (!opens_without_asking(url)) {
        const std::string question = format_message(confirm_link_format, url.c_str());
        if (MessageBox(window, question.c_str(), link_caption, confirm_link_style) != IDYES) return;
    }
    constexpr HINSTANCE first_success = 33;
    if (ShellExecute(window, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL) < first_success)
        MessageBeep(0);
}

}  // namespace

// The hand is set here as well as at WM_SETCURSOR: the platform asks for the
// cursor before the move that says where the pointer now is has arrived.
void on_mouse_move(LPARAM lParam) {
    pointer_x = low_word_signed(lParam);
    pointer_y = high_word_signed(lParam);
    const bool over_link = link_under(pointer_x, pointer_y) != nullptr;
    if (over_link)
        SetCursor(LoadCursor(0, IDC_HAND));
    else if (pointer_over_link)
        SetCursor(LoadCursor(0, IDC_ARROW));
    pointer_over_link = over_link;
}

bool on_set_cursor() {
    if (link_under(pointer_x, pointer_y) == nullptr) return false;
    SetCursor(LoadCursor(0, IDC_HAND));
    return true;
}

bool on_left_button(HWND window, WPARAM keys, LPARAM lParam) {
    on_mouse_move(lParam);
    if (keys & MK_CONTROL) {
        inverse_search(pointer_x, pointer_y);
        return true;
    }
    const page_link* link = link_under(pointer_x, pointer_y);
    if (link == nullptr) return false;
    const page_link followed = *link;  // the page may be drawn again meanwhile
    if (followed.internal)
        go_to_target(window, followed.target);
    else
        open_external(window, followed.target);
    return true;
}
