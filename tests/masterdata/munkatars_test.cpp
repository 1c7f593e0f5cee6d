// Users: the list without the system row, hashed passwords, the fixed login name, the
// administrator flag and the rights of ordinary users.
#include "masterdata_fixture.h"
#include "core/password.h"
#include "masterdata/munkatarsbrowse.h"

using namespace tovrin;

class MunkatarsBrowseTest : public test::MasterDataTest {
protected:
    // Prepares and opens the browse, failing the test with the status error text if opening goes
    // wrong.
    void show(MunkatarsBrowse &b)
    {
        b.prepareShow();
        const Status s = b.open();
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
    }
};

TEST_F(MunkatarsBrowseTest, AdministratorAddsAUserWithAHashedPassword)
{
    session.userId = QStringLiteral("admin");
    session.superUser = true;
    MunkatarsBrowse b(*data);
    show(b);
    // The system row with kod 0 is hidden, so only the administrator is listed.
    EXPECT_EQ(b.model()->rowCount(), 1) << "kod 0 is never listed";
    EXPECT_EQ(b.model()->value(0, QStringLiteral("munkat_userid")).toString(), QStringLiteral("admin"));

    ASSERT_TRUE(b.beginInsert().ok());
    EXPECT_EQ(b.value(QStringLiteral("munkat_superuser")).toInt(), 0);
    // A new row starts without administrator rights and with the login name still editable.
    EXPECT_TRUE(b.loginNameEditable());
    struct Step { const char *field; const char *value; const char *message; };
    // Each step fills one more field and posts, so the refusal moves on: name, login name,
    // password, then the check that the login name is free ("admin" already exists).
    const Step steps[] = {
        {"munkat_telepules", "Szeged", "A nev mező nem maradhat üresen!"},
        {"munkat_nev", "Kis Piroska", "A felhasználói név mező nem maradhat üresen!"},
        {"munkat_userid", "admin", "A jelszó mező nem maradhat üresen!"},
        {"uj_jelszo", "titok", "Ez a felhasználói név már foglalt!"},
    };
    for (const Step &s : steps) {
        b.setValue(QString::fromLatin1(s.field), QString::fromUtf8(s.value));
        PostOutcome o = b.post();
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message.text, QString::fromUtf8(s.message));
    }
    b.setValue(QStringLiteral("munkat_userid"), QStringLiteral("piroska"));
    b.setValue(QStringLiteral("munkat_iszam"), QStringLiteral("6720"));   // settlement already set: left alone
    PostOutcome o = b.post();
    ASSERT_TRUE(o.ok) << o.message.text.toStdString();
    // The column holds a hash that verifies against the typed password, not the password text.
    const QString stored = scalar(QStringLiteral("select munkat_passwd from munkat where munkat_userid = 'piroska'"));
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword(stored, QStringLiteral("titok")));
    EXPECT_EQ(b.record().indexOf(QStringLiteral("munkat_passwd")), -1) << "the stored hash is never read into the window";
    const QString kod = QString::number(b.currentKod());
    // Once the row is stored, the login name is locked.
    EXPECT_FALSE(b.loginNameEditable());

    // Editing without a new password keeps the stored one; the login name stays.
    b.setValue(QStringLiteral("munkat_telefon"), QStringLiteral("123"));
    EXPECT_TRUE(b.post().ok);
    // The edit was posted without a new password, and the stored hash is unchanged.
    EXPECT_EQ(scalar(QStringLiteral("select munkat_passwd from munkat where munkat_userid = 'piroska'")), stored);
    b.setValue(QStringLiteral("munkat_userid"), QStringLiteral("masik"));
    EXPECT_EQ(b.post().message.text, QStringLiteral("A felhasználói név nem módosítható!"));
    // cancel discards the rejected rename, so the log holds only the insert and one change.
    b.cancel();

    // Each log line ends with the name, the login name and the row's kod.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("MUNKATÁRS|Új tétel rögzítve: Kis Piroska; piroska; ") + kod,
                                       QStringLiteral("MUNKATÁRS|Módosítás rögzítve: Kis Piroska; piroska; ") + kod}));
}

