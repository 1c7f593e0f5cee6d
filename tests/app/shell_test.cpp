// The change log, the basic settings, the year change, the company record and the signed
// download check.
#include "qtprint.h"
#include "app_fixture.h"
#include "app/basicsettings.h"
#include "app/rtftext.h"
#include "app/version.h"
#include "app/company.h"
#include "app/secretseal.h"
#include "app/signedprogram.h"
#include "app/signedupdate.h"
#include "app/ui/alapform.h"
#include "app/ui/formpropman.h"
#include "app/ui/loglistaform.h"
#include "app/ui/nyitform.h"
#include "app/ui/vallalatform.h"
#include "core/maintable.h"
#include "db/changelog.h"
#include "modalanswer.h"
#include <QComboBox>
#include "core/ui/datebox.h"
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTextDocument>
#include <sodium.h>

namespace tovrin::test {
namespace {

// Fixture on top of AppTest, adding one helper that counts change-log rows for a single operation
// name.
class ShellTest : public AppTest {
protected:
    // The operation is spliced into the SQL text unquoted, so callers pass only fixed literals
    // that contain no apostrophe.
    int logRows(const QString &operation)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = '%1'").arg(operation)).toInt();
    }
};

// AddLogItem must take the date and time from the database and the user from the session, not from
// the client.
TEST_F(ShellTest, ChangeLogUsesTheServerClockAndTheUser)
{
    // Set before the write, because the row's user column is expected to equal it.
    session.userId = QStringLiteral("kata");
    ASSERT_TRUE(AddLogItem(*data, QStringLiteral("TESZT"), QStringLiteral("első")).ok());
    // The comparison is evaluated by the database, and its boolean comes back through scalar() as
    // the text "true".
    EXPECT_EQ(scalar(QStringLiteral("SELECT datum = current_date FROM _masterlog")), QStringLiteral("true"));
    const QString ido = scalar(QStringLiteral("SELECT ido FROM _masterlog"));
    // The hour may have one digit, hence "H:mm:ss".
    EXPECT_TRUE(QTime::fromString(ido, QStringLiteral("H:mm:ss")).isValid()) << ido.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT felhasznalo FROM _masterlog")), QStringLiteral("kata"));
    // A description fragment is matched as a substring: "ls" occurs inside the stored text, giving
    // a positive id, while an absent fragment gives -1.
    EXPECT_GT(FindLogItem(*data, QStringLiteral("TESZT"), QStringLiteral("ls")).value(), 0);
    EXPECT_EQ(FindLogItem(*data, QStringLiteral("TESZT"), QStringLiteral("nincs")).value(), -1);

    // The batch print's operation names are kept whole.
    for (const QString &op : {QStringLiteral("SZÁMLA NYOMTATÁS KEZDÉSE  "), QStringLiteral("SZÁMLA NYOMTATÁS LEÁLLÍTÁS  ")}) {
        // The trailing double blank must survive both the insert and the lookup that passes no
        // description.
        ASSERT_TRUE(AddLogItem(*data, op, QString()).ok());
        EXPECT_GT(FindLogItem(*data, op).value(), 0) << op.toStdString();
    }
}

TEST_F(ShellTest, EventListFilters)
{
    // Three rows fall in 2012 and one on the last day of 2011. The count of 3 with unchanged
    // filters depends on 2012 being the open year. The apostrophe is doubled here only for SQL.
    exec(QStringLiteral("INSERT INTO _masterlog (datum, ido, felhasznalo, muvelet, leiras) VALUES "
                        "('2012-03-01', '9:00:00', 'kata', 'BELÉPÉS', 'UserID: kata'),"
                        "('2012-03-02', '9:00:00', 'peti', 'BELÉPÉS', 'UserID: peti'),"
                        "('2012-03-02', '9:01:00', 'kata', 'PARTNER TÖRZS', 'Törölve: O''Brien Kft.'),"
                        "('2011-12-31', '9:00:00', 'kata', 'BELÉPÉS', 'tavalyi')"));
    // The list window is created from the manager's dialog context and only reads rows once open()
    // runs.
    TFormPropMan main(session, *data);
    TLogListaForm list(main.dialogContext());
    list.open();
    // Unchanged filters: everything dated in the open year.
    EXPECT_EQ(list.rowCount(), 3);
    // Refresh stays disabled until a filter changes, and Aktualizalas disables it again (see
    // below).
    EXPECT_FALSE(list.refreshButton()->isEnabled());

    list.userBox()->setCurrentIndex(list.userBox()->findText(QStringLiteral("kata")));
    EXPECT_TRUE(list.refreshButton()->isEnabled());
    list.operationBox()->setCurrentIndex(list.operationBox()->findText(QStringLiteral("BELÉPÉS")));
    list.Aktualizalas();
    // User plus operation leaves one row. The same user's 2011 login also matches both filters but
    // is outside the open year.
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_FALSE(list.refreshButton()->isEnabled());

    // Clearing the user removes that condition.
    list.userBox()->setCurrentIndex(0);
    list.Aktualizalas();
    EXPECT_EQ(list.rowCount(), 2);

    // A quote in the description filter is just a character.
    list.operationBox()->setCurrentIndex(0);
    // The description filter is a substring match, and the apostrophe must reach the query as
    // data, not as SQL.
    list.descriptionEdit()->setText(QStringLiteral("O'Brien"));
    list.Aktualizalas();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.leiras(0), QStringLiteral("Törölve: O'Brien Kft."));

