// Message boxes: the host shows the box and sets its answer; until then a
// modal loop keeps the program's windows painted.
#include <algorithm>

#include "platform/user.h"
#include "platform/user/internal.h"

using namespace platform;
using namespace platform::user;

std::int16_t MessageBox(HWND owner, const char* text, const char* caption, WORD style) {
    MessageBoxState box;
    box.owner = owner;
    box.text = text ? text : "";
    box.caption = caption ? caption : "Error";
    box.style = style;
    state().box_stack.push_back(&box);
    state().modal_order.push_back(0);
    host()->box_opened(box);
    modal_loop([&] { return box.answer != 0; });
    std::erase(state().box_stack, &box);
    state().modal_order.pop_back();
    host()->box_closed(box);
    return static_cast<std::int16_t>(box.answer);
}

namespace platform {

void answer_box(MessageBoxState& box, int answer) {
    box.answer = answer;
}

}  // namespace platform