TEST_F(MunkatarsBrowseTest, OrdinaryUsersNeedTheirRights)
{
    // bela has no _setup row, so he holds none of the three rights.
    exec(QStringLiteral("insert into munkat (munkat_nev, munkat_userid, munkat_passwd) values ('Kovács Béla', 'bela', 'x')"));
    exec(QStringLiteral("insert into hely (hely_iszam, hely_nev) values ('6720', 'Szeged')"));
    session.userId = QStringLiteral("bela");
    session.superUser = false;
    {
        MunkatarsBrowse b(*data);
        show(b);
        EXPECT_FALSE(b.beginInsert().ok());
        EXPECT_EQ(b.beginInsert().error(), QStringLiteral("Nincs jogosultsága új munkatárs felvételéhez!"));
        // Without the edit right, setValue returns false and the browse never leaves Browse state.
        EXPECT_FALSE(b.setValue(QStringLiteral("munkat_telefon"), QStringLiteral("1")));
        EXPECT_EQ(b.state(), EditState::Browse);
        DeleteOutcome d = b.deleteCurrent();
        EXPECT_EQ(d.kind, DeleteOutcome::Nothing);
        EXPECT_EQ(d.message.text, QStringLiteral("Nincs jogosultsága munkatárs törléséhez!"));
        // Three rows remain: the system row, the administrator and bela.
        EXPECT_EQ(count(QStringLiteral("select count(*) from munkat")), 3);
    }
    // This _setup row gives bela the insert and edit rights but not the delete right.
    exec(QStringLiteral("insert into _setup (userid, torzs_jog_munkatars_i, torzs_jog_munkatars_e, torzs_jog_munkatars_d) values ('bela', 1, 1, 0)"));
    MunkatarsBrowse b(*data);
    show(b);
    ASSERT_TRUE(b.beginInsert().ok());
    b.setValue(QStringLiteral("munkat_nev"), QStringLiteral("Új Ember"));
    b.setValue(QStringLiteral("munkat_userid"), QStringLiteral("uj"));
    b.setValue(MunkatarsBrowse::kNewPassword, QStringLiteral("jelszo"));
    b.setValue(QStringLiteral("munkat_iszam"), QStringLiteral("6720"));
    // With the settlement empty, the postal code fills it in from hely.
    EXPECT_EQ(b.text(QStringLiteral("munkat_telepules")), QStringLiteral("Szeged")) << "address help";
    b.setValue(QStringLiteral("munkat_superuser"), 1);
    // A non-administrator may not set the administrator flag, even on a new row.
    EXPECT_EQ(b.post().message.text, QStringLiteral("Adminisztrátori jogot csak adminisztrátor adhat!"));
    b.setValue(QStringLiteral("munkat_superuser"), 0);
    ASSERT_TRUE(b.post().ok);
    EXPECT_TRUE(b.setValue(QStringLiteral("munkat_telefon"), QStringLiteral("1")));
    ASSERT_TRUE(b.post().ok);
    // Without the delete right the delete does nothing, and the new row stays.
    EXPECT_EQ(b.deleteCurrent().kind, DeleteOutcome::Nothing);
    EXPECT_EQ(count(QStringLiteral("select count(*) from munkat where munkat_userid = 'uj'")), 1);
}