    // Clearing the log.
    list.clearLog();
    // clearLog both empties the table and refreshes the view to zero rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _masterlog")), QStringLiteral("0"));
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(ShellTest, SettingsWindowLogsOnlyTheLoggedSettings)
{
    // The configuration is seeded before the manager is built, so load() copies these values into
    // the widgets.
    session.config.Copy = 3;
    session.config.InvPrinter1 = QStringLiteral("Régi nyomtató");
    session.config.InvPrinter1_1bin = QStringLiteral("259");
    session.config.InvPrinter1_2bin = QStringLiteral("258");
    session.config.szamla_cimzes_x = QStringLiteral("29");
    session.config.szamla_cimzes_y = QStringLiteral("38");
    session.config.Onteszt_csakakt = QStringLiteral("Igen");
    session.config.IngatlanAdatsor = IngatlanAdatsorChoices().first();
    session.config.szlaidosz = QStringLiteral("leolvasás dátuma");
    session.config.KeyWait = 1500;
    session.config.Penzint_Letet_Fizmod = 14;
    TFormPropMan main(session, *data);
    TAlapForm &form = main.alapForm();

    // "Példány:" alone: stored, not logged.
    form.load();
    // Only the copy count changes. It is stored and written to the ini file but produces no log
    // row.
    form.copyBox()->setValue(5);
    form.Mentes();
    EXPECT_EQ(session.config.Copy, 5);
    EXPECT_EQ(logRows(QStringLiteral("ALAP BEÁLLÍTÁSOK")), 0);
    EXPECT_TRUE(QFile::exists(programDir() + QStringLiteral("kesk_szamla.ini")));

    // The invoice printer: one line with the new name.
    form.load();
    // values() and setValues() round-trip all fields through one BasicSettings struct rather than
    // widget by widget.
    BasicSettings v = form.values();
    v.invPrinter1 = QStringLiteral("Új nyomtató");
    form.setValues(v);
    form.Mentes();
    EXPECT_EQ(session.config.InvPrinter1, QStringLiteral("Új nyomtató"));
    // Exactly one logged row, whose text carries the new printer name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'ALAP BEÁLLÍTÁSOK'")),
              QStringLiteral("Számla első példányát nyomtató eszköz módosítása: Új nyomtató"));

    // No payment method chosen: 14.
    session.config.Penzint_Letet_Fizmod = 3;
    // Seeded with 3 first, so reading back 14 shows the fallback for an empty choice rather than
    // an untouched old value.
    form.load();
    // An index of -1 means the combo box has no selection.
    form.fizmodBox()->setCurrentIndex(-1);
    form.Mentes();
    EXPECT_EQ(session.config.Penzint_Letet_Fizmod, 14);

