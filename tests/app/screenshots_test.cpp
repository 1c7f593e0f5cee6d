// Pictures of the shell's windows in each colour theme, for looking them over:
//   TOVRIN_SCREENSHOT_DIR=/tmp/shots tovrin_app_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshots*'
#include "qtprint.h"
#include "app_fixture.h"
#include "app/ui/alapform.h"
#include "app/ui/bmform.h"
#include "app/ui/formpropman.h"
#include "app/ui/loginform.h"
#include "app/ui/loglistaform.h"
#include "app/ui/menumanagerform.h"
#include "app/ui/vallalatform.h"
#include "core/ui/choosebutton.h"
#include "core/ui/theme.h"
#include "db/changelog.h"
#include "modalanswer.h"
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace tovrin::test {
namespace {

// Saves grabs of real windows, each as a PNG file named after the picture, in m_dir.
class Screenshots : public AppTest {
protected:
    void save(QWidget *w, const QString &name)
    {
        // Pending events are handled first, so the grab shows the finished layout and paint.
        QApplication::processEvents();
        w->grab().save(m_dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Polls until done() is true or five seconds pass; a timeout is not reported as a failure.
    void wait(const std::function<bool()> &done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The directory comes from the environment variable, with /tmp/tovrin-shots when it is unset.
    QString m_dir = qEnvironmentVariable("TOVRIN_SCREENSHOT_DIR", QStringLiteral("/tmp/tovrin-shots"));
};

TEST_F(Screenshots, DISABLED_MainWindowInEveryTheme)
{
    QDir().mkpath(m_dir);
    // The open year is set to the current year, and the session is updated with applyConfig.
    session.config.NyitottEv = QDate::currentDate().year();
    session.applyConfig();
    addUser(QStringLiteral("admin2"), QStringLiteral("jelszo"), 1);
    exec(QStringLiteral("UPDATE vallalat SET va_nev = 'Minta Ingatlankezelő Kft.' WHERE kod = 3"));
    // One invoice is aborted five days ago and another is four days old with no log row, so both
    // the Net and the overdue notices have something to show.
    const int k = scalar(QStringLiteral("INSERT INTO szamla (szamla_bizonylatszam, szamla_datum, nav_kuldendo) VALUES ('00000017', current_date - 5, 1) RETURNING kod")).toInt();
    exec(QStringLiteral("INSERT INTO nav_invoices (fej_kod, invoice_status, abort_error_codes, deleted_trans) VALUES (%1, 'ABORTED', 'HIBA', 0)").arg(k));
    exec(QStringLiteral("INSERT INTO szamla (szamla_bizonylatszam, szamla_datum, nav_kuldendo) VALUES ('00000018', current_date - 4, 1)"));
    // The longest operation names the log holds.
    exec(QStringLiteral("INSERT INTO _masterlog (datum, ido, felhasznalo, muvelet, leiras) VALUES"
                        " (current_date, '8:00:00', 'admin2', 'SZÁMLA NYOMTATÁS KEZDÉSE  ', ''),"
                        " (current_date, '8:05:00', 'admin2', 'SZÁMLA NYOMTATÁS LEÁLLÍTÁS  ', '')"));
    // These are admin2's tool bar buttons in positions 0 to 8; each one points at a menu item
    // name.
    exec(QStringLiteral("INSERT INTO _buttons (userid, button, caption, iconno, menuobject) VALUES "
                        "('admin2', 0, 'Kilép', 2, 'Kilps1'), ('admin2', 1, '|', 0, 'nil'), ('admin2', 2, 'Partnerek', 49, 'Partnertrzs1'),"
                        "('admin2', 3, 'Szerződés', 44, 'Szerzds1'), ('admin2', 4, 'Előszámla', 45, 'Elszmlakszts1'),"
                        "('admin2', 5, 'Bizonylat', 22, 'Elszmlalistzs1'), ('admin2', 6, 'Befizetés', 4, 'Befizetskarbantarts1'),"
                        "('admin2', 7, '|', 0, 'nil'), ('admin2', 8, 'Napló', 19, 'Loglistzs1')"));
    // For each theme 1 to 4, _setup is emptied and refilled, so admin2 has a single row whose
    // color_main is that theme.
    for (int theme = 1; theme <= 4; ++theme) {
        exec(QStringLiteral("DELETE FROM _setup"));
        exec(QStringLiteral("INSERT INTO _setup (userid, color_main, datareclimit) VALUES ('admin2', %1, 50)").arg(theme));
        // A new main window is made on each pass, so the login reads the theme just stored.
        TFormPropMan main(session, *data);
        main.setTerminateHandler([] {});
        ModalAnswer answer;
        // The login window is filled in and Belepes is called directly; any other modal dialog is
        // rejected, so nothing blocks the run.
        answer.onDialog([&main](QDialog *d) {
            if (auto *login = qobject_cast<TLoginForm *>(d)) {
                login->EditUserId()->setEditText(QStringLiteral("admin2"));
                login->EditPass()->setText(QStringLiteral("jelszo"));
                login->Belepes();
            } else {
                d->reject();
            }
        });
        main.resize(1280, 800);
        main.show();
        // This waits up to five seconds for the login; if it does not happen, the picture is taken
        // anyway.
        wait([&main] { return main.loggedIn(); });
        main.refreshNotices();
        save(&main, QStringLiteral("main_theme%1").arg(theme));
        // The log list window is opened inside the main window only for themes 1 and 3.
        if (theme == 1 || theme == 3) {
            main.runMenuItem(QStringLiteral("Loglistzs1"));
            save(&main, QStringLiteral("main_loglist_theme%1").arg(theme));
        }
        main.close();
    }
}

// Takes pictures of single windows outside the main window's event flow, all with admin2's theme
// 2.
TEST_F(Screenshots, DISABLED_Windows)
{
    QDir().mkpath(m_dir);
    addUser(QStringLiteral("admin2"), QStringLiteral("jelszo"), 1);
    addUser(QStringLiteral("kata"), QStringLiteral("jelszo"));
    exec(QStringLiteral("INSERT INTO _setup (userid, color_main, datareclimit) VALUES ('admin2', 2, 50)"));
    TFormPropMan main(session, *data);
    main.resize(1280, 800);
    // The login form is shown without running it modally, then filled in and confirmed, so the
    // forms after it have a logged-in user.
    TLoginForm &login = main.loginForm();
    login.show();
    save(&login, QStringLiteral("login"));
    login.EditUserId()->setEditText(QStringLiteral("admin2"));
    login.EditPass()->setText(QStringLiteral("jelszo"));
    login.Belepes();

    TVallalatForm &company = main.vallalatForm();
    // Each form is prepared, shown, grabbed and hidden again before the next one, so only one is
    // on screen at a time.
    company.open();
    company.show();
    save(&company, QStringLiteral("company"));
    company.hide();

    TAlapForm &settings = main.alapForm();
    settings.load();
    settings.show();
    save(&settings, QStringLiteral("settings"));
    settings.hide();

    // The menu manager is shown for user kata with two items toggled, so the picture has a changed
    // structure in it.
    TMenuManagerForm &mm = main.menuManagerForm();
    mm.prepare();
    mm.selectUser(QStringLiteral("kata"));
    mm.LoadStructure();
    mm.toggleItem(QStringLiteral("Forgalom1"));
    mm.toggleItem(QStringLiteral("Elszmlakszts1"));
    mm.show();
    save(&mm, QStringLiteral("menumanager"));
    mm.hide();

    TBMForm &bm = main.bmForm();
    bm.prepare();
    bm.show();
    save(&bm, QStringLiteral("buttonmanager"));
    bm.hide();

    TDialogForm choose;
    choose.setup(QStringLiteral("A kijelölt számlák nyomtatása következik. Melyik papírforrásról?"),
                 {QStringLiteral("1. tálca"), QStringLiteral("2. tálca"), QStringLiteral("Kézi adagolás"), QStringLiteral("Mégsem")}, 0);
    // The theme is applied to this free-standing dialog directly, using theme 2 to match the other
    // pictures.
    ApplyTheme(&choose, 2);
    choose.show();
    save(&choose, QStringLiteral("choose"));
}

} // namespace
} // namespace tovrin::test
