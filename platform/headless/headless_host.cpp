// The scripted user of the headless host. Whenever the program waits it does
// exactly one thing: answer the open box, work the open dialog one step, let
// time pass, or run the next scripted action; with nothing left it closes the
// program, so a headless run always ends.
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <cctype>

#include "platform/kernel.h"
#include "platform/text.h"
#include "platform/user.h"

namespace platform {

namespace {

int default_answer(WORD style) {
    const WORD buttons = style & 0x000F;
    return buttons == MB_YESNO ? IDNO : IDOK;
}

// Ten minutes of waiting in timed steps with nothing else happening means the
// program holds a paint back for ever; it is then treated as idle, so that the
// run still ends.
constexpr int kTimedWaitLimit = 60000;

}  // namespace

HeadlessHost::HeadlessHost() {
    set_manual_clock(true, 0);
    set_host(this);
}

HeadlessHost::~HeadlessHost() {
    if (host() == this) set_host(nullptr);
    set_manual_clock(false);
}

void HeadlessHost::queue_answer(int answer) {
    answers_.push_back(answer);
}

void HeadlessHost::queue_dialog(DialogScript script) {
    dialog_scripts_.push_back(std::move(script));
}

void HeadlessHost::queue_action(std::function<void()> action) {
    actions_.push_back(std::move(action));
}

void HeadlessHost::clear_log() {
    boxes_.clear();
    dialogs_opened_.clear();
    beeps_ = 0;
    opened_urls_.clear();
}

void HeadlessHost::box_opened(MessageBoxState& box) {
    boxes_.push_back({box.owner, box.text, box.caption, box.style, 0});
}

void HeadlessHost::dialog_opened(Dialog& dialog) {
    dialogs_opened_.push_back(dialog.template_name);
    OpenDialog open;
    open.handle = dialog.handle;
    if (!dialog_scripts_.empty()) {
        const std::string& wanted = dialog_scripts_.front().template_name;
        if (wanted.empty() || same_ignoring_case(wanted, dialog.template_name)) {
            open.script = std::move(dialog_scripts_.front());
            dialog_scripts_.pop_front();
        }
    }
    open_dialogs_.push_back(std::move(open));
}

void HeadlessHost::dialog_closed(Dialog& dialog) {
    std::erase_if(open_dialogs_, [&](const OpenDialog& o) { return o.handle == dialog.handle; });
}

bool HeadlessHost::work_top_dialog() {
    Dialog* dialog = top_dialog();
    if (!dialog) return false;
    auto open = std::find_if(open_dialogs_.begin(), open_dialogs_.end(),
                             [&](const OpenDialog& o) { return o.handle == dialog->handle; });
    if (open == open_dialogs_.end()) {
        // Opened before this host was installed: nobody has a script for it.
        EndDialog(dialog->handle, IDCANCEL);
        return true;
    }
    if (open->next < open->script.steps.size()) {
        const DialogStep& step = open->script.steps[open->next++];
        switch (step.kind) {
            case DialogStep::Kind::SetText:
                dialog_set_text(*dialog, step.id, step.text);
                break;
            case DialogStep::Kind::Command:
                dialog_command(*dialog, step.id, step.notification);
                break;
            case DialogStep::Kind::ListSelect:
                dialog_list_select(*dialog, step.id, step.index, step.double_click);
                break;
            case DialogStep::Kind::ListSelectName: {
                int index = -1;
                if (const Control* list = dialog->control(step.id)) {
                    for (std::size_t k = 0; k < list->items.size(); ++k)
                        if (same_ignoring_case(list->items[k], step.text))
                            index = static_cast<int>(k);
                }
                dialog_list_select(*dialog, step.id, index, step.double_click);
                break;
            }
        }
        return true;
    }
    // The script ran out with the dialog still open: Cancel, then OK, then
    // end it outright, so that it can never hold the program.
    switch (open->fallback++) {
        case 0:
            dialog_command(*dialog, IDCANCEL);
            break;
        case 1:
            dialog_command(*dialog, IDOK);
            break;
        default:
            EndDialog(dialog->handle, IDCANCEL);
            break;
    }
    return true;
}

void HeadlessHost::wait_for_input(int timeout_ms) {
    if (MessageBoxState* box = top_box()) {
        int answer = default_answer(box->style);
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        // The record of this box is the last one still unanswered.
        for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
            if (it->answer == 0) {
                it->answer = answer;
                break;
            }
        }
        answer_box(*box, answer);
        return;
    }
    if (work_top_dialog()) return;
    // A loop that only peeks (font loading) asks without waiting: no time
    // passes and the scripted user does nothing until the program waits.
    if (timeout_ms == 0) return;
    // Work off the window's thread is waited for before the scripted user
    // goes on, so that every run sees its results at the same step.
    if (waits_for_background_jobs_ && background_jobs_pending() > 0) {
        wait_for_background_jobs(-1);
        return;
    }
    if (timeout_ms > 0 && timed_waits_ < kTimedWaitLimit) {
        ++timed_waits_;
        advance_clock(static_cast<DWORD>(timeout_ms));
        return;
    }
    timed_waits_ = 0;
    if (!actions_.empty()) {
        auto action = std::move(actions_.front());
        actions_.pop_front();
        idle_waits_ = 0;
        action();
        return;
    }
    // Nothing left to do: close the main window as a user would, and if the
    // program still waits, tell it to quit.
    if (idle_waits_++ == 0) {
        if (const HWND window = first_window()) {
            system_command(window, SC_CLOSE);
            return;
        }
    }
    PostQuitMessage(0);
}

bool HeadlessHost::script_done() const {
    return actions_.empty() && answers_.empty() && dialog_scripts_.empty() && open_dialogs_.empty();
}

}  // namespace platform
