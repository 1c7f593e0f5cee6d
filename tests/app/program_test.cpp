// The whole program as a clerk meets it. It starts as main() starts it: the settings file is
// read, every window is made and put on the menu, and only then does the connection open;
// the clerk logs in through the login window. Every window is then opened from the main
// menu, and in each list window a row is added, changed and deleted by typing into the window
// and pressing its buttons, the database checked after each step.
//   TOVRIN_SCREENSHOT_DIR=/tmp/shots keeps a picture of every window the test opens.
#include "app/menudef.h"
#include "app/ui/formpropman.h"
#include "app/ui/loginform.h"
#include "app/wiring/program.h"
#include "browse/ui/tbrowserform.h"
#include "browse/windownames.h"
#include "core/maintable.h"
#include "core/password.h"
#include "core/session.h"
#include "db_fixture.h"
#include "typing.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace tovrin::test {
namespace {

// The button a window shows for an action (a tool bar's, or a tool button bound to it).
QAbstractButton *buttonOf(QWidget *window, QAction *action)
{
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        if (auto *b = qobject_cast<QAbstractButton *>(bar->widgetForAction(action)); b && b->isVisible())
            return b;
    return nullptr;
}

// Works the modal windows that come up while the program runs: message boxes are answered
// (Yes, else OK) and their texts kept; every other dialog goes to the handler. A dialog shown
// again later (a list window opened as a lookup) is worked again.
class Desk : public QObject {
public:
    Desk()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &Desk::poll);
        m_timer.start();
    }
    std::function<void(QDialog *)> onDialog;
    QStringList messages;   // "caption | text"

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        m_worked.removeIf([](const QPointer<QWidget> &p) { return !p || !p->isVisible(); });
        if (!w || m_worked.contains(w))
            return;
        m_worked << w;
        QPointer<QWidget> guard(w);
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            messages << box->windowTitle() + QStringLiteral(" | ") + box->text();
            QAbstractButton *b = box->button(QMessageBox::Yes);
            if (!b)
                b = box->button(QMessageBox::Ok);
            if (!b)
                b = box->buttons().value(0);
            QTimer::singleShot(0, b, [b] { b->click(); });
        } else if (auto *d = qobject_cast<QDialog *>(w)) {
            QTimer::singleShot(0, d, [this, guard] {
                if (guard && onDialog)
                    onDialog(static_cast<QDialog *>(guard.data()));
            });
        }
    }

    QList<QPointer<QWidget>> m_worked;
    QTimer m_timer;
};

// A box of the editor and what the clerk types into it.
struct Typing {
    const char *box;
    QString text;
};

// One list window: what is typed for a new row (and which lookups are picked), what is
// changed, and how the database shows both.
struct ListWindow {
    const char *menuItem;
    const char *table;
    QList<Typing> add;
    QStringList lookupButtons;   // pressed while adding; the lookup window picks the fixture's row
    QString addedCheck;          // an expression over the new row, as text
    QString addedValue;
    Typing change;
    QString changedCheck;
    QString changedValue;
    // What else the database shows after adding, changing and deleting (the invoice's paid
    // amount for a payment); empty: nothing more.
    QString followUp = {};
    QStringList followUpValues = {};
};

