// Login, password change and the steps a successful login takes in the main window.
#include "qtprint.h"
#include "app_fixture.h"
#include "app/ui/formpropman.h"
#include "app/ui/loginform.h"
#include "app/ui/passwdform.h"
#include "app/users.h"
#include "core/password.h"
#include "modalanswer.h"
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace tovrin::test {
namespace {

// LoginTest adds nothing to AppTest, so every test here works through the fixture's helpers
// (addUser, exec, scalar, db, session, data) against its database.
class LoginTest : public AppTest {};

// Every failing case must give the same message, so the text never tells a wrong name apart from a
// wrong password or an unknown user.
TEST_F(LoginTest, LoginRules)
{
    addUser(QStringLiteral("kata"), QStringLiteral("Titok12"));
    struct Case { const char *name; const char *password; bool ok; };
    const Case cases[] = {
        {"", "", false},                 // empty name and password, even with no empty login name
        {"kata", "Titok12", true},
        {"Kata", "Titok12", false},      // letter case of the name counts
        {"kata", "titok12", false},      // and of the password
        {"kata", "", false},
        {"nincs", "Titok12", false},
    };
    for (const Case &c : cases) {
        const LoginCheck r = CheckLogin(db(), QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(r.ok, c.ok) << c.name << "/" << c.password;
        if (!c.ok) {
            EXPECT_EQ(r.message, QStringLiteral("Hibás név vagy jelszó!"));
        }
    }
}

// The raw INSERT puts a clear-text value straight into munkat_passwd.
TEST_F(LoginTest, ClearTextPasswordIsAcceptedOnceAndStoredHashed)
{
    exec(QStringLiteral("INSERT INTO munkat (munkat_nev, munkat_userid, munkat_passwd, munkat_superuser) "
                        "VALUES ('Régi', 'regi', 'jelszo', 0)"));
    EXPECT_FALSE(CheckLogin(db(), QStringLiteral("regi"), QStringLiteral("rossz")).ok);
    EXPECT_EQ(scalar(QStringLiteral("SELECT munkat_passwd FROM munkat WHERE munkat_userid = 'regi'")), QStringLiteral("jelszo"));

    const LoginCheck r = CheckLogin(db(), QStringLiteral("regi"), QStringLiteral("jelszo"));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.rehashed);
    const QString stored = scalar(QStringLiteral("SELECT munkat_passwd FROM munkat WHERE munkat_userid = 'regi'"));
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(CheckLogin(db(), QStringLiteral("regi"), QStringLiteral("jelszo")).ok);
}

// Two rows: 'ures' stores an empty string and 'soha' stores NULL.
TEST_F(LoginTest, EmptyClearTextPasswordLogsInOnceAndIsStoredHashed)
{
    exec(QStringLiteral("INSERT INTO munkat (munkat_nev, munkat_userid, munkat_passwd, munkat_superuser) "
                        "VALUES ('Üres', 'ures', '', 0), ('Soha', 'soha', NULL, 0)"));
    // A non-empty password fails against the stored empty one.
    EXPECT_FALSE(CheckLogin(db(), QStringLiteral("ures"), QStringLiteral("barmi")).ok);
    // A null QString matches the stored empty password, logs in and rehashes it.
    const LoginCheck r = CheckLogin(db(), QStringLiteral("ures"), QString());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.rehashed);
    EXPECT_TRUE(IsPasswordHash(scalar(QStringLiteral("SELECT munkat_passwd FROM munkat WHERE munkat_userid = 'ures'"))));
    EXPECT_TRUE(CheckLogin(db(), QStringLiteral("ures"), QString()).ok);
    // The hash stands for the empty password only, so "barmi" still fails after the rehash.
    EXPECT_FALSE(CheckLogin(db(), QStringLiteral("ures"), QStringLiteral("barmi")).ok);
    // A row that never had a password does not log in.
    EXPECT_FALSE(CheckLogin(db(), QStringLiteral("soha"), QString()).ok);
}

TEST_F(LoginTest, PasswordChange)
{
    addUser(QStringLiteral("kata"), QStringLiteral("regi"));
    // A wrong current password is reported even though the two new passwords match.
    EXPECT_EQ(ChangePassword(db(), QStringLiteral("kata"), QStringLiteral("rossz"), QStringLiteral("a"), QStringLiteral("a")).message,
              QStringLiteral("Hibásan megadott jelenlegi jelszó!"));
    // With the right current password, two new passwords that differ are refused with their own
    // message.
    EXPECT_EQ(ChangePassword(db(), QStringLiteral("kata"), QStringLiteral("regi"), QStringLiteral("a"), QStringLiteral("b")).message,
              QStringLiteral("A két mezőben megadott új jelszó nem egyezik meg egymással!"));
    // An empty new password is accepted; the next login then needs an empty password.
    const PasswordChange ok = ChangePassword(db(), QStringLiteral("kata"), QStringLiteral("regi"), QString(), QString());
    EXPECT_EQ(ok.outcome, PasswordChange::Stored);
    EXPECT_EQ(ok.message, QStringLiteral("A jelszó módosítás megtörtént."));
    EXPECT_TRUE(CheckLogin(db(), QStringLiteral("kata"), QString()).ok);
    // Once the change is stored, the old password no longer logs in.
    EXPECT_FALSE(CheckLogin(db(), QStringLiteral("kata"), QStringLiteral("regi")).ok);
}

TEST_F(LoginTest, LoginWindowRefusesAndThenLogsIn)
{
    addUser(QStringLiteral("kata"), QStringLiteral("Titok12"));
    TFormPropMan main(session, *data);
    TLoginForm &login = main.loginForm();
    ModalAnswer answer;

    // Only the letter case of the name differs from the stored user, and that alone refuses the
    // login.
    login.EditUserId()->setEditText(QStringLiteral("Kata"));
    login.EditPass()->setText(QStringLiteral("Titok12"));
    EXPECT_FALSE(login.Belepes());
    ASSERT_EQ(answer.texts.size(), 1);
    EXPECT_EQ(answer.texts[0], QStringLiteral("Hibás név vagy jelszó!"));
    EXPECT_EQ(answer.captions[0], QString());
    EXPECT_FALSE(main.loggedIn());
    // After a refused login, session.userId still holds "-".
    EXPECT_EQ(session.userId, QStringLiteral("-"));

    login.EditUserId()->setEditText(QStringLiteral("kata"));
    login.EditPass()->setText(QStringLiteral("Titok12"));
    EXPECT_TRUE(login.Belepes());
    EXPECT_TRUE(main.loggedIn());
    EXPECT_EQ(session.userId, QStringLiteral("kata"));
    EXPECT_EQ(main.statusText(0), QStringLiteral("Felhasználó: kata"));
    // The name is remembered and the boxes are emptied.
    EXPECT_GE(login.EditUserId()->findText(QStringLiteral("kata")), 0);
    EXPECT_TRUE(login.EditPass()->text().isEmpty());
    // The first login made the user's settings row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT color_main FROM _setup WHERE userid = 'kata'")), QStringLiteral("1"));
    // Exactly one BELÉPÉS log row must exist for today, and its description must begin with the
    // user id and the client text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'BELÉPÉS' AND felhasznalo = 'kata' "
                                    "AND leiras LIKE 'UserID: kata Program kliens: V%' AND datum = current_date")),
              QStringLiteral("1"));

    // Logging in again: the name after the current one is preselected and the flag cleared.
    login.prepareForShow();
    // prepareForShow clears the logged-in flag and leaves "kata" as the current name.
    EXPECT_FALSE(main.loggedIn());
    EXPECT_EQ(login.EditUserId()->currentText(), QStringLiteral("kata"));
}