    // The pay-by-phone code: cash and transfer ticked at first; unticking transfer is logged.
    form.load();
    // Each item is checkable and carries its numeric payment code under Qt::UserRole.
    QListWidget *qr = form.qrFizmodList();
    QStringList ticked;
    for (int i = 0; i < qr->count(); ++i)
        if (qr->item(i)->checkState() == Qt::Checked)
            ticked << qr->item(i)->text();
    ticked.sort();
    // The ticked texts are sorted before comparing, so the list's display order does not matter.
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("Készpénz"), QStringLiteral("Átutalás")}));
    // Unticks the item whose code is 2, leaving only code 1 ticked.
    for (int i = 0; i < qr->count(); ++i)
        if (qr->item(i)->data(Qt::UserRole).toInt() == 2)
            qr->item(i)->setCheckState(Qt::Unchecked);
    form.Mentes();
    // The setting is stored as a list of codes. With one left, it is just "1".
    EXPECT_EQ(session.config.QrKodFizmodok, QStringLiteral("1"));
    // Two rows in total: the printer change above and this one.
    EXPECT_EQ(logRows(QStringLiteral("ALAP BEÁLLÍTÁSOK")), 2);
}

// Exercises the conversion functions directly, without any window.
TEST(BasicSettingsRules, NonNumbersAndLines)
{
    TMainTable c;
    c.szamla_cimzes_x = QStringLiteral("abc");
    c.InvPrinter1_1bin = QString();
    c.InvPrinter1_2bin = QStringLiteral("x");
    const BasicSettings v = BasicSettingsFrom(c);
    // A non-numeric position becomes 0, and an empty or non-numeric input bin becomes 259 or 258.
    EXPECT_EQ(v.cimzesX, 0);
    EXPECT_EQ(v.bin1, 259);
    EXPECT_EQ(v.bin2, 258);
    BasicSettings n = v;
    n.cimzesY = 40;
    n.printer = QStringLiteral("P");
    // The bins and x appear in the returned lines although n left them alone. Their stored texts
    // ("", "x", "abc") differ from the normalised values, so applying n rewrites and reports them.
    const QStringList lines = ApplyBasicSettings(c, n);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Alapnyomtató módosítása: P"), QStringLiteral("Számla 1. példányait nyomtató bemenet: 259"),
                                  QStringLiteral("Számla 2. példányait nyomtató bemenet: 258"),
                                  QStringLiteral("Ablakos boríték címzés ablak hely (x) módosítása: 0"),
                                  QStringLiteral("Ablakos boríték címzés ablak hely (y) módosítása: 40")}));
}

TEST_F(ShellTest, YearChangeClosesChildWindowsAndShowsTheYear)
{
    TFormPropMan main(session, *data);
    // The menu item opens the log list as a child window of the manager.
    main.runMenuItem(QStringLiteral("Loglistzs1"));
    ASSERT_NE(main.findChildWindow(TLogListaForm::kName), nullptr);
    // Choosing it again brings the open one forward.
    QWidget *first = main.findChildWindow(TLogListaForm::kName);
    // Running the item again must return the same window pointer instead of opening a second one.
    main.runMenuItem(QStringLiteral("Loglistzs1"));
    EXPECT_EQ(main.findChildWindow(TLogListaForm::kName), first);

    // ModalAnswer intercepts dialogs as they open. The callback fills in the year-opening dialog
    // and confirms it, so yearChange() does not block.
    ModalAnswer answer;
    answer.onDialog([](QDialog *d) {
        if (auto *f = qobject_cast<TNyit_Form *>(d)) {
            f->yearBox()->setValue(2013);
            f->Rogzit();
        }
    });
    main.yearChange();
    // Child windows are closed with deferred deletion, so posted DeferredDelete events must be
    // delivered before the lookup can return null.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.findChildWindow(TLogListaForm::kName), nullptr);
    // Status field 1 shows the year with a leading blank.
    EXPECT_EQ(main.statusText(1), QStringLiteral(" ÉV: 2013"));
    EXPECT_EQ(session.openYear, 2013);
    EXPECT_EQ(session.openYearStart, QDate(2013, 1, 1));
    // A fresh table read back from the program directory proves the year was written to the ini
    // file, not only to the session.
    TMainTable reread;
    ASSERT_TRUE(ReadIniSettings(reread, programDir()).ok());
    EXPECT_EQ(reread.NyitottEv, 2013);
}

