// A dialog of the platform, built from its template: each control at its
// template position (dialog units scaled by the dialog font: a quarter of the
// average character width across, an eighth of the line height down), tab
// order as in the template. Enter on a push button presses it; elsewhere Enter
// and Escape go to the platform as dialog keys. Button clicks are commands,
// typing is the edit's text, list clicks and arrow keys are selections.
#pragma once

#include <QDialog>
#include <map>
#include <vector>

#include "platform/host.h"

class QListWidget;

namespace platform {

class QtHost;

class DialogWindow : public QDialog {
public:
    DialogWindow(QtHost& host, const Dialog& dialog, QWidget* owner_client);

    HWND handle() const { return handle_; }
    QWidget* control(std::int16_t id) const;  // null when there is none
    // Shows the controls' texts, entries, selections and the focus.
    void show_state(const Dialog& dialog);
    // Pixels of a span in dialog units (x across, y down).
    QPoint to_pixels(int x, int y) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const Dialog& dialog);
    void show_control(QWidget* widget, const Control& control);
    void post_key(WORD key);
    void post_command(std::int16_t id);
    void post_select(std::int16_t id, int index, bool double_click);
    bool list_key(QListWidget* list, std::int16_t id, QKeyEvent* event);

    QtHost& host_;
    HWND handle_;
    int unit_x_ = 4, unit_y_ = 8;  // pixels per 4 (across) and 8 (down) dialog units
    std::map<std::int16_t, QWidget*> controls_;
    std::vector<QWidget*> widgets_;  // template order
    std::map<QObject*, std::int16_t> list_of_viewport_;
    std::map<std::int16_t, std::pair<int, int>> shown_selection_;
    std::map<std::int16_t, int> typing_in_flight_;  // typed texts not yet given to the platform
    std::int16_t shown_focus_ = 0;
};

}  // namespace platform
