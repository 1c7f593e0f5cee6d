// The account card, balance table and receivables windows as a clerk uses them: filters,
// "Nyomtatás" to the print panel, "Üres lista", and the card's printed rows.
#include "payments_fixture.h"
#include "payments/ui/accountcardview.h"
#include "payments/ui/tkintlevoseg_elemzoform.h"
#include "payments/ui/tszerzodes_egyenleg_tablazatform.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include "core/ui/datebox.h"
#include <QListWidget>
#include <QSpinBox>
#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace tovrin::test {
namespace {

// The fixture replaces the window hooks. `tell` records each message as "caption|text`, and
// `printList` records the report slot and keeps the job without printing it. Tests read the
// printed rows from `lastJob.source` and can count messages and print runs.
class ListWindows : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        k = contract();
        hooks.tell = [this](QWidget *, const QString &c, const QString &t) { told << c + "|" + t; };
        hooks.printList = [this](QWidget *, ListPrintJob &job) { printed << job.slot; lastJob = job; };
    }
    QString cell(int row, const QString &field) const
    {
        const int f = lastJob.source->fieldIndex(field);
        return lastJob.source->value(row, f).toString();
    }
    // The text of the printed report as a PDF (empty without pdftotext).
    QString pdfText() const
    {
        // When pdftotext is not on the path the result is empty, and the callers then skip their
        // text checks.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            return {};
        auto doc = renderReport(*lastJob.report, *lastJob.source);
        EXPECT_TRUE(doc.ok());
        // The temporary directory is removed when the function returns, which is after pdftotext
        // has finished with the file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lista.pdf"));
        EXPECT_TRUE(writePdf(path, doc.value()).ok());
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        // The output is read only after the process ends or the 30000 ms wait runs out.
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    int k = 0;
    WindowHooks hooks;
    QStringList told;
    QList<int> printed;
    ListPrintJob lastJob;
};

TEST_F(ListWindows, CardPrintsOpeningRowsRemarksAndClosing)
{
    // The invoice is dated January 31 and the card starts on February 1, so the invoice falls into
    // the opening balance of -10 000. The February payment is the one row inside the period, and
    // the closing balance is 10000 - 10000 = 0.
    doc({.szam = "00000001", .szerzodes = k, .brutto = 10000, .datum = QDate(2012, 1, 31), .telj = QDate(2012, 1, 31)});
    pay("00000001", k, 10000, QDate(2012, 2, 5));
    PaymentReport shown;
    ASSERT_TRUE(ShowAccountCard(*data, hooks, nullptr, partnerOf(k), k, QDate(2012, 2, 1), QDate(2012, 12, 31), &shown));
    EXPECT_EQ(printed, QList<int>{22});
    ASSERT_EQ(lastJob.source->rowCount(), 3);
    EXPECT_EQ(cell(0, "szamla_bizonylatszam"), "Nyitó: -10 000");
    EXPECT_EQ(cell(1, "szamla_csokkenes"), "10000");
    EXPECT_EQ(cell(2, "szamla_bizonylatszam"), "Záró: 0");
    auto doc = renderReport(*lastJob.report, *lastJob.source);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
}

TEST_F(ListWindows, BalanceWindowPrintsTheTickedClassesAndDrawsTheMonths)
{
    // The balance is 1500 - 4000 = -2500.
    doc({.szam = "00000001", .szerzodes = k, .brutto = 4000, .datum = QDate(2012, 2, 5), .telj = QDate(2012, 2, 29)});
    pay("00000001", k, 1500, QDate(2012, 3, 1));
    TSzerzodes_egyenleg_tablazatForm form(*data, hooks);
    form.show();
    QApplication::processEvents();
    // The default start date is the open year start from the session.
    EXPECT_EQ(form.DateEdit1->date(), QDate(2012, 1, 1));
    ASSERT_EQ(form.CheckListBox_Besorolas->count(), 2);
    // With subtotals ticked, the report gets one group.
    form.CheckBox_Reszosszesites->setChecked(true);
    form.Nyomtatas->trigger();
    ASSERT_EQ(printed, QList<int>{18});
    EXPECT_EQ(lastJob.source->rowCount(), 1);
    EXPECT_EQ(cell(0, "egyenleg"), "-2500");
    EXPECT_EQ(lastJob.report->groups.size(), 1);
    EXPECT_EQ(form.Chart->chart()->series().size(), 1);
    EXPECT_FALSE(form.running());
    // The chart prints below the totals: its title and month labels are in the PDF.
    const QString text = pdfText();
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains("havonta")) << text.toStdString();
        EXPECT_TRUE(text.contains("2012.02"));
    }

    // Nothing ticked: nothing listed.
    for (int i = 0; i < form.CheckListBox_Besorolas->count(); ++i)
        form.CheckListBox_Besorolas->item(i)->setCheckState(Qt::Unchecked);
    form.Nyomtatas->trigger();
    EXPECT_EQ(told.last(), "Üres lista|A feltételnek nem felel meg egyetlen tétel sem.");
    EXPECT_EQ(printed.size(), 1);
}

