// A window's menu bar, built from the platform's Menu state. Items send
// menu_command; their check marks follow the state only (CheckMenuItem), never
// Qt's own toggling. The text after a tab is shown as the key, but it is no
// Qt shortcut: keys reach the program, whose accelerators make the commands.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

class QAction;
class QActionGroup;
class QMenuBar;

namespace platform {

class QtHost;

class WindowMenu {
public:
    WindowMenu(QtHost& host, HWND window, QMenuBar* bar);

    // Builds the bar anew when the menu's items changed, else moves check marks.
    void show_state(const Menu* menu);
    QAction* action(WORD id) const;  // null when there is no such item

private:
    void build(const Menu& menu);
    void show_checks(const Menu& menu);
    void triggered(WORD id);

    QtHost& host_;
    HWND window_;
    QMenuBar* bar_;
    HMENU handle_ = 0;
    // Item ids and texts per popup, as built (a separator is id 0, no text).
    std::vector<std::vector<std::pair<WORD, std::string>>> layout_;
    std::map<WORD, QAction*> actions_;
    std::map<WORD, bool> in_group_;
};

}  // namespace platform
