/*
 * Exercises the persistence of grid column layouts. The file keeps one entry per column under the
 * window's section. Each entry is keyed by the grid name followed by the column's field name, and
 * its value is "visual index,width,visible flag". The tests cover saving and loading a QTableView
 * header through free functions, the column editor form, and the controller that adds header
 * actions and loads the layout when the window is shown. The fixture builds a named window holding
 * a four-column grid, and a temporary folder for the file.
 */
#include "reports/reportdatasource.h"
#include "reports/ui/gridlayout.h"
#include "reports/ui/tgridcolumneditform.h"
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

class GridLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("partner_torzsForm"));
        grid = new QTableView(&window);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        model.setColumnCount(4);
        const QStringList fields{QStringLiteral("kod"), QStringLiteral("nev"), QStringLiteral("varos"), QStringLiteral("adoszam")};
        const QStringList titles{QStringLiteral("Kód"), QStringLiteral("Név"), QStringLiteral("Város"), QStringLiteral("Adószám")};
        for (int c = 0; c < 4; ++c) {
            model.setHeaderData(c, Qt::Horizontal, titles.at(c));
            // The entry key is built from the field name stored under FieldNameRole, as in
            // "DBGrid1nev" below, not from the visible title.
            model.setHeaderData(c, Qt::Horizontal, fields.at(c), ItemModelDataSource::FieldNameRole);
        }
        // One row with a long name gives optimalWidths a value wider than its title to measure.
        model.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("Árvíztűrő Tükörfúrógép Kft. és Társai")),
                         new QStandardItem(QStringLiteral("Pécs")), new QStandardItem(QStringLiteral("12345678-2-02"))});
        grid->setModel(&model);
    }

    // Returns the logical column at each visual position, so {3, 0, 1, 2} means column 3 is shown
    // first.
    QList<int> visualOrder() const
    {
        QList<int> out;
        for (int v = 0; v < 4; ++v)
            out << grid->horizontalHeader()->logicalIndex(v);
        return out;
    }

    QTemporaryDir dir;
    QString path() const { return gridLayoutFilePath(dir.path(), QStringLiteral("-")); }
    QWidget window;
    QTableView *grid = nullptr;
    QStandardItemModel model;
};

} // namespace

TEST_F(GridLayoutTest, PathAndEntries)
{
    EXPECT_EQ(gridLayoutFilePath(QStringLiteral("/prog/"), QStringLiteral("-")), QStringLiteral("/prog/settings/-/Kesk_Grid.ini"));
    // The visible flag is written as 1 or 0.
    EXPECT_EQ(formatGridColumnEntry(2, 120, true), QStringLiteral("2,120,1"));
    const GridColumnEntry e = parseGridColumnEntry(QStringLiteral("3,-1,0"));
    EXPECT_EQ(e.index, 3);
    EXPECT_EQ(e.width, -1);
    EXPECT_FALSE(e.visible);
    // A value that cannot be parsed yields index -1.
    EXPECT_EQ(parseGridColumnEntry(QStringLiteral("x")).index, -1);
}

TEST_F(GridLayoutTest, NoStoredLayoutShowsEveryColumn)
{
    GridLayoutFile file(path());
    ASSERT_TRUE(file.load());
    grid->horizontalHeader()->hideSection(2);
    // With an empty file, loading shows every column, even one hidden beforehand, in the natural
    // order.
    LoadGridLayout(file, gridWindowName(&window), grid);
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(grid->horizontalHeader()->isSectionHidden(c)) << c;
    EXPECT_EQ(visualOrder(), (QList<int>{0, 1, 2, 3}));
}

TEST_F(GridLayoutTest, SaveAndLoadRoundTrip)
{
    QHeaderView *h = grid->horizontalHeader();
    // After this move the visual order is 3,0,1,2. Moving visual position 2 (logical 1) to
    // position 1 then gives 3,1,0,2.
    h->moveSection(3, 0);          // adoszam first
    h->moveSection(2, 1);          // then nev
    h->resizeSection(1, 180);
    h->hideSection(2);
    {
        GridLayoutFile file(path());
        ASSERT_TRUE(SaveGridLayout(file, gridWindowName(&window), grid));
    }
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[partner_torzsForm]")));
    // Logical 1 is at visual position 1 with width 180, and it is visible.
    EXPECT_TRUE(text.contains(QStringLiteral("DBGrid1nev=1,180,1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DBGrid1adoszam=0,")));
    EXPECT_TRUE(text.contains(QStringLiteral("DBGrid1varos=3,")));
    // The hidden varos entry ends in a 0 flag. Either line ending is accepted.
    EXPECT_TRUE(text.contains(QStringLiteral(",0\n")) || text.contains(QStringLiteral(",0\r\n")));

    // A fresh grid takes the stored layout.
    QWidget other;
    other.setObjectName(QStringLiteral("partner_torzsForm"));
    QTableView fresh(&other);
    fresh.setObjectName(QStringLiteral("DBGrid1"));
    fresh.setModel(&model);
    GridLayoutFile file(path());
    ASSERT_TRUE(file.load());
    LoadGridLayout(file, QStringLiteral("partner_torzsForm"), &fresh);
    QList<int> order;
    for (int v = 0; v < 4; ++v)
        order << fresh.horizontalHeader()->logicalIndex(v);
    // The loaded grid shows the same order that was saved: 3,1,0,2.
    EXPECT_EQ(order, (QList<int>{3, 1, 0, 2}));
    EXPECT_EQ(fresh.horizontalHeader()->sectionSize(1), 180);
    EXPECT_TRUE(fresh.horizontalHeader()->isSectionHidden(2));
    EXPECT_FALSE(fresh.horizontalHeader()->isSectionHidden(3));
}