TEST_F(LoginTest, EscapeInTheLoginWindowEndsTheProgramAndStatusBarClicksRoute)
{
    addUser(QStringLiteral("kata"), QStringLiteral("Titok12"));
    TFormPropMan main(session, *data);
    // terminated counts calls of the terminate handler, so the test sees the end of the program
    // without the process ending.
    int terminated = 0;
    main.setTerminateHandler([&terminated] { ++terminated; });
    QStringList opened;
    ModalAnswer answer;
    // The callback runs for each dialog opened. Only the first dialog, the login, is filled in and
    // submitted; every later one gets an Escape key press, the second LoginForm included.
    answer.onDialog([&opened](QDialog *d) {
        opened << d->objectName();
        if (auto *login = qobject_cast<TLoginForm *>(d); login && opened.size() == 1) {
            login->EditUserId()->setEditText(QStringLiteral("kata"));
            login->EditPass()->setText(QStringLiteral("Titok12"));
            login->Belepes();
            return;
        }
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
    });
    main.statusBarClicked(50);          // the login
    EXPECT_TRUE(main.loggedIn());
    EXPECT_EQ(terminated, 0);
    // Once logged in, the LogItem action's text changes to offer logging in under another name.
    EXPECT_EQ(main.menuAction(QStringLiteral("LogItem"))->text(), QStringLiteral("Bejelentkezés - más névvel"));
    // Escape in the year-change window closes only that window; the terminate handler is not
    // called.
    main.statusBarClicked(250);         // the year change, left with Esc
    EXPECT_EQ(terminated, 0);
    // While logged in, LogItem logs out and shows the login window again, where Escape calls the
    // terminate handler once.
    main.runMenuItem(QStringLiteral("LogItem"));   // logout; Esc ends the program
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(main.loggedIn());
    EXPECT_EQ(session.userId, QStringLiteral("-"));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("LoginForm"), QStringLiteral("Nyit_Form"), QStringLiteral("LoginForm")}));
}

TEST_F(LoginTest, PasswordWindowClosesWhenNobodyIsLoggedIn)
{
    TFormPropMan main(session, *data);
    // prepare returns false while nobody is logged in.
    EXPECT_FALSE(main.passwdForm().prepare());
    // Setting the flag and userId directly, without Belepes, is enough for prepare to succeed and
    // fill IdEdit with the current user.
    main.setLoggedIn(true);
    session.userId = QStringLiteral("kata");
    EXPECT_TRUE(main.passwdForm().prepare());
    EXPECT_EQ(main.passwdForm().IdEdit()->text(), QStringLiteral("kata"));
}

} // namespace
} // namespace tovrin::test
