// The real window: shows the platform's windows, menus, scroll bars, boxes and
// dialogs as Qt widgets and turns the user's input into the platform's input
// calls.
#pragma once

#include "platform/host.h"

namespace platform {

class QtHost : public Host {
public:
    QtHost();
    ~QtHost() override;

    void wait_for_input(int timeout_ms) override;
    void box_opened(MessageBoxState& box) override;
    void dialog_opened(Dialog& dialog) override;
};

}  // namespace platform