TEST_F(GridLayoutTest, ColumnEditor)
{
    GridLayoutFile file(path());
    ASSERT_TRUE(file.load());
    // The editor lists one row per logical column with its header title, checked while the column
    // is visible.
    TGridColumnEditForm editor(file, gridWindowName(&window), grid);
    editor.refreshList();
    QListWidget *list = editor.list();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Név"));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);

    // The change is applied to the header and written at once to the same file object, leaving a
    // trailing 0 flag.
    editor.setColumnVisible(2, false);
    EXPECT_TRUE(grid->horizontalHeader()->isSectionHidden(2));
    EXPECT_EQ(file.value(QStringLiteral("partner_torzsForm"), QStringLiteral("DBGrid1varos"), QString()).right(1), QStringLiteral("0"));

    editor.moveColumn(3, 0);
    EXPECT_EQ(visualOrder(), (QList<int>{3, 0, 1, 2}));

    // Hiding every column is not kept: all sections come back visible.
    editor.setAllVisible(false);
    // Nothing visible is never left: all come back on load.
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(grid->horizontalHeader()->isSectionHidden(c)) << c;

    // Each width is set to at least the text's advance plus 10 and stored on disk, as the reread
    // file shows.
    editor.optimalWidths();
    const int nameWidth = grid->horizontalHeader()->sectionSize(1);
    EXPECT_GE(nameWidth, QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("Árvíztűrő Tükörfúrógép Kft. és Társai")) + 10);
    GridLayoutFile reread(path());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(parseGridColumnEntry(reread.value(QStringLiteral("partner_torzsForm"), QStringLiteral("DBGrid1nev"), QString())).width, nameWidth);
}

TEST_F(GridLayoutTest, ControllerLoadsOnShowAndOffersTheActions)
{
    GridLayoutFile file(path());
    // Both entries claim visual index 0. The kod entry is hidden and the nev entry has width 60.
    file.setValue(QStringLiteral("partner_torzsForm"), QStringLiteral("DBGrid1kod"), QStringLiteral("0,50,0"));
    file.setValue(QStringLiteral("partner_torzsForm"), QStringLiteral("DBGrid1nev"), QStringLiteral("0,60,1"));
    auto *controller = new GridLayoutController(file, &window, grid);
    const QList<QAction *> actions = grid->horizontalHeader()->actions();
    // The controller adds exactly two actions to the header, the maintenance action followed by
    // the save action.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("Táblázat oszlopainak karbantartása"));
    EXPECT_EQ(actions.at(1)->text(), QStringLiteral("Táblázat oszlopbeállításainak mentése"));
    window.show();
    EXPECT_TRUE(grid->horizontalHeader()->isSectionHidden(0));
    EXPECT_FALSE(grid->horizontalHeader()->isSectionHidden(1));
    // Unlike the empty-file case, once a layout is stored a column with no entry is hidden.
    EXPECT_TRUE(grid->horizontalHeader()->isSectionHidden(2)) << "a column without a stored entry stays hidden";
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 60);
    controller->saveAction()->trigger();
    EXPECT_TRUE(QFile::exists(path()));
    window.hide();
}