TEST_F(ShellTest, CompanyDefaultsAndLogging)
{
    // Fills empty fields of the first company row with the given year and code.
    ASSERT_TRUE(ApplyCompanyDefaults(db(), 2024, QStringLiteral("A1234567890B")).ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT nyitva FROM vallalat ORDER BY kod LIMIT 1")), QStringLiteral("2024"));
    // The code is padded with blanks to 16 characters: 12 characters plus 4 blanks.
    EXPECT_EQ(scalar(QStringLiteral("SELECT otp_felad_kod FROM vallalat ORDER BY kod LIMIT 1")), QStringLiteral("A1234567890B    "));
    // A filled value stays.
    ASSERT_TRUE(ApplyCompanyDefaults(db(), 2030, QStringLiteral("ZZZ")).ok());
    // A second call with other values leaves the year already stored in place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nyitva FROM vallalat ORDER BY kod LIMIT 1")), QStringLiteral("2024"));

    EXPECT_EQ(CompanyChangeText(QStringLiteral("va_nev"), QStringLiteral("Új Kft.")), QStringLiteral("Módosítás: Név = Új Kft."));
    // Credential and bank-group columns give no text at all, so a change to them never produces a
    // log line.
    for (const char *c : {"nav_password", "nav_xmlkey1", "nav_xmlkey2", "nav_loginname", "va_banksz_csop", "va_banksz_vez_int"})
        EXPECT_FALSE(CompanyChangeText(QString::fromLatin1(c), QStringLiteral("x")).has_value()) << c;
}

TEST_F(ShellTest, CompanyWindowStoresSecretsSealedAndNeverLogsThem)
{
    // libsodium must be initialised before keys are generated.
    ASSERT_EQ(sodium_init() >= 0, true);
    // A box keypair: the public half goes into the settings file that the form seals with, while
    // the secret half stays in the test to open the stored value.
    unsigned char pk[crypto_box_PUBLICKEYBYTES], sk[crypto_box_SECRETKEYBYTES];
    crypto_box_keypair(pk, sk);
    const QString pub = QString::fromLatin1(QByteArray(reinterpret_cast<char *>(pk), sizeof pk).toBase64());
    const QString sec = QString::fromLatin1(QByteArray(reinterpret_cast<char *>(sk), sizeof sk).toBase64());
    TovrinSettings settings;
    settings.navCredentialKey = pub;
    // Written before the manager and window are created.
    ASSERT_TRUE(WriteTovrinSettings(settings, programDir()).ok());

    TFormPropMan main(session, *data);
    TVallalatForm &form = main.vallalatForm();
    form.open();
    ASSERT_EQ(form.rowCount(), 1);
    // Outside editing, save is disabled and exit enabled. A user change swaps them.
    EXPECT_FALSE(form.RogzitesButton()->isEnabled());
    EXPECT_TRUE(form.KilepesButton()->isEnabled());

    form.edit(QStringLiteral("va_nev"))->setText(QStringLiteral("Tovrin Kft."));
    // Each programmatic edit is followed by userChanged() with the column name, which the test
    // relies on to put the form into editing.
    form.userChanged(QStringLiteral("va_nev"));
    form.edit(QStringLiteral("nav_password"))->setText(QStringLiteral("NagyonTitkos1"));
    form.userChanged(QStringLiteral("nav_password"));
    EXPECT_TRUE(form.editing());
    EXPECT_TRUE(form.RogzitesButton()->isEnabled());
    EXPECT_FALSE(form.KilepesButton()->isEnabled());
    // Rogzites() returns true when the row was written.
    ASSERT_TRUE(form.Rogzites());

    const QString stored = scalar(QStringLiteral("SELECT nav_password FROM vallalat WHERE kod = 3"));
    // The column holds a sealed value that opens with the keypair back to the typed text.
    EXPECT_TRUE(IsSealedSecret(stored));
    EXPECT_EQ(OpenSealedSecret(stored, pub, sec).value(), QStringLiteral("NagyonTitkos1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT va_nev FROM vallalat WHERE kod = 3")), QStringLiteral("Tovrin Kft."));
    // No log row may contain the plaintext, while the ordinary name change is logged once.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _masterlog WHERE leiras LIKE '%NagyonTitkos1%'")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'VÁLLALAT TÖRZS' AND leiras = 'Módosítás: Név = Tovrin Kft.'")),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _masterlog WHERE leiras = 'Módosítás rögzítése!'")), QStringLiteral("1"));
    // The password box shows nothing of the stored value.
    EXPECT_TRUE(form.edit(QStringLiteral("nav_password"))->text().isEmpty());
    // The box is cleared after saving and keeps password echo.
    EXPECT_EQ(form.edit(QStringLiteral("nav_password"))->echoMode(), QLineEdit::Password);

    // Saving again without typing a password keeps the stored one.
    form.edit(QStringLiteral("va_varos"))->setText(QStringLiteral("Budapest"));
    form.userChanged(QStringLiteral("va_varos"));
    ASSERT_TRUE(form.Rogzites());
    // An empty password box means keep, so the stored sealed text stays byte for byte.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nav_password FROM vallalat WHERE kod = 3")), stored);

    // Cancelling logs the cancel.
    form.edit(QStringLiteral("va_cim"))->setText(QStringLiteral("Fő utca 1."));
    form.userChanged(QStringLiteral("va_cim"));
    // Visszavonas discards the pending address and logs the cancel.
    form.Visszavonas();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _masterlog WHERE leiras = 'Módosítás elvetése!'")), QStringLiteral("1"));
    // coalesce lets both NULL and an empty string compare as empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT coalesce(va_cim, '') FROM vallalat WHERE kod = 3")), QString());
}

