// The window's first show: the menu bar, made late, holds every menu, item and
// key of the program's menu; the client area sits right below it at the size
// the page was drawn for; and giving the window the focus repaints nothing.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include "core/state.h"
#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "platform/qt/window_menu.h"
#include "platform/user.h"
#include "viewer_session.h"

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The bar as the user sees it: each popup's text and its items' texts, a
// separator as an empty text.
std::vector<std::vector<std::string>> shown_menus(QMenuBar* bar) {
    std::vector<std::vector<std::string>> menus;
    for (QAction* popup : bar->actions()) {
        std::vector<std::string> texts{popup->text().toStdString()};
        for (QAction* item : popup->menu()->actions())
            texts.push_back(item->isSeparator() ? "" : item->text().toStdString());
        menus.push_back(texts);
    }
    return menus;
}

std::vector<std::vector<std::string>> program_menus(const platform::Menu& menu) {
    std::vector<std::vector<std::string>> menus;
    for (const platform::Popup& popup : menu.popups) {
        std::vector<std::string> texts{popup.text};
        for (const platform::MenuItem& item : popup.items)
            texts.push_back(item.separator ? "" : item.text);
        menus.push_back(texts);
    }
    return menus;
}

class FirstShow : public QtViewerTest {};

TEST_F(FirstShow, ShowsThePageBelowAWholeMenuBarAndRepaintsNothingForTheFocus) {
    then([&] {
        ASSERT_EQ(document_open, 1);
        ASSERT_TRUE(window()->isVisible());
        const platform::Menu* menu = platform::find_menu_state(GetMenu(main_window));
        ASSERT_NE(menu, nullptr);
        QMenuBar* bar = window()->menuBar();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(shown_menus(bar), program_menus(*menu));
        std::size_t items = 0;
        for (const platform::Popup& popup : menu->popups)
            for (const platform::MenuItem& item : popup.items) {
                if (item.separator) continue;
                ++items;
                const QAction* action = window()->window_menu().action(item.id);
                ASSERT_NE(action, nullptr) << item.text;
                EXPECT_EQ(action->isChecked(), item.checked) << item.text;
            }
        EXPECT_GT(items, 30u);

        // The window was sized around the client area the page was first
        // drawn for, which it keeps, right below the menu bar.
        platform::ClientView* client = window()->client();
        int first_width = 0, first_height = 0;
        host_->initial_client_size(first_width, first_height);
        EXPECT_EQ(client->device_size(), QSize(first_width, first_height));
        EXPECT_EQ(client_width, first_width);
        EXPECT_EQ(client_height, first_height);
        EXPECT_EQ(client->mapTo(window(), QPoint(0, 0)), QPoint(0, bar->height()));

        PaintCounter counter;
        client->installEventFilter(&counter);
        client->clearFocus();
        client->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
        client->removeEventFilter(&counter);
        EXPECT_EQ(counter.paints, 0);
    });
    then([&] { window()->close(); });
    run(sample_dvi().string());
}

}  // namespace
