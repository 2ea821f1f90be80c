// The installed host, and the stand-in used while none is installed: it can
// show nothing and nobody can answer it, so boxes and dialogs get their
// cancelling answer and waiting for input ends the program.
#include "platform/host.h"

#include "platform/user.h"

namespace platform {

namespace {

class NoHost : public Host {
public:
    void wait_for_input(int timeout_ms) override {
        if (timeout_ms >= 0) return;
        if (Dialog* dialog = top_dialog()) {
            EndDialog(dialog->handle, IDCANCEL);
            return;
        }
        PostQuitMessage(0);
    }
    void box_opened(MessageBoxState& box) override {
        const WORD buttons = box.style & 0x000F;
        box.answer = buttons == MB_YESNO ? IDNO : buttons == MB_OKCANCEL ? IDCANCEL : IDOK;
    }
    void dialog_opened(Dialog&) override {}
};

NoHost no_host;
Host* installed = nullptr;

}  // namespace

void set_host(Host* new_host) {
    installed = new_host;
}

Host* host() {
    return installed ? installed : &no_host;
}

Control* Dialog::control(std::int16_t id) {
    for (Control& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace platform