TEST_F(ShellTest, CompanyWindowRefusesASecretWithoutAKey)
{
    TFormPropMan main(session, *data);
    TVallalatForm &form = main.vallalatForm();
    form.open();
    // A secret column is edited while no credential key has been written to the settings.
    form.edit(QStringLiteral("nav_xmlkey1"))->setText(QStringLiteral("kulcs"));
    form.userChanged(QStringLiteral("nav_xmlkey1"));
    // Created before the save so it collects the refusal message.
    ModalAnswer answer;
    // The save is refused with exactly one message naming the missing setting. The form stays in
    // editing and the column stays empty.
    EXPECT_FALSE(form.Rogzites());
    ASSERT_EQ(answer.texts.size(), 1);
    EXPECT_TRUE(answer.texts[0].contains(QStringLiteral("NavCredentialKey")));
    EXPECT_TRUE(form.editing());
    EXPECT_EQ(scalar(QStringLiteral("SELECT coalesce(nav_xmlkey1, '') FROM vallalat WHERE kod = 3")), QString());
}

TEST_F(ShellTest, CompanyWindowKeepsOnlyAWellFormedBic)
{
    TFormPropMan main(session, *data);
    TVallalatForm &form = main.vallalatForm();
    form.open();
    struct Case {
        QString typed;
        QString stored;   // empty: refused, nothing stored
    };
    // Eight or eleven plain letters or digits are accepted and upper-cased. For "gibahuhbxxx" the
    // row gets "GIBAHUHBXXX", while the log line at the check below quotes the text as typed.
    const QList<Case> cases = {
        {QStringLiteral("OTPVHUH"), {}},          // 7 characters
        {QStringLiteral("OTPVHUHB12"), {}},       // 10 characters
        {QStringLiteral("OTPV-HUHB"), {}},        // a sign
        {QStringLiteral("OTPVHUHÉ"), {}},         // an accented letter
        {QStringLiteral("OTPVHUHB"), QStringLiteral("OTPVHUHB")},
        {QStringLiteral("giba hu hb xxx"), {}},    // blanks inside
        {QStringLiteral("gibahuhbxxx"), QStringLiteral("GIBAHUHBXXX")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QLineEdit *bic = form.edit(QStringLiteral("va_bic"));
        ASSERT_NE(bic, nullptr);
        bic->setText(c.typed);
        form.userChanged(QStringLiteral("va_bic"));
        // A fresh collector per case, so each refused case counts only its own message.
        ModalAnswer answer;
        const bool saved = form.Rogzites();
        EXPECT_EQ(saved, !c.stored.isEmpty());
        if (saved) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT va_bic FROM vallalat WHERE kod = 3")), c.stored);
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'VÁLLALAT TÖRZS' AND leiras = 'Módosítás: BIC = %1'")
                                 .arg(c.typed)),
                      QStringLiteral("1"));
        } else {
            ASSERT_EQ(answer.texts.size(), 1);
            EXPECT_TRUE(answer.texts[0].contains(QStringLiteral("BIC"))) << answer.texts[0].toStdString();
            EXPECT_TRUE(form.editing());
            // Cancelling after a refusal returns the form to non-editing before the next case.
            form.Visszavonas();
        }
    }
}