TEST_F(MunkatarsBrowseTest, OnlyAnAdministratorChangesAnAdministratorsRow)
{
    exec(QStringLiteral("insert into munkat (munkat_nev, munkat_userid, munkat_passwd) values ('Kovács Béla', 'bela', 'x')"));
    exec(QStringLiteral("insert into _setup (userid, torzs_jog_munkatars_i, torzs_jog_munkatars_e, torzs_jog_munkatars_d) values ('bela', 1, 1, 1)"));
    // Picks the lowest-kod administrator other than the system row.
    const int admin = scalar(QStringLiteral("select kod from munkat where munkat_superuser = 1 and kod <> 0 order by kod limit 1")).toInt();
    ASSERT_GT(admin, 0);
    const QString adminHash = scalar(QStringLiteral("select munkat_passwd from munkat where kod = %1").arg(admin));
    session.userId = QStringLiteral("bela");
    session.superUser = false;
    MunkatarsBrowse b(*data);
    show(b);
    ASSERT_TRUE(b.locateKod(admin));
    // A new password on the administrator's row would hand the account over.
    EXPECT_FALSE(b.setValue(MunkatarsBrowse::kNewPassword, QStringLiteral("atvettem")));
    EXPECT_EQ(b.state(), EditState::Browse);
    EXPECT_EQ(b.deleteCurrent().message.text, QStringLiteral("Adminisztrátort csak adminisztrátor törölhet!"));
    // The refused edit and delete left the administrator's hash and the row count as they were.
    EXPECT_EQ(scalar(QStringLiteral("select munkat_passwd from munkat where kod = %1").arg(admin)), adminHash);
    EXPECT_EQ(count(QStringLiteral("select count(*) from munkat")), 3);

    // His own row and other ordinary rows he may change, but not grant rights.
    const int own = scalar(QStringLiteral("select kod from munkat where munkat_userid = 'bela'")).toInt();
    ASSERT_TRUE(b.locateKod(own));
    EXPECT_TRUE(b.setValue(QStringLiteral("munkat_telefon"), QStringLiteral("1")));
    // A right value that differs from what is stored counts as granting and is refused; putting
    // back the stored 1 lets the post through.
    b.setValue(MunkatarsBrowse::kRightDelete, 0);
    EXPECT_EQ(b.post().message.text, QStringLiteral("Munkatárs jogosultságot csak adminisztrátor adhat!"));
    b.setValue(MunkatarsBrowse::kRightDelete, 1);
    EXPECT_TRUE(b.post().ok);
}

TEST_F(MunkatarsBrowseTest, AnAdministratorSetsTheRightsOfAUser)
{
    exec(QStringLiteral("insert into munkat (munkat_nev, munkat_userid, munkat_passwd) values ('Kovács Béla', 'bela', 'x')"));
    session.userId = QStringLiteral("admin");
    session.superUser = true;
    const int bela = scalar(QStringLiteral("select kod from munkat where munkat_userid = 'bela'")).toInt();
    // The three flags are concatenated, and the window count gives the number of bela's _setup
    // rows, so "/1" shows there is a single row.
    const char *rightsOf = "select concat(torzs_jog_munkatars_i, torzs_jog_munkatars_e, torzs_jog_munkatars_d, '/', count(*) over ())"
                           " from _setup where userid = 'bela'";
    struct Case { int i, e, d; const char *stored; };
    const Case cases[] = {
        {1, 1, 0, "110/1"},   // a user who never logged in gets his _setup row
        {0, 1, 1, "011/1"},   // and later changes go to the same row
    };
    for (const Case &c : cases) {
        // Each case opens a fresh browse, so the stored rights are read back from the table.
        MunkatarsBrowse b(*data);
        show(b);
        ASSERT_TRUE(b.locateKod(bela));
        b.setValue(MunkatarsBrowse::kRightInsert, c.i);
        b.setValue(MunkatarsBrowse::kRightEdit, c.e);
        b.setValue(MunkatarsBrowse::kRightDelete, c.d);
        ASSERT_TRUE(b.post().ok);
        EXPECT_EQ(scalar(QString::fromLatin1(rightsOf)), QString::fromLatin1(c.stored));
        EXPECT_EQ(b.value(MunkatarsBrowse::kRightEdit).toInt(), c.e) << "the list shows what was stored";
    }
    // What was granted is what the user then may do.
    session.userId = QStringLiteral("bela");
    session.superUser = false;
    MunkatarsBrowse asBela(*data);
    show(asBela);
    // MunkatarsRights is in insert, edit, delete order, matching the last case 0, 1, 1.
    EXPECT_EQ(asBela.rights(), (MunkatarsRights{false, true, true}));
}
