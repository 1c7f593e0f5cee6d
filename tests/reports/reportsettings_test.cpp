/*
 * Tests how per-user list report settings are kept: ReportSettingsStore reads and writes the
 * _reports and _reports_items tables, and TReport_Init_Form loads a slot's choices from the
 * environment's slot table, lets the test change them, and writes them back when it prints or
 * exports. The fixture builds an environment around a session user, a slot table held by the
 * fixture and the test database, and opens panels with setReport before loadSettings. Messages the
 * panel would show are collected in a list, so each test can require none or exactly one.
 */
#include "db_fixture.h"
#include "db/tdmdata.h"
#include "reports/reportsettingsstore.h"
#include "reports/ui/treport_init_form.h"
#include "report_samples.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Slot 14 is stored under the report name the database queries below look for, so the tests can
// find its row by user and name.
constexpr int kSlot = 14;   // "SzamlaLista"

class ReportSettingsTest : public test::DbTest {
protected:
    // env points at the fixture's own members, so whatever the panel puts into the slot table is
    // visible to the test through slotTable.
    void SetUp() override
    {
        test::DbTest::SetUp();
        session.userId = QStringLiteral("kovacs");
        env.session = &session;
        env.slotTable = &slotTable;
        env.db = db();
    }

    std::unique_ptr<TReport_Init_Form> openPanel(ReportDefinition &def, ReportDataSource &data)
    {
        return openPanelWith(env, def, data);
    }
    // The message handler and print target are set before setReport and loadSettings, so anything
    // reported while loading reaches messages, and printDirect writes print.pdf into the temporary
    // directory, which the first print test checks for.
    std::unique_ptr<TReport_Init_Form> openPanelWith(const ReportEnvironment &environment, ReportDefinition &def,
                                                     ReportDataSource &data)
    {
        auto panel = std::make_unique<TReport_Init_Form>(environment);
        panel->setMessageHandler([this](const QString &caption, const QString &text) { messages << caption + QStringLiteral(": ") + text; });
        panel->setPrintToFile(dir.filePath(QStringLiteral("print.pdf")));
        panel->setReport(&def, &data, kSlot);
        panel->loadSettings();
        return panel;
    }

    // Looks a widget up by object name; a missing one records a failure naming it and the null
    // pointer is still returned.
    template <typename W>
    W *child(TReport_Init_Form &panel, const char *name)
    {
        W *w = panel.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Reduces the column list to field number and checked flag in display order, the shape every
    // list comparison uses.
    static QList<QPair<int, bool>> listOf(const TReport_Init_Form &panel)
    {
        QList<QPair<int, bool>> out;
        for (const ColumnListEntry &c : panel.columnList())
            out << qMakePair(c.fieldno, c.checked);
        return out;
    }

    Session session;
    ReportSlots slotTable;
    ReportEnvironment env;
    QStringList messages;
    // Holds every output file; QTemporaryDir removes it with the fixture, so tests start without
    // files.
    QTemporaryDir dir;
};

} // namespace

