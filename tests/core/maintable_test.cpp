/*
 * Tests reading and writing the settings file into a TMainTable through ReadIniSettings and
 * WriteIniSettings, each test in a fresh temporary folder. A missing file leaves the table
 * untouched, and missing keys get defaults. A value that is not a number stops the read with an
 * error: earlier values are read, and later ones keep what the table held. Writing merges into the
 * existing file, and the password in memory is never written. After a stopped read, the unread
 * keys are written back as the file had them.
 */
#include "core/inifile.h"
#include "core/maintable.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// A temporary folder path with a trailing slash, plus helpers to write raw bytes to the settings
// file and load it back. Expected paths in the tests are built from this same string.
struct IniDir {
    QTemporaryDir tmp;
    QString dir() const { return tmp.path() + QLatin1Char('/'); }
    void write(const QByteArray &text) const
    {
        QFile f(iniFilePath(dir()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bytes are written as given, so a test controls line ends, comments and encoding exactly.
        f.write(text);
    }
    // value() assumes the load worked. It is only used after a successful write.
    IniFile read() const { return IniFile::load(iniFilePath(dir())).value(); }
};

} // namespace

TEST(MainTable, MissingFileReadsNothing)
{
    IniDir d;
    TMainTable t;
    // A value set beforehand survives, showing that a missing file does not reset the table to
    // defaults.
    t.Database = QStringLiteral("previous");
    EXPECT_TRUE(ReadIniSettings(t, d.dir()).ok());
    EXPECT_EQ(t.Database, QStringLiteral("previous"));
    EXPECT_EQ(t.Copy, 0);
    // Reading never creates the file.
    EXPECT_FALSE(QFile::exists(iniFilePath(d.dir())));
}

TEST(MainTable, EmptyFileGivesDefaults)
{
    IniDir d;
    // A file without any of the program's sections still reads successfully and yields every
    // default.
    d.write("[Other]\r\nx=1\r\n");
    TMainTable t;
    // The date argument sets SavedDate: 2026-03-01 gives 2026-02-28.
    ASSERT_TRUE(ReadIniSettings(t, d.dir(), QDate(2026, 3, 1)).ok());
    EXPECT_EQ(t.Copy, 3);
    EXPECT_EQ(t.Penzint_Letet_Fizmod, 14);
    EXPECT_EQ(t.Database, QStringLiteral("Kesk_Data"));
    EXPECT_EQ(t.User, QStringLiteral("KeskUser"));
    EXPECT_EQ(t.Port, 5432);
    EXPECT_TRUE(t.Password.isEmpty());
    EXPECT_EQ(t.ColorBack, 13429503);
    EXPECT_EQ(t.KeyWait, 1500);
    EXPECT_EQ(t.NyitottEv, 2012);
    EXPECT_EQ(t.szlaidosz, QStringLiteral("leolvasás dátuma"));
    EXPECT_EQ(t.IngatlanAdatsor, QStringLiteral("Utca + Házszám + Lépcsőház + Ajtó + HRSZ"));
    // The directory default is the folder the settings were read from.
    EXPECT_EQ(t.def_penzint_directory, d.dir());
    EXPECT_TRUE(t.def_szamla_PDF_directory.isEmpty());
    EXPECT_EQ(t.InvPrinter1_1bin, QStringLiteral("259"));
    EXPECT_EQ(t.SavedDate, QStringLiteral("2026-02-28"));
    // A missing backup folder falls back to the program's "saved" folder, which is created.
    EXPECT_EQ(t.SaveDir, d.dir() + QStringLiteral("saved"));
    EXPECT_TRUE(QDir(t.SaveDir).exists());
}

TEST(MainTable, BadNumberStopsTheReadWhereItIs)
{
    IniDir d;
    // The sections come in the order Invoice, DataBase, Ev, PrinterManager. The bad NyitottEv
    // value is met in the third, so values before it are read and Printer after it is not.
    d.write("[Invoice]\r\nCopy=2\r\nMasodBiz=Bizonylat\r\n[DataBase]\r\nHost=db.local\r\nPort=5433\r\n"
            "[Ev]\r\nNyitottEv=kettőezer\r\n[PrinterManager]\r\nPrinter=HP\r\n");
    TMainTable t;
    // These preset values show what a stopped read leaves alone: NyitottEv keeps 2020 because its
    // text is not a number, and Printer keeps its value because it comes after the stop.
    t.Printer = QStringLiteral("elozo");
    t.NyitottEv = 2020;
    const Status st = ReadIniSettings(t, d.dir());
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), QStringLiteral("Hiányzó Kesk_szamla.ini fájl, a betöltés megszakadt!"));
    EXPECT_EQ(t.Copy, 2);
    EXPECT_EQ(t.MasodBiz, QStringLiteral("Bizonylat"));
    EXPECT_EQ(t.Host, QStringLiteral("db.local"));
    EXPECT_EQ(t.Port, 5433);
    EXPECT_EQ(t.NyitottEv, 2020);
    EXPECT_EQ(t.Printer, QStringLiteral("elozo"));
}

