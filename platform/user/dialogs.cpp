// Modal dialogs built from registered templates, and the calls a dialog
// procedure and a host use on their controls.
#include <algorithm>
#include <cstring>

#include "platform/user.h"
#include "platform/user/internal.h"

using namespace platform;
using namespace platform::user;

namespace {

// Runs modal dialogs. DialogBox copies a template's controls into a Dialog held in the shared
// state, gives each control a handle, lets the procedure prepare it through WM_INITDIALOG, then
// loops until EndDialog marks it ended. Input from the host comes in through the dialog_
// functions, which update a control or post WM_COMMAND, so the procedure answers from the message
// queue. Calls find a control by dialog and id; its handle maps back to that pair.
Control make_control(const ControlResource& resource) {
    Control control;
    control.id = resource.id;
    control.kind = resource.kind;
    control.text = resource.text;
    control.style = resource.style;
    control.x = resource.x;
    control.y = resource.y;
    control.width = resource.width;
    control.height = resource.height;
    return control;
}

HWND control_handle(HWND dialog, std::int16_t id) {
    for (const auto& [handle, ref] : state().controls)
        if (ref.dialog == dialog && ref.id == id) return handle;
    return 0;
}

// The control that takes the focus when the dialog opens: the first edit, or
// else the first control marked as a tab stop.
std::int16_t first_focus(const Dialog& dialog) {
    for (const Control& c : dialog.controls)
        if (c.kind == ControlKind::Edit) return c.id;
    for (const Control& c : dialog.controls)
        if (c.style & WS_TABSTOP) return c.id;
    return 0;
}

void changed(Dialog& dialog) {
    host()->dialog_changed(dialog);
}

// Control handles go together with the dialog, so a stale one no longer resolves. Erasing the
// entry destroys the Dialog, so no pointer to it may be used afterwards.
void forget_dialog(HWND handle) {
    State& s = state();
    std::erase_if(s.controls, [&](const auto& entry) { return entry.second.dialog == handle; });
    std::erase(s.dialog_stack, handle);
    s.dialogs.erase(handle);
}

}  // namespace

DLGPROC MakeProcInstance(DLGPROC procedure, HINSTANCE /*instance*/) {
    return procedure;
}

void FreeProcInstance(DLGPROC /*procedure*/) {}

std::int16_t DialogBox(HINSTANCE /*instance*/, const char* template_name, HWND owner,
                       DLGPROC procedure) {
    const DialogResource* layout = template_name ? find_dialog(template_name) : nullptr;
    if (!layout || !procedure) return -1;

    auto dialog = std::make_unique<Dialog>();
    dialog->handle = new_handle();
    dialog->owner = owner;
    dialog->template_name = template_name;
    dialog->layout = *layout;
    dialog->procedure = procedure;
    const HWND handle = dialog->handle;
    State& s = state();
    s.dialogs[handle] = std::move(dialog);
    for (const ControlResource& resource : layout->controls) {
        s.dialogs[handle]->controls.push_back(make_control(resource));
        s.controls[new_handle()] = ControlRef{handle, resource.id};
    }
    s.dialog_stack.push_back(handle);
    s.modal_order.push_back(handle);

    Dialog* d = find_dialog_state(handle);
    const std::int16_t focus = first_focus(*d);
    // The procedure runs before the host is told of the dialog, so the host first sees it with its
    // texts and lists filled in. A nonzero return accepts the default focus, but only if SetFocus
    // has not already chosen a control.
    if (procedure(handle, WM_INITDIALOG, control_handle(handle, focus), 0)) {
        if ((d = find_dialog_state(handle)) && d->focus == 0) d->focus = focus;
    }
    // Looked up again after the callback, since the procedure may have caused the entry to go,
    // which would leave the earlier pointer dangling.
    if ((d = find_dialog_state(handle))) host()->dialog_opened(*d);
    modal_loop([&] {
        const Dialog* open = find_dialog_state(handle);
        return !open || open->ended;
    });

    // Stays -1 if the dialog is gone without a result to read. Otherwise the result is taken and
    // the host told before forget_dialog destroys the object both depend on.
    std::int16_t result = -1;
    if ((d = find_dialog_state(handle))) {
        result = d->result;
        host()->dialog_closed(*d);
    }
    std::erase(s.modal_order, handle);
    forget_dialog(handle);
    return result;
}

