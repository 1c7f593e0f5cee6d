// Window geometry and grid texts a clerk sees: windows fit the main window, editor pages do
// not move the layout, yes/no columns read "igen"/"nem".
#include "masterdata_fixture.h"
#include "masterdata/ui/masterdatawindows.h"
#include "browse/ui/pagecontrol.h"
#include "browse/ui/tbrowserform.h"
#include "masterdata/ui/tpartner_torzsform.h"
#include "masterdata/ui/tszerzodes_torzsform.h"
#include "masterdata/ui/tesemeny_tablaform.h"
#include "masterdata/esemenybrowse.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QApplication>
#include <QTableView>

using namespace tovrin;

namespace {

// Every test gets a 1000×800 main window that is on screen, and the master-data windows built on
// it.
class WindowFit : public test::MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The tell hook does nothing, so any message a form sends goes nowhere.
        hooks.tell = [](QWidget *, const QString &, const QString &) {};
        mainWindow.setGeometry(0, 0, 1000, 800);
        mainWindow.show();
        windows = std::make_unique<MasterDataWindows>(*data, &mainWindow, hooks);
    }
    void TearDown() override
    {
        // The windows are released before the base TearDown, since they were built on *data.
        windows.reset();
        MasterDataTest::TearDown();
    }
    // show() looks up a form by name, puts it in browse mode rather than lookup mode, and runs
    // beginShowing before showing it. It then processes pending events so the layout is settled
    // before any geometry is read.
    TBrowserForm *show(const QString &name)
    {
        TBrowserForm *f = windows->form(name);
        f->controller()->SelectMode = false;
        f->beginShowing();
        f->show();
        QApplication::processEvents();
        return f;
    }
    QWidget mainWindow;
    WindowHooks hooks;
    std::unique_ptr<MasterDataWindows> windows;
};

TEST_F(WindowFit, WindowsFitTheMainWindowAndPagesDoNotMoveTheLayout)
{
    // Each of the three forms must fit within the main window's 1000×800. done(0) closes each form
    // before the next one opens.
    for (const char *name : {"Tszerzodes_torzsForm", "Tpartner_torzsForm", "Tingatlan_torzsForm"}) {
        TBrowserForm *f = show(QString::fromLatin1(name));
        EXPECT_LE(f->height(), mainWindow.height()) << name;
        EXPECT_LE(f->width(), mainWindow.width()) << name;
        f->done(0);
    }
    auto *contracts = static_cast<Tszerzodes_torzsForm *>(show(QStringLiteral("Tszerzodes_torzsForm")));
    // The grid's and the page control's geometry are recorded on the first page. Switching to
    // pages 1 and 2 and back to 0 must leave both unchanged.
    const QRect grid = contracts->DBGridMAIN->geometry();
    const QRect pages = contracts->PageControl->geometry();
    for (int page : {1, 2, 0}) {
        contracts->PageControl->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_EQ(contracts->DBGridMAIN->geometry(), grid) << "page " << page;
        EXPECT_EQ(contracts->PageControl->geometry(), pages) << "page " << page;
    }
    contracts->done(0);
}

TEST_F(WindowFit, CashFlagColumnReadsYesOrNo)
{
    // One method is flagged as cash (1) and the other is not (0).
    exec(QStringLiteral("insert into fizetesmodtorzs (fizetesmod, t_tipus1) values ('Készpénz', 1), ('Átutalás', 0)"));
    TBrowserForm *f = show(QStringLiteral("Tfizetesmod_torzsForm"));
    QAbstractItemModel *m = f->DBGridMAIN->model();
    // The column is found by its header text, so it may sit anywhere in the grid; col stays -1 if
    // no header matches.
    int col = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Készpénzes"))
            col = c;
    ASSERT_GE(col, 0);
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r)
        shown << m->index(r, 0).data().toString() + QLatin1Char('=') + m->index(r, col).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Készpénz=igen"))) << shown.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Átutalás=nem"))) << shown.join(QLatin1Char(',')).toStdString();
    f->done(0);
}

// "Esemény:" offers the events written before and takes a typed one as well.
TEST_F(WindowFit, EventBoxIsAnEditableDropDown)
{
    // returning kod gives the new contract's key, as text.
    const QString kod = scalar(QStringLiteral("insert into szerzodes (fizeto_neve) values ('Kiss Anna') returning kod"));
    exec(QStringLiteral("insert into esemeny (e_kod, msorsz, mesem) values (%1, 1, 'Felmondás')").arg(kod));
    Tesemeny_tablaForm *f = windows->events();
    // The event list is limited to this contract before it is shown.
    f->events()->szerzodesKod = kod.toInt();
    f->beginShowing();
    f->show();
    QApplication::processEvents();
    ASSERT_TRUE(f->DBComboBox_mesem->isEditable());
    EXPECT_GE(f->DBComboBox_mesem->findText(QStringLiteral("Felmondás")), 0);
    // Ujtetel starts a new event. Text typed into the combo's line edit, which is not one of the
    // offered items, is stored by Rogzites with sequence number 2, after the existing 1.
    f->Ujtetel->trigger();
    QLineEdit *box = f->DBComboBox_mesem->lineEdit();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Kulcsatadas"));
    f->Rogzites->trigger();
    EXPECT_EQ(scalar(QStringLiteral("select mesem from esemeny where msorsz = 2")), QStringLiteral("Kulcsatadas"));
    f->done(0);
}

} // namespace