TEST(MainTable, WriteKeepsForeignKeysAndNeverWritesThePassword)
{
    IniDir d;
    // Sajat and Regi are keys the program does not read. The Password in the file is the one
    // expected on disk after the write.
    d.write("[Invoice]\r\nSajat=marad\r\n[Colors]\r\nRegi=eltunik\r\n[DataBase]\r\nPassword=titok\r\n");
    TMainTable t;
    ASSERT_TRUE(ReadIniSettings(t, d.dir()).ok());
    EXPECT_EQ(t.Password, QStringLiteral("titok"));   // an existing key is still read
    t.NyitottEv = 2027;
    t.MasodBiz = QStringLiteral("Díjbekérő");
    t.Password = QStringLiteral("uj-titok");
    ASSERT_TRUE(WriteIniSettings(t, d.dir()).ok());

    const IniFile ini = d.read();
    // The unknown Invoice key survives the write. The Colors section is rebuilt with only the
    // program's six keys, in a fixed order, so Regi disappears.
    EXPECT_EQ(ini.value(QStringLiteral("Invoice"), QStringLiteral("Sajat")), QStringLiteral("marad"));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Colors"), QStringLiteral("Regi")));
    // The password on disk stays the one from the file. The changed value in memory is not
    // written.
    EXPECT_EQ(ini.value(QStringLiteral("DataBase"), QStringLiteral("Password")), QStringLiteral("titok"));
    EXPECT_FALSE(QFile(iniFilePath(d.dir())).readAll().contains("uj-titok"));
    // The backup section's name includes the folder path, so each folder has its own section.
    EXPECT_TRUE(ini.hasKey(QStringLiteral("SaveMan_") + d.dir(), QStringLiteral("SaveDir")));
    EXPECT_EQ(ini.keys(QStringLiteral("Colors")),
              (QStringList{"Main", "Back", "Window", "Edit", "Navi", "NyomtSor"}));

    TMainTable back;
    ASSERT_TRUE(ReadIniSettings(back, d.dir()).ok());
    EXPECT_EQ(back.NyitottEv, 2027);
    EXPECT_EQ(back.MasodBiz, QStringLiteral("Díjbekérő"));
    EXPECT_EQ(back.Copy, 3);
}

TEST(MainTable, WriteCreatesTheFileWithEmptyConnectionValues)
{
    IniDir d;
    TMainTable t;   // nothing was read: the connection values are empty
    ASSERT_TRUE(WriteIniSettings(t, d.dir()).ok());
    const IniFile ini = d.read();
    EXPECT_TRUE(ini.hasKey(QStringLiteral("DataBase"), QStringLiteral("Host")));
    // Passing x as the fallback shows that the stored Host value is empty rather than absent.
    EXPECT_TRUE(ini.value(QStringLiteral("DataBase"), QStringLiteral("Host"), QStringLiteral("x")).isEmpty());
}