void EndDialog(HWND dialog, std::int16_t result) {
    Dialog* d = find_dialog_state(dialog);
    if (!d || d->ended) return;
    // Only a mark: DialogBox removes the dialog once its modal loop sees it, so the procedure can
    // still read controls after this call. The first result stands, because later calls return
    // above.
    d->ended = true;
    d->result = result;
}

HWND GetDlgItem(HWND dialog, std::int16_t id) {
    return control_handle(dialog, id);
}

void SetDlgItemText(HWND dialog, std::int16_t id, const char* text) {
    Dialog* d = find_dialog_state(dialog);
    Control* c = d ? d->control(id) : nullptr;
    if (!c) return;
    c->text = text ? text : "";
    // The old selection could reach past the end of the new text, so it collapses to the start.
    c->select_start = c->select_end = 0;
    changed(*d);
}

std::int16_t GetDlgItemText(HWND dialog, std::int16_t id, char* buffer, std::int16_t size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    Dialog* d = find_dialog_state(dialog);
    const Control* c = d ? d->control(id) : nullptr;
    if (!c) return 0;
    // One byte is kept for the zero: with size 5, "notes.txt" is cut to "note" and 4 is returned.
    const std::size_t n = std::min<std::size_t>(c->text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, c->text.data(), n);
    buffer[n] = '\0';
    return static_cast<std::int16_t>(n);
}

LONG SendDlgItemMessage(HWND dialog, std::int16_t id, UINT message, WPARAM /*wParam*/,
                        LPARAM lParam) {
    Dialog* d = find_dialog_state(dialog);
    Control* c = d ? d->control(id) : nullptr;
    if (!c) return 0;
    if (message == EM_SETSEL && c->kind == ControlKind::Edit) {
        // 32767 stands for the end of the text, whatever its length.
        const int length = static_cast<int>(c->text.size());
        const int start = LOWORD(static_cast<DWORD>(lParam));
        const int end = HIWORD(static_cast<DWORD>(lParam));
        // Both ends are clamped to the text: 0 and 32767 on "page" select 0 to 4. The words are
        // unsigned, so neither end can be negative.
        c->select_start = std::min(start, length);
        c->select_end = std::min(end, length);
        changed(*d);
        return 1;
    }
    return 0;
}

HWND SetFocus(HWND window) {
    State& s = state();
    const HWND previous = s.focus;
    auto it = s.controls.find(window);
    // A control's handle also moves the focus inside its dialog; any other window is just recorded
    // below.
    if (it != s.controls.end()) {
        if (Dialog* d = find_dialog_state(it->second.dialog)) {
            d->focus = it->second.id;
            changed(*d);
        }
    }
    s.focus = window;
    return previous;
}

namespace platform {

namespace {

void post_command(Dialog& dialog, std::int16_t id, WORD notification) {
    const HWND control = control_handle(dialog.handle, id);
    // Posted rather than sent, so the procedure does not run inside the host's call. The control
    // handle is 0 when the dialog has no control with this id.
    PostMessage(dialog.handle, WM_COMMAND, static_cast<WPARAM>(id),
                MAKELONG(static_cast<WORD>(control), notification));
}

}  // namespace

void dialog_set_text(Dialog& dialog, std::int16_t id, const std::string& text) {
    Control* c = dialog.control(id);
    if (!c) return;
    c->text = text;
    // Puts the caret after the last character, unlike SetDlgItemText, which puts it at the start.
    c->select_start = c->select_end = static_cast<int>(text.size());
}

void dialog_command(Dialog& dialog, std::int16_t id, WORD notification) {
    post_command(dialog, id, notification);
}

void dialog_list_select(Dialog& dialog, std::int16_t id, int index, bool double_click) {
    Control* c = dialog.control(id);
    if (!c || c->kind != ControlKind::ListBox) return;
    // An index outside the list clears the selection, and LBN_SELCHANGE is still posted. The
    // selection is stored first, so a procedure answering the message reads the new one.
    c->selection = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
    post_command(dialog, id, LBN_SELCHANGE);
    if (double_click) post_command(dialog, id, LBN_DBLCLK);
}

void dialog_key(Dialog& dialog, WORD virtual_key) {
    if (virtual_key == VK_ESCAPE) {
        post_command(dialog, IDCANCEL, 0);
    } else if (virtual_key == VK_RETURN) {
        std::int16_t id = IDOK;
        // With no default button Enter means IDOK; with several, the last one in template order
        // wins.
        for (const Control& c : dialog.controls)
            if (c.kind == ControlKind::DefPushButton) id = c.id;
        post_command(dialog, id, 0);
    }
}

}  // namespace platform