// A hidden column's entry keeps the width it had before it was hidden. An unusable stored width
// falls back to the width the grid had before loading.
TEST_F(GridLayoutTest, HiddenColumnsKeepTheirWidthAndDesignedWidthsStay)
{
    QHeaderView *h = grid->horizontalHeader();
    h->resizeSection(1, 170);   // the width the window designed
    h->resizeSection(3, 95);
    {
        // This file is never loaded or saved, so it holds no entries.
        GridLayoutFile empty(path());
        LoadGridLayout(empty, gridWindowName(&window), grid);
    }
    // With no stored layout the widths set before loading are kept.
    EXPECT_EQ(h->sectionSize(1), 170) << "no stored layout: the designed width stays";
    EXPECT_EQ(h->sectionSize(3), 95);

    h->resizeSection(1, 180);
    h->hideSection(1);
    GridLayoutFile file(path());
    ASSERT_TRUE(SaveGridLayout(file, gridWindowName(&window), grid));
    // The saved width is the 180 the column had before hiding, not 0.
    EXPECT_EQ(parseGridColumnEntry(file.value(QStringLiteral("partner_torzsForm"), QStringLiteral("DBGrid1nev"), QString())).width, 180);

    struct Case { const char *stored; int widthWhenShown; };
    const Case cases[] = {
        {"1,180,0", 180},   // saved while hidden
        {"1,0,0", 170},     // a file written while hidden widths were lost: the designed width
        {"1,-1,0", 170},
    };
    // Each case loads the stored nev entry into a new grid whose designed width for nev is 170,
    // then shows the column.
    for (const Case &c : cases) {
        QTableView fresh(&window);
        fresh.setObjectName(QStringLiteral("DBGrid1"));
        fresh.setModel(&model);
        // This designed width is what the fallback restores for stored widths 0 and -1.
        fresh.horizontalHeader()->resizeSection(1, 170);
        GridLayoutFile f(path());
        f.setValue(QStringLiteral("partner_torzsForm"), QStringLiteral("DBGrid1nev"), QString::fromLatin1(c.stored));
        f.setValue(QStringLiteral("partner_torzsForm"), QStringLiteral("DBGrid1kod"), QStringLiteral("0,40,1"));
        LoadGridLayout(f, gridWindowName(&window), &fresh);
        EXPECT_TRUE(fresh.horizontalHeader()->isSectionHidden(1)) << c.stored;
        fresh.horizontalHeader()->showSection(1);
        EXPECT_EQ(fresh.horizontalHeader()->sectionSize(1), c.widthWhenShown) << c.stored;
    }
}

// The controller reads the file only on the first show, so a later hide and show does not undo an
// unsaved move.
TEST_F(GridLayoutTest, ControllerReadsTheFileOnFirstShowOnly)
{
    GridLayoutFile file(path());
    GridLayoutController controller(file, &window, grid);
    window.show();
    grid->horizontalHeader()->moveSection(3, 0);   // not saved yet
    window.hide();                                 // minimised and restored
    window.show();
    EXPECT_EQ(visualOrder(), (QList<int>{3, 0, 1, 2}));
    window.hide();
}

// activeGridLayoutFilePath returns the workstation file unless a file for that user already
// exists, whatever the user name.
TEST_F(GridLayoutTest, WorkstationFileUnlessTheUserHasOne)
{
    const QString workstation = gridLayoutFilePath(dir.path(), QStringLiteral("-"));
    EXPECT_EQ(activeGridLayoutFilePath(dir.path(), QStringLiteral("kovacs")), workstation);
    EXPECT_EQ(activeGridLayoutFilePath(dir.path(), QStringLiteral("-")), workstation);
    GridLayoutFile own(gridLayoutFilePath(dir.path(), QStringLiteral("kovacs")));
    // Saving creates the user's own file, so only this user switches to it.
    ASSERT_TRUE(own.save());
    EXPECT_EQ(activeGridLayoutFilePath(dir.path(), QStringLiteral("kovacs")), own.path());
    EXPECT_EQ(activeGridLayoutFilePath(dir.path(), QStringLiteral("nagy")), workstation);
}

TEST_F(GridLayoutTest, UnwritableLayoutSaysSo)
{
    // A file where the settings folder should be: the folder cannot be made (as any user).
    QFile blocker(dir.filePath(QStringLiteral("settings")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GridLayoutFile file(path());
    const Status s = SaveGridLayout(file, gridWindowName(&window), grid);
    EXPECT_FALSE(s);
    // The failed Status carries a message that begins with the expected text.
    EXPECT_TRUE(s.error().startsWith(QStringLiteral("Az oszlopbeállítások nem menthetők"))) << s.error().toStdString();
}

// With the last section stretched across a 900-wide grid, the saved width is the 70 the column was
// given before hiding. Saving leaves the column hidden.
TEST_F(GridLayoutTest, HiddenLastColumnOfAStretchedGridKeepsItsOwnWidth)
{
    QHeaderView *h = grid->horizontalHeader();
    h->setStretchLastSection(true);
    grid->resize(900, 200);
    window.show();
    h->resizeSection(3, 70);
    h->hideSection(3);
    GridLayoutFile file(path());
    ASSERT_TRUE(SaveGridLayout(file, gridWindowName(&window), grid));
    EXPECT_EQ(parseGridColumnEntry(file.value(QStringLiteral("partner_torzsForm"), QStringLiteral("DBGrid1adoszam"), QString())).width, 70);
    EXPECT_TRUE(h->isSectionHidden(3));
    window.hide();
}