// The postal code has a field of its own, and a postal code is four digits.
TEST_F(ShellTest, CompanyWindowKeepsAFourDigitPostalCode)
{
    TFormPropMan main(session, *data);
    TVallalatForm &form = main.vallalatForm();
    form.open();
    QLineEdit *irsz = form.edit(QStringLiteral("va_iranyitoszam"));
    ASSERT_NE(irsz, nullptr);
    for (const char *typed : {"Buda", "105", "1052"}) {
        SCOPED_TRACE(typed);
        // Focus plus select-all makes each typed sequence replace the previous one instead of
        // appending.
        irsz->setFocus();
        irsz->selectAll();
        for (const QChar ch : QString::fromLatin1(typed)) {   // typed as the keyboard would
            // Key code 0 with the character as the event text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(irsz, &press);
        }
        form.userChanged(QStringLiteral("va_iranyitoszam"));
        ModalAnswer answer;
        const bool saved = form.Rogzites();
        // Only "1052" saves. The letters and the three-digit value are refused with a message
        // about four digits.
        EXPECT_EQ(saved, qstrcmp(typed, "1052") == 0);
        if (!saved) {
            ASSERT_EQ(answer.texts.size(), 1);
            EXPECT_TRUE(answer.texts[0].contains(QStringLiteral("négy számjegy"))) << answer.texts[0].toStdString();
            form.Visszavonas();
        }
    }
    // After the loop the row holds the one accepted value, logged once.
    EXPECT_EQ(scalar(QStringLiteral("SELECT va_iranyitoszam FROM vallalat WHERE kod = 3")), QStringLiteral("1052"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _masterlog WHERE leiras = 'Módosítás: Irányítószám = 1052'")), QStringLiteral("1"));
    // The database keeps the rule too.
    EXPECT_FALSE(QSqlQuery(db()).exec(QStringLiteral("UPDATE vallalat SET va_iranyitoszam = 'Buda' WHERE kod = 3")));
}

TEST(VersionHistory, ShippedFileReads)
{
    // TOVRIN_SOURCE_DIR is a string macro joined with the literal at compile time.
    QFile f(QStringLiteral(TOVRIN_SOURCE_DIR "/src/app/verzio.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument doc;
    // RtfToHtml turns the RTF bytes into HTML that QTextDocument renders as plain text.
    doc.setHtml(RtfToHtml(f.readAll()));
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Tovrin 2006 – verziótörténet")));
    EXPECT_TRUE(text.contains(QStringLiteral("V") + GetVersionText())) << text.toStdString();
    // No backslash left means every control word was consumed, not shown.
    EXPECT_FALSE(text.contains(QLatin1Char('\\')));
    EXPECT_FALSE(text.contains(QStringLiteral("Liberation Sans;")));   // the font table is not text

    // Code-page escapes, groups and bold runs.
    doc.setHtml(RtfToHtml(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\b Sz\\'e1mla}\\par \\'f5r\\u369?s}")));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Számla\nőrűs"));
    EXPECT_EQ(VersionText(QStringLiteral("1.2.7.0")), QStringLiteral("1.27"));
}

// Each test gets a fresh signing keypair, the base64 public key, a small shell script and its
// detached signature.
class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(pk, sk);
        publicKey = QString::fromLatin1(QByteArray(reinterpret_cast<char *>(pk), sizeof pk).toBase64());
        program = QByteArray("#!/bin/sh\necho frissites\n");
        signature = sign(program);
    }
    // The signature length is fixed, so no length output is requested.
    QByteArray sign(const QByteArray &data)
    {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()), data.size(), sk);
        return sig;
    }
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    QString publicKey;
    QByteArray program;
    QByteArray signature;
};

TEST_F(SignatureTest, SoundDownloadIsInstalled)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("updater"));
    // Verifies the signature, then writes the bytes to the target path with owner execute
    // permission.
    ASSERT_TRUE(InstallSignedProgram(program, signature, publicKey, target).ok());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), program);
    EXPECT_TRUE(f.permissions() & QFileDevice::ExeOwner);
    // The signature may also come as base64 text.
    EXPECT_TRUE(VerifyDetachedSignature(program, signature.toBase64(), publicKey).ok());
}

TEST_F(SignatureTest, TamperedDownloadIsRefusedAndDeleted)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("updater"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old updater");
    }
    QByteArray tampered = program;
    // Changing one byte is enough for the signature to fail.
    tampered[3] = 'X';
    const Status s = InstallSignedProgram(tampered, signature, publicKey, target);
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("aláírása nem egyezik")));
    EXPECT_FALSE(QFile::exists(target));

    // Other keys, no key, a missing signature: refused as well.
    unsigned char pk2[crypto_sign_PUBLICKEYBYTES], sk2[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk2, sk2);
    // Checks a key from another pair, an empty key and an empty signature.
    EXPECT_FALSE(VerifyDetachedSignature(program, signature, QString::fromLatin1(QByteArray(reinterpret_cast<char *>(pk2), sizeof pk2).toBase64())).ok());
    EXPECT_FALSE(VerifyDetachedSignature(program, signature, QString()).ok());
    EXPECT_FALSE(VerifyDetachedSignature(program, QByteArray(), publicKey).ok());
}

