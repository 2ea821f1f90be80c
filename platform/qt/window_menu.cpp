// A window's menu bar, built from the platform's menu state.
#include "platform/qt/window_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt/qt_host.h"

namespace platform {

namespace {

std::vector<std::vector<std::pair<WORD, std::string>>> layout_of(const Menu& menu) {
    std::vector<std::vector<std::pair<WORD, std::string>>> layout;
    for (const Popup& popup : menu.popups) {
        std::vector<std::pair<WORD, std::string>> items;
        for (const MenuItem& item : popup.items) {
            if (item.separator) {
                items.emplace_back(0, "");
            } else {
                items.emplace_back(item.id, item.text);
            }
        }
        layout.push_back(items);
    }
    return layout;
}

// The items before a popup's first separator.
std::size_t leading_run(const Popup& popup) {
    std::size_t count = 0;
    while (count < popup.items.size() && !popup.items[count].separator) ++count;
    return count;
}

// A popup whose leading run starts with exactly one item checked holds a
// choice of one value among several (Size): that run is shown as an exclusive
// group, and the items after a separator as ordinary items.
bool is_choice(const Popup& popup) {
    const std::size_t run = leading_run(popup);
    int checked = 0;
    for (std::size_t i = 0; i < run; ++i) checked += popup.items[i].checked ? 1 : 0;
    return checked == 1 && run > 1;
}

}  // namespace

WindowMenu::WindowMenu(QtHost& host, HWND window, QMenuBar* bar)
    : host_(host), window_(window), bar_(bar) {}

void WindowMenu::show_state(const Menu* menu) {
    if (!menu) {
        bar_->clear();
        actions_.clear();
        in_group_.clear();
        layout_.clear();
        handle_ = 0;
        bar_->setVisible(false);
        return;
    }
    if (menu->handle != handle_ || layout_of(*menu) != layout_) build(*menu);
    show_checks(*menu);
}

QAction* WindowMenu::action(WORD id) const {
    auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void WindowMenu::build(const Menu& menu) {
    bar_->clear();
    actions_.clear();
    in_group_.clear();
    handle_ = menu.handle;
    layout_ = layout_of(menu);
    for (const Popup& popup : menu.popups) {
        QMenu* qmenu = bar_->addMenu(QString::fromStdString(popup.text));
        QActionGroup* group = nullptr;
        if (is_choice(popup)) {
            group = new QActionGroup(qmenu);
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        }
        const std::size_t run = leading_run(popup);
        for (std::size_t i = 0; i < popup.items.size(); ++i) {
            const MenuItem& item = popup.items[i];
            if (item.separator) {
                qmenu->addSeparator();
                continue;
            }
            if (i >= run) group = nullptr;
            // "Next\tPgDn": QMenu shows the part after the tab as the key.
            QAction* action = qmenu->addAction(QString::fromStdString(item.text));
            if (group) {
                action->setCheckable(true);
                group->addAction(action);
            }
            const WORD id = item.id;
            QObject::connect(action, &QAction::triggered, action, [this, id] { triggered(id); });
            actions_[id] = action;
            in_group_[id] = group != nullptr;
        }
    }
    bar_->setVisible(true);
}

void WindowMenu::show_checks(const Menu& menu) {
    // Unchecks first, so that an exclusive group never sees two checked items.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Popup& popup : menu.popups) {
            for (const MenuItem& item : popup.items) {
                QAction* qaction = item.separator ? nullptr : action(item.id);
                if (!qaction || item.checked != (pass == 1)) continue;
                // Outside a group an item is checkable only while checked, so
                // that unchecked items show no empty box.
                if (!in_group_[item.id]) qaction->setCheckable(item.checked);
                qaction->setChecked(item.checked);
            }
        }
    }
}

void WindowMenu::triggered(WORD id) {
    // Qt may have toggled the item: put the marks back as the platform has them.
    if (const Menu* menu = find_menu_state(handle_)) show_checks(*menu);
    const HWND window = window_;
    host_.post([window, id] {
        if (find_window(window)) menu_command(window, id);
    });
}

}  // namespace platform
