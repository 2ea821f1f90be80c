// Presses on the scroll bars and the messages the window procedure must see
// for each, whichever host turns the press into messages: one table, run by
// the headless user tests and by the Qt host's input tests alike.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "support/message_log.h"

namespace test_support {

struct scroll_bar_press {
    const char* what;
    std::int16_t bar;  // SB_VERT or SB_HORZ
    WORD code;         // the scroll code of the part pressed
    bool double_click;
};

inline const std::vector<scroll_bar_press>& scroll_bar_presses() {
    static const std::vector<scroll_bar_press> presses = {
        {"arrow down", SB_VERT, SB_LINEDOWN, false},
        {"shaft above the thumb", SB_VERT, SB_PAGEUP, false},
        {"shaft below the thumb", SB_VERT, SB_PAGEDOWN, false},
        {"left arrow", SB_HORZ, SB_LINEUP, false},
        {"double click on the up arrow", SB_VERT, SB_LINEUP, true},
        {"double click on the right shaft", SB_HORZ, SB_PAGEDOWN, true},
    };
    return presses;
}

// The non-client press first, then the scroll code with the thumb's position
// `thumb`; a double click is a press followed by the double-click message
// with its own scroll code.
inline std::vector<expected_message> expected_messages(const scroll_bar_press& press, WORD thumb) {
    const WPARAM hit = press.bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    const UINT scroll = press.bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    const expected_message code{scroll, wparam | lparam, press.code, MAKELONG(thumb, 0)};
    std::vector<expected_message> expected = {{WM_NCLBUTTONDOWN, wparam, hit}, code};
    if (press.double_click) {
        expected.push_back({WM_NCLBUTTONDBLCLK, wparam, hit});
        expected.push_back(code);
    }
    return expected;
}

}  // namespace test_support
