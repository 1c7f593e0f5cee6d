// The date box: typed texts are read by the one parser; an impossible date stays as typed and
// is refused, a reversed range is refused, and a disabled box is not asked.
#include "core/ui/datebox.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

void typeInto(DateBox *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

TEST(DateBox, TypedTextsAreReadByTheOneParser)
{
    QWidget w;
    auto *box = new DateBox(QStringLiteral("Számla kelte"), &w);
    w.show();
    struct Case {
        const char *typed;
        QDate date;   // null: refused
    };
    const Case cases[] = {
        {"2026.02.15", QDate(2026, 2, 15)},
        {"2026.2.5.", QDate(2026, 2, 5)},
        {"20261231", QDate(2026, 12, 31)},
        {"2024.02.29", QDate(2024, 2, 29)},
        {"2026.02.30", QDate()},   // no such day: never the 3rd of February
        {"2026.13.01", QDate()},
        {"2026.02", QDate()},
        {"", QDate()},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        typeInto(box, typed);
        EXPECT_EQ(box->text(), typed) << c.typed;   // the text stays as typed
        const auto read = box->read();
        if (c.date.isValid()) {
            ASSERT_TRUE(read.ok()) << c.typed;
            EXPECT_EQ(read.value(), c.date) << c.typed;
        } else {
            ASSERT_FALSE(read.ok()) << c.typed;
            EXPECT_EQ(read.error(), QStringLiteral("Hibás dátum: Számla kelte (\"%1\")").arg(typed)) << c.typed;
            EXPECT_FALSE(box->date().isValid());
        }
    }
    // Letters cannot be typed at all.
    typeInto(box, QStringLiteral("2026.ab.01"));
    EXPECT_EQ(box->text(), QStringLiteral("2026..01"));

    // An optional box may stay empty.
    box->setOptional(true);
    typeInto(box, QString());
    ASSERT_TRUE(box->read().ok());
    EXPECT_TRUE(box->read().value().isNull());
}

TEST(DateBox, SignalsFollowTheClerk)
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *box = new DateBox(QStringLiteral("Dátum"), &w);
    auto *other = new QLineEdit(&w);
    layout->addWidget(box);
    layout->addWidget(other);
    w.show();
    QApplication::setActiveWindow(&w);
    QSignalSpy edited(box, &DateBox::edited);
    QSignalSpy committed(box, &DateBox::committed);
    box->setDate(QDate(2026, 1, 31));   // set by the window: no signal
    EXPECT_EQ(box->text(), QStringLiteral("2026.01.31"));
    EXPECT_EQ(edited.count(), 0);

    // A year typed over the old one is taken.
    box->setFocus();
    box->setSelection(0, 4);
    QTest::keyClicks(box, QStringLiteral("2025"));
    EXPECT_EQ(box->date(), QDate(2025, 1, 31));
    EXPECT_EQ(edited.count(), 4);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(committed.count(), 1);
    // An impossible date is committed too: the window reads the box and refuses it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("2025.02.30"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(committed.count(), 2);
    EXPECT_FALSE(box->read().ok());

    // The calendar picks a day.
    box->openCalendar();
    auto *calendar = box->findChild<QCalendarWidget *>();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());   // the box does not read
    emit calendar->clicked(QDate(2025, 3, 7));
    EXPECT_EQ(box->text(), QStringLiteral("2025.03.07"));
    EXPECT_EQ(committed.count(), 3);
    EXPECT_EQ(box->date(), QDate(2025, 3, 7));
}

TEST(DateBox, RangesAreCheckedBeforeARun)
{
    QWidget w;
    auto *from = new DateBox(QStringLiteral("Dátumtól"), &w);
    auto *to = new DateBox(QStringLiteral("Dátumig"), &w);
    auto *unused = new DateBox(QStringLiteral("Fizetési határidő"), &w);
    from->setRangeEnd(to);
    w.show();
    from->setDate(QDate(2026, 1, 1));
    to->setDate(QDate(2026, 12, 31));
    unused->setText(QStringLiteral("2026.02.30"));
    unused->setEnabled(false);   // a disabled box is not asked
    EXPECT_TRUE(CheckDateBoxes(&w).ok());

    to->setDate(QDate(2025, 12, 31));
    Status s = CheckDateBoxes(&w);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), QStringLiteral("Hibás időszak: a kezdő dátum (2026.01.01) későbbi a záró dátumnál (2025.12.31)."));

    to->setText(QStringLiteral("2026.02.30"));
    s = CheckDateBoxes(&w);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), QStringLiteral("Hibás dátum: Dátumig (\"2026.02.30\")"));

    to->setDate(QDate(2026, 2, 28));
    unused->setEnabled(true);
    s = CheckDateBoxes(&w);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), QStringLiteral("Hibás dátum: Fizetési határidő (\"2026.02.30\")"));
    EXPECT_TRUE(CheckDateRange(from, to).ok());
}

} // namespace