// The period is what the clerk types: a year typed over the old one is taken, an impossible
// date or a period that ends before it starts is refused before anything runs.
TEST_F(ListWindows, BalanceWindowTakesTheTypedPeriodOrRefusesIt)
{
    doc({.szam = "00000001", .szerzodes = k, .brutto = 4000, .datum = QDate(2012, 2, 5), .telj = QDate(2012, 2, 29)});
    TSzerzodes_egyenleg_tablazatForm form(*data, hooks);
    form.show();
    QApplication::processEvents();
    // The dates are in the form "yyyy.MM.dd". For example, `from` 5 and `length` 5 select "MM.dd",
    // and typing "02.30" over them gives "2012.02.30".
    const auto typeOver = [](DateBox *box, int from, int length, const QString &text) {
        box->setFocus();
        box->setSelection(from, length);
        QTest::keyClicks(box, text);
    };
    struct Case {
        const char *what;
        int box;   // 1 or 2
        int from, length;
        QString typed;
        QString refusal;   // empty: the run goes
    };
    // The cases run in order on the same form, each one starting from the dates the previous one
    // left behind.
    const Case cases[] = {
        {"an impossible day", 2, 5, 5, QStringLiteral("02.30"), QStringLiteral("Tétel felviteli hiba|Hibás dátum: Záró dátum (\"2012.02.30\")")},
        {"the end before the start", 2, 0, 10, QStringLiteral("2011.12.31"),
         QStringLiteral("Tétel felviteli hiba|Hibás időszak: a kezdő dátum (2012.01.01) későbbi a záró dátumnál (2011.12.31).")},
        {"a year typed into the start", 1, 0, 4, QStringLiteral("2011"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        typeOver(c.box == 1 ? form.DateEdit1 : form.DateEdit2, c.from, c.length, c.typed);
        // The count is taken before the trigger, so each case sees only its own print run.
        const qsizetype printedBefore = printed.size();
        told.clear();
        form.Nyomtatas->trigger();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
            EXPECT_EQ(printed.size(), printedBefore + 1);
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told.last(), c.refusal);
            EXPECT_EQ(printed.size(), printedBefore);
        }
        // Only the end-before-start case matches here. It puts the end date back to 2012.12.31 so
        // that the next case, which changes the start year to 2011, gives a valid period and the
        // run goes ahead.
        if (c.box == 2 && c.refusal.contains(QStringLiteral("időszak")))
            typeOver(form.DateEdit2, 0, 10, QStringLiteral("2012.12.31"));
    }
    // The final period shows that the typed year replaced only the year of the start date, while
    // the end date kept the value restored above.
    EXPECT_EQ(form.query().tol, QDate(2011, 1, 1));
    EXPECT_EQ(form.query().ig, QDate(2012, 12, 31));
}

TEST_F(ListWindows, ReceivablesWindowAgesAtTheChosenMonth)
{
    // The invoice is ageing from its performance date of January 15. At the chosen month of 2012
    // the whole 5000 falls in the "3honap" column.
    doc({.szam = "00000001", .szerzodes = k, .brutto = 5000, .datum = QDate(2012, 1, 20), .telj = QDate(2012, 1, 15)});
    Tkintlevoseg_elemzoForm form(*data, hooks);
    form.show();
    QApplication::processEvents();
    form.SpinEdit_Ev->setValue(2012);
    form.ComboBox_Ho->setCurrentIndex(2);
    form.Nyomtatas->trigger();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(cell(0, "3honap"), "-5000");
    EXPECT_EQ(cell(0, "osszesen"), "-5000");
    EXPECT_EQ(form.Chart->chart()->series().size(), 1);
    const QString text = pdfText();
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains("kor szerint")) << text.toStdString();
        EXPECT_TRUE(text.contains("Tartozás"));
    }

    // Any month of 2011 comes before the invoice, so nothing is owed and the empty-list message is
    // shown.
    form.SpinEdit_Ev->setValue(2011);   // before the invoice: nothing owed
    form.Nyomtatas->trigger();
    EXPECT_EQ(told.last(), "Üres lista|A feltételnek nem felel meg egyetlen tétel sem.");
}

} // namespace
} // namespace tovrin::test