TEST_F(ReportSettingsTest, StoreDefaultsAndRoundTrip)
{
    const ReportSettingsStore store(db());
    // An unknown name is not an error: the result holds a default row with kod -1, page 1 and
    // bottom margin 15, and an unknown item likewise comes back with -1 field number and check.
    auto none = store.GetReport(QStringLiteral("kovacs"), QStringLiteral("SzamlaLista"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none.value().kod, -1);
    EXPECT_EQ(none.value().page, 1);
    EXPECT_EQ(none.value().marginBottom, 15);
    auto noItem = store.GetReportItem(123, 0);
    ASSERT_TRUE(noItem);
    EXPECT_EQ(noItem.value().fieldno, -1);
    EXPECT_EQ(noItem.value().fieldcheck, -1);

    // Fields not set here keep their defaults, and those defaults are what is stored.
    ReportRow row;
    row.oriental = 1;
    row.page = 0;
    row.marginLeft = 7;
    auto kod = store.SetReport(QStringLiteral("kovacs"), QStringLiteral("SzamlaLista"), row);
    ASSERT_TRUE(kod) << kod.error().toStdString();
    // A second store of the same name updates the same row.
    row.page = 2;
    // Storing again under the same user and name returns the same key and leaves one row, so later
    // saves overwrite rather than add.
    auto again = store.SetReport(QStringLiteral("kovacs"), QStringLiteral("SzamlaLista"), row);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value(), kod.value());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _reports")), QStringLiteral("1"));
    // The second call on the same key and position replaces the first: its arguments 80, 5, 0 and
    // 4 come back as sizeMax, sizeMin, fieldcheck and fieldno, and the item count stays 1.
    ASSERT_TRUE(store.SetReportItem(kod.value(), 0, 90, 10, 1, 3));
    ASSERT_TRUE(store.SetReportItem(kod.value(), 0, 80, 5, 0, 4));   // update in place
    auto item = store.GetReportItem(kod.value(), 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item.value().fieldno, 4);
    EXPECT_EQ(item.value().fieldcheck, 0);
    EXPECT_EQ(item.value().sizeMin, 5);
    EXPECT_EQ(item.value().sizeMax, 80);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _reports_items")), QStringLiteral("1"));
    // Clearing drops every item of the key, so a save can rewrite the whole list.
    ASSERT_TRUE(store.ClearAllReportItem(kod.value()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _reports_items")), QStringLiteral("0"));

    // Names with quotes travel as values.
    auto odd = store.SetReport(QStringLiteral("o'brien"), QStringLiteral("x'); DROP TABLE _reports; --"), row);
    // The second row shows the quoted name was stored as data and the statement that follows it
    // never ran: the table still exists and holds both rows.
    ASSERT_TRUE(odd);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _reports")), QStringLiteral("2"));
}

TEST_F(ReportSettingsTest, FirstPrintThenReorderedListComesBack)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(6);
    {
        auto panel = openPanel(def, data);
        // A first open with nothing stored shows A4, portrait, margins of 10 with 15 at the
        // bottom, font size 10 and every column checked in table order.
        EXPECT_EQ(child<QComboBox>(*panel, "ComboBox_Meret")->currentText(), QStringLiteral("A4"));
        EXPECT_TRUE(child<QToolButton>(*panel, "SpeedButton_allo")->isChecked());
        EXPECT_EQ(child<QLineEdit>(*panel, "Edit_JM")->text(), QStringLiteral("10"));
        EXPECT_EQ(child<QLineEdit>(*panel, "Edit_BM")->text(), QStringLiteral("10"));
        EXPECT_EQ(child<QLineEdit>(*panel, "Edit_FM")->text(), QStringLiteral("10"));
        EXPECT_EQ(child<QLineEdit>(*panel, "Edit_AM")->text(), QStringLiteral("15"));
        EXPECT_EQ(child<QSpinBox>(*panel, "SpinEdit_fontsize")->value(), 10);
        EXPECT_EQ(listOf(*panel), (QList<QPair<int, bool>>{{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}}));
        // Printing stores the choices first: one _reports row and one item per column, six in all.
        panel->printDirect();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _reports")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _reports_items")), QStringLiteral("6"));
    // page is stored as 1 here and 0 after picking combo index 0, which comes back as A3, so the
    // stored page is the combo's index.
    EXPECT_EQ(scalar(QStringLiteral("SELECT userid || '/' || reportname || '/' || oriental || '/' || page || '/' || margin_left"
                                    " || '/' || margin_right || '/' || margin_top || '/' || margin_bottom || '/' || emptycol FROM _reports")),
              QStringLiteral("kovacs/SzamlaLista/0/1/10/10/10/15/0"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("print.pdf"))));

    {
        auto panel = openPanel(def, data);
        // After the move the order is fields 3, 0, 1, 2, 4, 5; position 2 then holds field 1 and
        // position 1 holds field 0, which is why the next two calls address those positions.
        panel->moveColumn(3, 0);                 // "Nettó" first
        panel->setColumnChecked(2, false);       // "Név" (now third) not printed
        panel->setColumnSizes(1, 0, 60);         // "Biz.szám" at most 60 units
        child<QComboBox>(*panel, "ComboBox_Meret")->setCurrentIndex(0);
        child<QToolButton>(*panel, "SpeedButton_fekvo")->setChecked(true);
        child<QLineEdit>(*panel, "Edit_JM")->setText(QStringLiteral("5"));    // right
        child<QLineEdit>(*panel, "Edit_BM")->setText(QStringLiteral("20"));   // left
        child<QCheckBox>(*panel, "CheckBox_EmptyCol")->setChecked(true);
        ASSERT_TRUE(panel->exportToFile(dir.filePath(QStringLiteral("lista.pdf"))));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    }
    // Right margin in margin_left, left margin in margin_right.
    EXPECT_EQ(scalar(QStringLiteral("SELECT oriental || '/' || page || '/' || margin_left || '/' || margin_right || '/' || emptycol FROM _reports")),
              QStringLiteral("1/0/5/20/1"));
    // fieldid is the display position and fieldno the field shown there: 0:3 puts field 3 first,
    // 1:0:1:60 is field 0 with its limit of 60, and 2:1:0 is field 1 unchecked.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(fieldid || ':' || fieldno || ':' || fieldcheck || ':' || size_max, ',' ORDER BY fieldid)"
                                    " FROM _reports_items")),
              QStringLiteral("0:3:1:0,1:0:1:60,2:1:0:0,3:2:1:0,4:4:1:0,5:5:1:0"));

    // Next login: the slots come from the database and the panel shows the same list.
    ReportSlots fresh;
    // The slots are replaced by what the database holds, so the list below can only come from
    // stored rows, not from the previous panel.
    ASSERT_TRUE(ReportSettingsStore(db()).loadSlots(QStringLiteral("kovacs"), fresh));
    slotTable = fresh;
    ReportDefinition again = test::sampleReport();
    auto panel = openPanel(again, data);
    EXPECT_EQ(listOf(*panel), (QList<QPair<int, bool>>{{3, true}, {0, true}, {1, false}, {2, true}, {4, true}, {5, true}}));
    EXPECT_EQ(panel->columnList().at(1).sizeMax, 60);
    EXPECT_EQ(child<QComboBox>(*panel, "ComboBox_Meret")->currentText(), QStringLiteral("A3"));
    EXPECT_TRUE(child<QToolButton>(*panel, "SpeedButton_fekvo")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*panel, "Edit_JM")->text(), QStringLiteral("5"));
    EXPECT_EQ(child<QLineEdit>(*panel, "Edit_BM")->text(), QStringLiteral("20"));
    EXPECT_TRUE(child<QCheckBox>(*panel, "CheckBox_EmptyCol")->isChecked());

    // Another user starts from the defaults.
    ReportSlots other;
    ASSERT_TRUE(ReportSettingsStore(db()).loadSlots(QStringLiteral("nagy"), other));
    // Settings are kept per user: another user's load leaves slot 14 absent, and the panel would
    // fall back to the defaults.
    EXPECT_FALSE(other.slot(kSlot).present);
}

