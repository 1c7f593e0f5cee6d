// Users: the list without the system row, hashed passwords, the fixed login name, the
// administrator flag and the rights of ordinary users.
#include "masterdata_fixture.h"
#include "core/password.h"
#include "masterdata/munkatarsbrowse.h"

using namespace tovrin;

class MunkatarsBrowseTest : public test::MasterDataTest {
protected:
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
    EXPECT_EQ(b.model()->rowCount(), 1) << "kod 0 is never listed";
    EXPECT_EQ(b.model()->value(0, QStringLiteral("munkat_userid")).toString(), QStringLiteral("admin"));

    ASSERT_TRUE(b.beginInsert().ok());
    EXPECT_EQ(b.value(QStringLiteral("munkat_superuser")).toInt(), 0);
    EXPECT_TRUE(b.loginNameEditable());
    struct Step { const char *field; const char *value; const char *message; };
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
    const QString stored = scalar(QStringLiteral("select munkat_passwd from munkat where munkat_userid = 'piroska'"));
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword(stored, QStringLiteral("titok")));
    EXPECT_EQ(b.record().indexOf(QStringLiteral("munkat_passwd")), -1) << "the stored hash is never read into the window";
    const QString kod = QString::number(b.currentKod());
    EXPECT_FALSE(b.loginNameEditable());

    // Editing without a new password keeps the stored one; the login name stays.
    b.setValue(QStringLiteral("munkat_telefon"), QStringLiteral("123"));
    EXPECT_TRUE(b.post().ok);
    EXPECT_EQ(scalar(QStringLiteral("select munkat_passwd from munkat where munkat_userid = 'piroska'")), stored);
    b.setValue(QStringLiteral("munkat_userid"), QStringLiteral("masik"));
    EXPECT_EQ(b.post().message.text, QStringLiteral("A felhasználói név nem módosítható!"));
    b.cancel();

    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("MUNKATÁRS|Új tétel rögzítve: Kis Piroska; piroska; ") + kod,
                                       QStringLiteral("MUNKATÁRS|Módosítás rögzítve: Kis Piroska; piroska; ") + kod}));
}

TEST_F(MunkatarsBrowseTest, OrdinaryUsersNeedTheirRights)
{
    exec(QStringLiteral("insert into munkat (munkat_nev, munkat_userid, munkat_passwd) values ('Kovács Béla', 'bela', 'x')"));
    exec(QStringLiteral("insert into hely (hely_iszam, hely_nev) values ('6720', 'Szeged')"));
    session.userId = QStringLiteral("bela");
    session.superUser = false;
    {
        MunkatarsBrowse b(*data);
        show(b);
        EXPECT_FALSE(b.beginInsert().ok());
        EXPECT_EQ(b.beginInsert().error(), QStringLiteral("Nincs jogosultsága új munkatárs felvételéhez!"));
        EXPECT_FALSE(b.setValue(QStringLiteral("munkat_telefon"), QStringLiteral("1")));
        EXPECT_EQ(b.state(), EditState::Browse);
        DeleteOutcome d = b.deleteCurrent();
        EXPECT_EQ(d.kind, DeleteOutcome::Nothing);
        EXPECT_EQ(d.message.text, QStringLiteral("Nincs jogosultsága munkatárs törléséhez!"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from munkat")), 3);
    }
    exec(QStringLiteral("insert into _setup (userid, torzs_jog_munkatars_i, torzs_jog_munkatars_e, torzs_jog_munkatars_d) values ('bela', 1, 1, 0)"));
    MunkatarsBrowse b(*data);
    show(b);
    ASSERT_TRUE(b.beginInsert().ok());
    b.setValue(QStringLiteral("munkat_nev"), QStringLiteral("Új Ember"));
    b.setValue(QStringLiteral("munkat_userid"), QStringLiteral("uj"));
    b.setValue(MunkatarsBrowse::kNewPassword, QStringLiteral("jelszo"));
    b.setValue(QStringLiteral("munkat_iszam"), QStringLiteral("6720"));
    EXPECT_EQ(b.text(QStringLiteral("munkat_telepules")), QStringLiteral("Szeged")) << "address help";
    b.setValue(QStringLiteral("munkat_superuser"), 1);
    EXPECT_EQ(b.post().message.text, QStringLiteral("Adminisztrátori jogot csak adminisztrátor adhat!"));
    b.setValue(QStringLiteral("munkat_superuser"), 0);
    ASSERT_TRUE(b.post().ok);
    EXPECT_TRUE(b.setValue(QStringLiteral("munkat_telefon"), QStringLiteral("1")));
    ASSERT_TRUE(b.post().ok);
    EXPECT_EQ(b.deleteCurrent().kind, DeleteOutcome::Nothing);
    EXPECT_EQ(count(QStringLiteral("select count(*) from munkat where munkat_userid = 'uj'")), 1);
}