TEST(Downloads, OnlyHttps)
{
    // Only the https scheme is allowed. http, file and an empty URL are refused.
    EXPECT_TRUE(IsAllowedDownloadUrl(QUrl(QStringLiteral("https://frissites.example.hu/updater"))));
    EXPECT_FALSE(IsAllowedDownloadUrl(QUrl(QStringLiteral("http://frissites.example.hu/updater"))));
    EXPECT_FALSE(IsAllowedDownloadUrl(QUrl(QStringLiteral("file:///tmp/updater"))));
    EXPECT_FALSE(IsAllowedDownloadUrl(QUrl()));
    Downloader d;
    // Whether refused by scheme or unreachable on port 1, the request cannot succeed.
    EXPECT_FALSE(d.get(QUrl(QStringLiteral("http://127.0.0.1:1/x"))).ok());
}

// The update and the remote help: the program runs only when its signature verifies, and
// each step that fails says which it was.
TEST_F(SignatureTest, FetchVerifyAndStartRunsOnlyASignedProgram)
{
    QTemporaryDir dir;
    const QString ran = dir.filePath(QStringLiteral("ran"));
    // When run, the script writes a marker file, so the test can tell whether it was started.
    const QByteArray marker = "#!/bin/sh\necho elindult > '" + ran.toUtf8() + "'\n";
    const QUrl programUrl(QStringLiteral("https://frissites.example/updater"));
    const QUrl signatureUrl(QStringLiteral("https://frissites.example/updater.sig"));
    struct Case { QUrl program; QByteArray body; QByteArray sig; bool reachable; SignedProgramOutcome::Stage stage; };
    // Cases: a signed https download starts; an http address stops first; an unreachable fetcher
    // fails the download; a body with an extra line under the original signature fails
    // verification.
    const Case cases[] = {
        {programUrl, marker, sign(marker), true, SignedProgramOutcome::Started},
        {QUrl(QStringLiteral("http://frissites.example/updater")), marker, sign(marker), true, SignedProgramOutcome::AddressRefused},
        {programUrl, marker, sign(marker), false, SignedProgramOutcome::DownloadFailed},
        {programUrl, marker + "rm -rf ~\n", sign(marker), true, SignedProgramOutcome::NotVerified},
    };
    for (const Case &c : cases) {
        QFile::remove(ran);
        const QString target = dir.filePath(QStringLiteral("updater"));
        QStringList fetched;
        // The lambda stands in for the network and records each URL requested.
        const SignedProgramOutcome o = FetchVerifyAndStart(
            {c.program, signatureUrl, publicKey, target, dir.path()}, [&](const QUrl &url) -> Result<QByteArray> {
                fetched << url.toString();
                if (!c.reachable)
                    return Result<QByteArray>::failure(QStringLiteral("Host not found"));
                return url == signatureUrl ? c.sig : c.body;
            });
        EXPECT_EQ(o.stage, c.stage) << c.program.toString().toStdString();
        if (c.stage == SignedProgramOutcome::Started) {
            // The program is fetched before its signature.
            EXPECT_EQ(fetched, (QStringList{programUrl.toString(), signatureUrl.toString()}));
            // The program starts asynchronously, so the marker is polled for up to 100 × 20 ms = 2
            // s.
            for (int i = 0; i < 100 && !QFile::exists(ran); ++i)
                QThread::msleep(20);
            EXPECT_TRUE(QFile::exists(ran));
        } else {
            EXPECT_FALSE(o.error.isEmpty());
            // A short wait gives any wrongly started program time to write the marker.
            QThread::msleep(100);
            EXPECT_FALSE(QFile::exists(ran));
        }
        // After a failed check the downloaded file is removed from the target path.
        if (c.stage == SignedProgramOutcome::NotVerified) {
            EXPECT_FALSE(QFile::exists(target));   // never left to be started by hand
        }
    }
}

} // namespace
} // namespace tovrin::test
