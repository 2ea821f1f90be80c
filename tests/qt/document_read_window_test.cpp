// A large document is read off the window's thread: the real window keeps
// answering while it reads (its timers run, File Close ends the read at
// once, without a box), and a file of 2 GB is refused before any of it is
// read, with its size in the box.
#include <unistd.h>

#include <QElapsedTimer>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "core/commands.h"
#include "core/state.h"
#include "platform/user.h"
#include "viewer_session.h"

namespace {

constexpr off_t megabyte = off_t{1} << 20;

class DocumentReadWindow : public QtViewerTest {
protected:
    // A sparse file of zeros: no disk is used, but every byte must be read.
    std::string sparse_file(const char* name, off_t size) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream{path};
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path.string();
    }
};

TEST_F(DocumentReadWindow, FileCloseEndsTheReadingOfALargeFileAtOnce) {
    // Read in a fraction of a second to some seconds, depending on the machine.
    const std::string large = sparse_file("large.dvi", 256 * megabyte);
    bool closed_while_reading = false;
    QTimer ping;
    ping.setInterval(5);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        // Busy mode while the file is read: the window answers File Close.
        if (loading_fonts == 1 && !closed_while_reading) {
            closed_while_reading = true;
            platform::menu_command(main_window, command_close);
        }
    });
    ping.start();
    then([&] {
        EXPECT_TRUE(closed_while_reading);
        EXPECT_EQ(host_->box_widget(), nullptr);  // no "PRE doesn't occur first"
        EXPECT_EQ(document_open, 0);
        if (QMessageBox* box = host_->box_widget())
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    then([&] { choose("File", "Exit"); });
    run(large);
}

TEST_F(DocumentReadWindow, ATwoGigabyteFileIsRefusedWhileTheWindowAnswers) {
    const std::string huge = sparse_file("huge.dvi", 2048 * megabyte);
    QElapsedTimer since_last;
    qint64 longest_gap = 0;
    QTimer ping;
    ping.setInterval(5);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        if (since_last.isValid()) longest_gap = std::max(longest_gap, since_last.elapsed());
        since_last.restart();
    });
    ping.start();
    then([&] {
        QMessageBox* box = host_->box_widget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(),
                  "The file [" + huge + "] is 2048 MB; a DVI file of more than 512 MB is not opened.");
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    then([&] {
        EXPECT_EQ(document_open, 0);
        // Far less than reading 2 GB takes (many seconds).
        EXPECT_LT(longest_gap, 1000);
        choose("File", "Exit");
    });
    run(huge);
}

}  // namespace