class WholeProgram : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_dir.isValid());
        year = QDate::currentDate().year();
        seed();

        // The workstation's settings file names the server; the program reads it as at start-up.
        const DbSettings server = settings();
        TMainTable ini;
        ini.Host = server.host;
        ini.Port = server.port;
        ini.Database = server.database;
        ini.User = server.user;
        ini.NyitottEv = year;
        ASSERT_TRUE(WriteIniSettings(ini, programDir()).ok());
        session.programDir = programDir();
        ASSERT_TRUE(ReadIniSettings(session.config, session.programDir).ok());
        session.applyConfig();
    }

    void TearDown() override
    {
        // The program's connections close before the test's database goes.
        program.reset();
        DbTest::TearDown();
    }

    QString programDir() const { return m_dir.path() + QLatin1Char('/'); }

    void seed()
    {
        const auto hash = HashPassword(QStringLiteral("Jelszo-2026"));
        ASSERT_TRUE(hash.ok());
        exec(QStringLiteral("update munkat set munkat_passwd = '%1' where munkat_userid = 'admin'").arg(hash.value()));
        exec(QStringLiteral("insert into _setup (userid, color_main, datareclimit) values ('admin', 1, 50)"));
        streetKod = scalar(QStringLiteral("insert into utcakod (t_nev, t_iszam, telepules) values ('Tisza Lajos krt.', '6720', 'Szeged') returning kod"));
        partnerKod = scalar(QStringLiteral("insert into partner (f_nev, f_irsz, f_telepules, tulaj_kod) values ('Minta Béla', '6720', 'Szeged', 3) returning kod"));
        propertyKod = scalar(QStringLiteral("insert into ingatlan (utcakod, hazszam) values (%1, '7') returning kod").arg(streetKod));
        contractKod = scalar(QStringLiteral("insert into szerzodes (partnerkod, ingatlankod, fizeto_neve, fizetesmod, penzintezet, jogviszony_kezdete) "
                                            "values (%1, %2, 'Minta Béla', 2, 1, '%3-01-01') returning kod")
                                 .arg(partnerKod, propertyKod)
                                 .arg(year));
        exec(QStringLiteral("insert into szamla (szamla_bizonylatszam, szamla_partnerkod, szamla_szerzodeskod, szamla_partnernev, "
                            "szamla_datum, szamla_fizetendo, szamla_fizetve, szamla_fizmodkod) "
                            "values ('00000042', %1, %2, 'Minta Béla', '%3-01-15', 25000, 0, 2)")
                 .arg(partnerKod, contractKod)
                 .arg(year));
    }

    // Starts the program as main() does, shows the main window and logs in as a clerk types.
    void start()
    {
        program = std::make_unique<Program>(session);
        TFormPropMan &main = program->mainWindow();
        main.setTerminateHandler([] {});
        const Status connected = program->connect();
        ASSERT_TRUE(connected.ok()) << connected.error().toStdString();
        program->preloadWindows();
        desk.onDialog = [this](QDialog *d) { work(d); };
        main.resize(1280, 800);
        main.show();
        QElapsedTimer t;
        t.start();
        while (!main.loggedIn() && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(main.loggedIn()) << desk.messages.join(QLatin1Char('\n')).toStdString();
    }

    // What the clerk does in a window that comes up.
    void work(QDialog *d)
    {
        if (auto *login = qobject_cast<TLoginForm *>(d)) {
            login->EditUserId()->setFocus();
            login->EditUserId()->lineEdit()->selectAll();
            TypeText(login->EditUserId()->lineEdit(), QStringLiteral("admin"));
            login->EditPass()->setFocus();
            TypeText(login->EditPass(), QStringLiteral("Jelszo-2026"));
            QTest::mouseClick(login->BelepesButton(), Qt::LeftButton);
            return;
        }
        snapshot(d);
        auto *browser = qobject_cast<TBrowserForm *>(d);
        if (browser && browser->controller()->SelectMode) {
            pickFor(browser);
            return;
        }
        opened << d->objectName();
        if (browser && m_case)
            workList(browser, *m_case);
        if (d->isVisible())
            d->reject();
    }

    // A lookup window: the clerk clicks the fixture's row and presses "Kiválaszt".
    void pickFor(TBrowserForm *lookup)
    {
        const QHash<QString, QString> rows = {{WindowName::Utca, streetKod},
                                              {WindowName::Partner, partnerKod},
                                              {WindowName::Ingatlan, propertyKod}};
        const QString formName = lookup->controller()->def().formName;
        if (rows.contains(formName))
            clickRow(lookup, rows.value(formName).toInt());
        QAbstractButton *select = buttonOf(lookup, lookup->Kivalaszt);
        if (!select) {
            ADD_FAILURE() << "no select button in " << formName.toStdString();
            lookup->reject();
            return;
        }
        QTest::mouseClick(select, Qt::LeftButton);
        if (lookup->isVisible()) {
            ADD_FAILURE() << "the lookup " << formName.toStdString() << " stayed open";
            lookup->reject();
        }
    }

    void clickRow(TBrowserForm *form, int kod)
    {
        const auto &rows = form->controller()->model()->rows();
        for (int r = 0; r < rows.size(); ++r) {
            if (rows[r].value(QStringLiteral("kod")).toInt() != kod)
                continue;
            QTableView *grid = form->DBGridMAIN;
            const QRect cell = grid->visualRect(grid->model()->index(r, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            EXPECT_EQ(form->controller()->currentKod(), kod);
            return;
        }
        ADD_FAILURE() << "row " << kod << " is not in " << form->controller()->def().formName.toStdString();
    }

    void press(TBrowserForm *form, QAction *action)
    {
        // "Rögzítés" is the editor panel's own push button.
        QAbstractButton *b = action == form->Rogzites ? form->findChild<QAbstractButton *>(QStringLiteral("ButtonRogzites"))
                                                      : buttonOf(form, action);
        ASSERT_TRUE(b) << action->text().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void type(QWidget *window, const Typing &t)
    {
        auto *box = window->findChild<QLineEdit *>(QString::fromLatin1(t.box));
        ASSERT_TRUE(box) << t.box;
        ASSERT_TRUE(box->isVisible()) << t.box;
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        TypeText(box, t.text);
    }

    void checkFollowUp(const ListWindow &c, int step)
    {
        if (!c.followUp.isEmpty())
            EXPECT_EQ(scalar(c.followUp), c.followUpValues.value(step)) << "step " << step;
    }

    QString newRowValue(const ListWindow &c, const QString &expression)
    {
        return scalar(QStringLiteral("select (%1)::text from %2 where kod = %3").arg(expression, QString::fromLatin1(c.table)).arg(m_newKod));
    }

    // Adds, changes and deletes a row of a list window the way a clerk does it.
    void workList(TBrowserForm *form, const ListWindow &c)
    {
        const QString table = QString::fromLatin1(c.table);
        const int before = scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
        const int lastKod = scalar(QStringLiteral("select coalesce(max(kod), 0) from %1").arg(table)).toInt();
        const qsizetype told = desk.messages.size();

        // New row.
        press(form, form->Ujtetel);
        for (const Typing &t : c.add)
            type(form, t);
        for (const QString &button : c.lookupButtons) {
            auto *b = form->findChild<QAbstractButton *>(button);
            ASSERT_TRUE(b) << button.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        }
        press(form, form->Rogzites);
        ASSERT_EQ(form->controller()->state(), EditState::Browse) << desk.messages.mid(told).join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), before + 1)
            << "not stored: " << desk.messages.mid(told).join(QLatin1Char('\n')).toStdString();
        m_newKod = scalar(QStringLiteral("select max(kod) from %1").arg(table)).toInt();
        ASSERT_GT(m_newKod, lastKod);
        EXPECT_EQ(newRowValue(c, c.addedCheck), c.addedValue);
        checkFollowUp(c, 0);

        // Changed: the clerk clicks the row and types over a box.
        clickRow(form, m_newKod);
        type(form, c.change);
        press(form, form->Rogzites);
        EXPECT_EQ(form->controller()->state(), EditState::Browse) << desk.messages.mid(told).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(newRowValue(c, c.changedCheck), c.changedValue) << desk.messages.mid(told).join(QLatin1Char('\n')).toStdString();
        checkFollowUp(c, 1);

        // Deleted: the question is answered Yes.
        clickRow(form, m_newKod);
        press(form, form->Torles);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where kod = %2").arg(table).arg(m_newKod)), QStringLiteral("0"))
            << desk.messages.mid(told).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), before);
        checkFollowUp(c, 2);

        // The only box on the way is the delete question.
        QStringList boxes = desk.messages.mid(told);
        EXPECT_EQ(boxes.removeAll(QStringLiteral("Tovrin 2006 dialog | Törölhető a kijelölt tétel?")), 1);
        EXPECT_TRUE(boxes.isEmpty()) << c.menuItem << ": " << boxes.join(QLatin1Char('\n')).toStdString();
    }

    void snapshot(QWidget *w)
    {
        const QString dir = qEnvironmentVariable("TOVRIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QApplication::processEvents();
        w->grab().save(dir + QStringLiteral("/program_") + (w->objectName().isEmpty() ? QStringLiteral("dialog") : w->objectName())
                       + QStringLiteral(".png"));
    }

    // Runs a menu item as a click on it does; the windows it opens are worked by work().
    void runMenu(const QString &item, const ListWindow *c = nullptr)
    {
        TFormPropMan &main = program->mainWindow();
        QAction *a = main.menuAction(item);
        ASSERT_TRUE(a) << item.toStdString();
        ASSERT_TRUE(main.isMenuItemAvailable(item)) << item.toStdString();
        m_case = c;
        opened.clear();
        a->trigger();
        QApplication::processEvents();
        m_case = nullptr;
    }

    Session session;
    std::unique_ptr<Program> program;
    Desk desk;
    QStringList opened;
    int year = 0;
    QString streetKod, partnerKod, propertyKod, contractKod;

private:
    QTemporaryDir m_dir;
    const ListWindow *m_case = nullptr;
    int m_newKod = 0;
};

