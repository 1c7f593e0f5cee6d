/*
 * Tests CheckOpenYearDate, the dialog form of the open-year check. For a date outside the open
 * year it shows a warning box with only an OK button and returns false. BoxWatcher polls for a
 * modal message box, records its text, icon and buttons, and clicks OK. That lets the modal call
 * return with no user present.
 */
#include "core/ui/openyeardialog.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Answers the first message box that appears and remembers what it showed.
struct BoxWatcher {
    bool shown = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    // The box's modal event loop keeps firing this timer while CheckOpenYearDate is blocked, so
    // polling can find the box and close it.
    QTimer timer;

    BoxWatcher()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = true;
            text = box->text();
            icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                buttons << box->standardButton(b);
            // Clicking OK ends the box's modal loop and hands control back to the test.
            box->button(QMessageBox::Ok)->click();
        });
        timer.start();
    }
};

TEST(OpenYearDialog, WarnsAboutAnotherYearWithOkButton)
{
    BoxWatcher watcher;
    // No parent widget. The date lies outside 2024 with empties allowed, so a warning is expected.
    EXPECT_FALSE(CheckOpenYearDate(nullptr, true, QDate(2023, 5, 1), 2024));
    EXPECT_TRUE(watcher.shown);
    EXPECT_EQ(watcher.text, QString::fromUtf8("Csak a megnyitott évnek megfelelő dátum adható meg! (2024)"));
    EXPECT_EQ(watcher.icon, QMessageBox::Warning);
    EXPECT_EQ(watcher.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

TEST(OpenYearDialog, SilentForTheOpenYearAndEmptyDates)
{
    BoxWatcher watcher;
    EXPECT_TRUE(CheckOpenYearDate(nullptr, false, QDate(2024, 5, 1), 2024));
    EXPECT_TRUE(CheckOpenYearDate(nullptr, true, QDate(), 2024));
    // An empty date with empties refused returns false without a box, matching the silent refusal
    // of checkOpenYearDate.
    EXPECT_FALSE(CheckOpenYearDate(nullptr, false, QDate(), 2024));
    // Runs pending events once, so the watcher's timer can fire before shown is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(watcher.shown);
}

} // namespace