TEST(IniFile, ParsesCaseInsensitivelyAndOlderAnsiFiles)
{
    // Section and key names match regardless of case, blanks around '=' are dropped, and an older
    // ANSI-encoded value decodes to the same text as its UTF-8 form.
    const IniFile ini = IniFile::parse(QByteArray("[invoice]\r\nMASODBIZ = D\xed" "jbek\xe9r\xf5\r\n"));
    EXPECT_EQ(ini.value(QStringLiteral("Invoice"), QStringLiteral("MasodBiz")), QStringLiteral("Díjbekérő"));
}

TEST(MainTable, AStoppedReadWritesTheRestBackAsTheFileHadIt)
{
    IniDir d;
    // The SaveMan section name carries the folder path, so it is built at run time.
    const QString saveMan = QStringLiteral("[SaveMan_") + d.dir() + QStringLiteral("]\r\n");
    // The comment lines check that comments survive a rewrite. The letter O in 2O13 makes
    // NyitottEv unreadable, so the read stops there and the keys after it stay unread.
    d.write("; kesk_szamla.ini of the front desk\r\n[Colors]\r\n; house colours\r\nMain=111\r\n"
            "[Ev]\r\nNyitottEv=2O13\r\n[PrinterManager]\r\nPrinter=HP LaserJet\r\nInvPrinter1=Szamla\r\n"
            "InvPrinter1_1bin=7\r\n" + (saveMan + QStringLiteral("SaveDay=5\r\nSaveDir=/mentes\r\n")).toUtf8());
    TMainTable t;
    ASSERT_FALSE(ReadIniSettings(t, d.dir()).ok());
    EXPECT_EQ(t.ColorMain, 111);
    // Colors comes before the stop and was read, so its changed value is written. Keys after the
    // stop go back with their text from the file.
    t.ColorMain = 222;   // a key that was read is written from memory
    ASSERT_TRUE(WriteIniSettings(t, d.dir()).ok());

    const IniFile ini = d.read();
    const QString section = QStringLiteral("SaveMan_") + d.dir();
    const struct { const char *section; const char *key; QString value; } cases[] = {
        {"Ev", "NyitottEv", QStringLiteral("2O13")},
        {"PrinterManager", "Printer", QStringLiteral("HP LaserJet")},
        {"PrinterManager", "InvPrinter1", QStringLiteral("Szamla")},
        {"PrinterManager", "InvPrinter1_1bin", QStringLiteral("7")},
        {nullptr, "SaveDay", QStringLiteral("5")},
        {nullptr, "SaveDir", QStringLiteral("/mentes")},
        {"Colors", "Main", QStringLiteral("222")},
    };
    for (const auto &c : cases) {
        const QString s = c.section ? QString::fromLatin1(c.section) : section;
        EXPECT_EQ(ini.value(s, QString::fromLatin1(c.key), QStringLiteral("<none>")), c.value) << c.key;
    }
    // Keys the file never had are not invented by a stopped read.
    EXPECT_FALSE(ini.hasKey(QStringLiteral("PrinterManager"), QStringLiteral("EnvPrinter")));
    // The raw bytes are read so that the comment lines and their positions can be checked.
    const QByteArray text = [&] {
        QFile f(iniFilePath(d.dir()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(text.startsWith("; kesk_szamla.ini of the front desk\r\n")) << text.constData();
    // The section comment stays between the header and the first key, and Main is rewritten in
    // place.
    EXPECT_TRUE(text.contains("[Colors]\r\n; house colours\r\nMain=222\r\n")) << text.constData();
}

TEST(MainTable, EmptySaveDirFallsBackLikeAMissingOne)
{
    IniDir d;
    // An empty SaveDir value is treated like a missing key.
    d.write((QStringLiteral("[SaveMan_") + d.dir() + QStringLiteral("]\r\nSaveDir=\r\n")).toUtf8());
    TMainTable t;
    ASSERT_TRUE(ReadIniSettings(t, d.dir()).ok());
    EXPECT_EQ(t.SaveDir, d.dir() + QStringLiteral("saved"));
    EXPECT_TRUE(QDir(t.SaveDir).exists());
}