TEST_F(WholeProgram, EveryListWindowAddsChangesAndDeletesARow)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    const QString y = QString::number(year);
    const ListWindow cases[] = {
        {"Irnytszmok1", "hely", {{"DBEdit_hely_nev", QStringLiteral("Kistelek")}, {"DBEdit_hely_iszam", QStringLiteral("6760")}}, {},
         QStringLiteral("hely_nev || '/' || hely_iszam"), QStringLiteral("Kistelek/6760"),
         {"DBEdit_hely_iszam", QStringLiteral("6762")}, QStringLiteral("hely_iszam"), QStringLiteral("6762")},
        {"Utcatrzs1", "utcakod",
         {{"DBEdit_t_nev", QStringLiteral("Kossuth Lajos utca")}, {"DBEdit_t_iszam", QStringLiteral("6722")}, {"DBEdit_telepules", QStringLiteral("Szeged")}},
         {}, QStringLiteral("t_nev || '/' || t_iszam || '/' || telepules"), QStringLiteral("Kossuth Lajos utca/6722/Szeged"),
         {"DBEdit_t_nev", QStringLiteral("Kossuth L. utca")}, QStringLiteral("t_nev"), QStringLiteral("Kossuth L. utca")},
        {"Pnzintzettrzs1", "penzintezet", {{"DBEdit_penzintezet", QStringLiteral("OTP Bank")}}, {},
         QStringLiteral("penzintezet"), QStringLiteral("OTP Bank"),
         {"DBEdit_penzintezet", QStringLiteral("OTP Bank Nyrt. \"Déli\"")}, QStringLiteral("penzintezet"), QStringLiteral("OTP Bank Nyrt. \"Déli\"")},
        {"Befizetsmdja1", "fizetesmodtorzs", {{"DBEdit_fizetesmod", QStringLiteral("Bankkártya")}}, {},
         QStringLiteral("fizetesmod"), QStringLiteral("Bankkártya"),
         {"DBEdit_fizetesmod", QStringLiteral("Bankkártya (POS)")}, QStringLiteral("fizetesmod"), QStringLiteral("Bankkártya (POS)")},
        {"Komforttrzs1", "komforttorzs", {{"DBEdit_komfort", QStringLiteral("Összkomfortos")}, {"DBEdit_egysegar", QStringLiteral("1 500,5")}}, {},
         QStringLiteral("komfort || '/' || egysegar"), QStringLiteral("Összkomfortos/1500.5"),
         {"DBEdit_egysegar", QStringLiteral("1.750")}, QStringLiteral("egysegar"), QStringLiteral("1750")},
        {"Ingatlanbesolors1", "ingatlanbesorolastorzs", {{"DBEdit_besorolasmod", QStringLiteral("Üzlethelyiség")}}, {},
         QStringLiteral("besorolasmod"), QStringLiteral("Üzlethelyiség"),
         {"DBEdit_besorolasmod", QStringLiteral("Üzlet")}, QStringLiteral("besorolasmod"), QStringLiteral("Üzlet")},
        {"FAtrzs1", "afa_kulcs", {{"DBEdit_afa_kulcs", QStringLiteral("18")}, {"DBEdit_afa_neve", QStringLiteral("Kedvezményes")}}, {},
         QStringLiteral("afa_kulcs || '/' || afa_neve"), QStringLiteral("18/Kedvezményes"),
         {"DBEdit_afa_neve", QStringLiteral("Kedvezményes 18%")}, QStringLiteral("afa_neve"), QStringLiteral("Kedvezményes 18%")},
        {"Munkatrstrzs1", "munkat",
         {{"DBEdit_munkat_nev", QStringLiteral("Szabó Ilona")}, {"DBEdit_munkat_userid", QStringLiteral("ilona")}, {"DBEdit_uj_jelszo", QStringLiteral("Ilona-2026")}},
         {},
         QStringLiteral("munkat_nev || '/' || munkat_userid"), QStringLiteral("Szabó Ilona/ilona"),
         {"DBEdit_munkat_telefon", QStringLiteral("+36 62 123 456")}, QStringLiteral("munkat_telefon"), QStringLiteral("+36 62 123 456")},
        {"Szolgltatsitteltrzs1", "szolgtetel", {{"DBEdit_nev", QStringLiteral("Közös költség")}, {"DBEdit_mee", QStringLiteral("m2")}}, {},
         QStringLiteral("nev || '/' || mee"), QStringLiteral("Közös költség/m2"),
         {"DBEdit_mee", QStringLiteral("hó")}, QStringLiteral("mee"), QStringLiteral("hó")},
        {"Partnertrzs1", "partner", {{"DBEdit_f_nev", QStringLiteral("Kovács Éva")}, {"DBEdit_f_telepules", QStringLiteral("Szeged")}}, {},
         QStringLiteral("f_nev || '/' || f_telepules"), QStringLiteral("Kovács Éva/Szeged"),
         {"DBEdit_f_telefon", QStringLiteral("+36 1 234 5678")}, QStringLiteral("f_telefon"), QStringLiteral("+36 1 234 5678")},
        {"Ingatlantrzs1", "ingatlan", {{"DBEdit_hazszam", QStringLiteral("12")}, {"DBEdit_negyzetmeter", QStringLiteral("48,4")}},
         {QStringLiteral("Button_utca")}, QStringLiteral("utcakod || '/' || hazszam || '/' || negyzetmeter"),
         streetKod + QStringLiteral("/12/48.4"),
         {"DBEdit_hazszam", QStringLiteral("12/A")}, QStringLiteral("hazszam"), QStringLiteral("12/A")},
        {"Szerzds1", "szerzodes", {}, {QStringLiteral("Button_partner_adatsor"), QStringLiteral("Button_ingatlan_adatsor")},
         QStringLiteral("partnerkod || '/' || ingatlankod || '/' || fizeto_neve"), partnerKod + QLatin1Char('/') + propertyKod + QStringLiteral("/Minta Béla"),
         {"DBEdit_fizeto_neve", QStringLiteral("Minta Béla és Társa")}, QStringLiteral("fizeto_neve"), QStringLiteral("Minta Béla és Társa")},
        {"Befizetskarbantarts1", "befiz",
         {{"DBEdit_e_szamlasz", QStringLiteral("42")}, {"DBEdit_e_bef", QStringLiteral("12 345,50")}, {"DBEdit_e_dat", y + QStringLiteral(".02.15")}},
         {}, QStringLiteral("e_szamlasz || '/' || e_partnerkod || '/' || e_bef || '/' || e_dat || '/' || e_befmod"),
         QStringLiteral("00000042/") + partnerKod + QStringLiteral("/12345.5/") + y + QStringLiteral("-02-15/2"),
         {"DBEdit_e_bef", QStringLiteral("12 000")}, QStringLiteral("e_bef"), QStringLiteral("12000"),
         QStringLiteral("select coalesce(szamla_fizetve, 0)::text from szamla where szamla_bizonylatszam = '00000042'"),
         {QStringLiteral("12345.5"), QStringLiteral("12000"), QStringLiteral("0")}},
    };
    for (const ListWindow &c : cases) {
        SCOPED_TRACE(c.menuItem);
        runMenu(QString::fromLatin1(c.menuItem), &c);
        EXPECT_EQ(opened.size(), 1) << c.menuItem << " opened " << opened.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(WholeProgram, EveryMenuItemOpensItsWindow)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    // Items that end the program or the login, or reach outside the workstation.
    const QStringList leftOut = {kMenuExit, QStringLiteral("LogItem"), QStringLiteral("Internetestvsegtsgkrseideiglenestvelrsbiztostsa1"),
                                 QStringLiteral("Programfrisstsinternetenkeresztl1")};
    const QStringList subsystemItems = MenuItemName::Registered();
    TFormPropMan &main = program->mainWindow();
    for (const MenuItemDef &d : MainMenuItems()) {
        if (d.isSeparator() || IsSubmenu(d.name) || leftOut.contains(d.name) || !main.menuAction(d.name))
            continue;
        SCOPED_TRACE(d.name.toStdString());
        const qsizetype told = desk.messages.size();
        runMenu(d.name);
        const QStringList boxes = desk.messages.mid(told);
        if (subsystemItems.contains(d.name)) {
            EXPECT_EQ(opened.size(), 1) << d.name.toStdString() << ": " << boxes.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(boxes.isEmpty()) << d.name.toStdString() << ": " << boxes.join(QLatin1Char('\n')).toStdString();
        }
        // A child window of the main window (the event list) is closed again.
        for (QWidget *child : main.findChildren<QWidget *>(QStringLiteral("LogListaForm")))
            child->close();
    }
}

} // namespace
} // namespace tovrin::test
