// A headless host, one window whose procedure logs what it gets, and helpers
// to make and run it: the ground for the user layer's tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "support/message_log.h"

namespace user_test {

using test_support::expected_message;
using test_support::lparam;
using test_support::wparam;

// Only the kind and id are set here; the other fields keep what DialogStep itself starts them
// with.
inline platform::DialogStep command_step(std::int16_t id) {
    platform::DialogStep step;
    step.kind = platform::DialogStep::Kind::Command;
    step.id = id;
    return step;
}
inline platform::DialogStep text_step(std::int16_t id, const std::string& text) {
    platform::DialogStep step;
    step.kind = platform::DialogStep::Kind::SetText;
    step.id = id;
    step.text = text;
    return step;
}
inline platform::DialogStep select_step(std::int16_t id, int index, bool double_click) {
    platform::DialogStep step;
    step.kind = platform::DialogStep::Kind::ListSelect;
    step.id = id;
    step.index = index;
    step.double_click = double_click;
    return step;
}

class UserTest : public ::testing::Test {
protected:
    // The reset comes first so nothing from an earlier test carries over. `current` must be set
    // before a window exists, because `procedure` dereferences it without a check.
    void SetUp() override {
        platform::reset_user_state();
        platform::set_host(&host);
        current = this;
    }
    // The host is a member of the fixture, so the platform has to let go of it before the fixture
    // is destroyed.
    void TearDown() override {
        platform::reset_user_state();
        platform::set_host(nullptr);
        current = nullptr;
    }

    // The window's procedure calls `handler` first; when it returns false the
    // message goes on to DefWindowProc.
    HWND make_window(const char* menu_name = nullptr) {
        WNDCLASS wc;
        wc.lpfnWndProc = procedure;
        // Windows takes a system colour index plus one as a class brush, which keeps 0 free to
        // mean no brush.
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszMenuName = menu_name;
        wc.lpszClassName = "UserTest";
        RegisterClass(&wc);
        // `window` is assigned only once CreateWindow returns, so a handler that runs for
        // WM_CREATE must use its own hwnd argument.
        window = CreateWindow("UserTest", "Test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                              CW_USEDEFAULT, 0, 0, 0, 1, nullptr);
        return window;
    }

    // Takes and dispatches every message that is due, without waiting.
    void drain() {
        // Messages posted during a dispatch are taken in the same call, so a handler that never
        // let the window become valid would keep this loop running.
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }

    std::vector<UINT> messages(UINT except = WM_NULL) const {
        std::vector<UINT> out;
        for (const test_support::logged_message& l : log)
            if (l.message != except) out.push_back(l.message);
        return out;
    }

    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Logging comes before the handler, so messages the handler swallows are still recorded.
        current->log.push_back({message, wParam, lParam, static_cast<DWORD>(GetMessageTime())});
        if (current->handler && current->handler(hwnd, message, wParam, lParam)) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    platform::HeadlessHost host;
    HWND window = 0;
    test_support::message_log log;
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> handler;
    // A window procedure is a plain function with no `this`, so it reaches the running test
    // through this pointer.
    static inline UserTest* current = nullptr;
};

}  // namespace user_test