TEST_F(ReportSettingsTest, FractionalMarginIsRefusedBeforeAnythingIsStored)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(3);
    auto panel = openPanel(def, data);
    auto *left = child<QLineEdit>(*panel, "Edit_BM");
    // A comma fraction is left in the box as typed after editing; the refusal comes only when
    // output is asked for.
    left->setText(QStringLiteral("12,5"));
    emit left->editingFinished();
    EXPECT_EQ(left->text(), QStringLiteral("12,5"));
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    // Checking comes before both saving and output: export fails with one message naming the left
    // margin, no PDF appears, no row is stored and the slot stays absent even in memory.
    EXPECT_FALSE(panel->exportToFile(pdf));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("Bal margó:"))) << messages.first().toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("nem egész szám")));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _reports")), QStringLiteral("0"));
    EXPECT_FALSE(slotTable.slot(kSlot).present);

    // Letters are not accepted by the box; a blank box becomes 0.
    left->setText(QString());
    emit left->editingFinished();
    EXPECT_EQ(left->text(), QStringLiteral("0"));
}

TEST_F(ReportSettingsTest, SlotWithoutNameStaysInMemory)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(3);
    // Built by hand without setPrintToFile, since only a CSV export is made here.
    TReport_Init_Form panel(env);
    panel.setMessageHandler([this](const QString &c, const QString &t) { messages << c + t; });
    panel.setReport(&def, &data, 77);
    panel.loadSettings();
    panel.setColumnChecked(0, false);
    ASSERT_TRUE(panel.exportToFile(dir.filePath(QStringLiteral("a.csv"))));
    // Unlike slot 14, slot 77 gets no _reports row, yet the export succeeds and the unchecked
    // first column is kept in the slot table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _reports")), QStringLiteral("0"));
    EXPECT_TRUE(slotTable.slot(77).present);
    EXPECT_FALSE(slotTable.slot(77).columns.first().checked);
}

// The program wires its windows before the data module connects: the panel must store into
// the connection the module has at the time of the output, and say so when there is none.
TEST_F(ReportSettingsTest, PanelWiredBeforeConnectingSavesAndAFailedSaveSaysSo)
{
    // The module is created without connecting, so the panel is wired while no connection exists.
    TDMData module(session);
    ReportEnvironment wired;
    wired.session = &session;
    wired.slotTable = &slotTable;
    wired.data = &module;
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(5);
    auto panel = openPanelWith(wired, def, data);
    child<QToolButton>(*panel, "SpeedButton_fekvo")->click();
    const QString csv = dir.filePath(QStringLiteral("l.csv"));

    // With nothing to save into, the export fails and writes no file, and the single message names
    // the missing connection.
    EXPECT_FALSE(panel->exportToFile(csv)) << "nothing is produced while the choices cannot be saved";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("nincs kapcsolat az adatbázissal"))) << messages.first().toStdString();
    EXPECT_FALSE(ReportSettingsStore(module.ZConnection()).loadSlots(session.userId, slotTable)) << "a dead store reports its load too";

    // Connecting the module later is enough: the same panel, with no new environment, now saves
    // and exports.
    ASSERT_TRUE(module.StartData(settings())) << module.lastError().toStdString();
    messages.clear();
    EXPECT_TRUE(panel->exportToFile(csv)) << messages.join(QLatin1Char('|')).toStdString();
    // The landscape choice made before connecting is the one stored, so the panel kept it through
    // the failed attempt.
    EXPECT_EQ(scalar(QStringLiteral("select oriental from _reports where userid = 'kovacs' and reportname = 'SzamlaLista'")),
              QStringLiteral("1"));

    // After a new login the panel comes back with the saved choice.
    ReportSlots reloaded;
    // Loading through the module's connection, as a new login would, gives the stored orientation
    // back.
    ASSERT_TRUE(ReportSettingsStore(module.ZConnection()).loadSlots(session.userId, reloaded));
    EXPECT_EQ(reloaded.slot(kSlot).oriental, 1);
}
