// tovrin-cli run as a program: each command's main path against a database of its own, and
// the exit code a script sees when the arguments are wrong.
#include "db_fixture.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// code stays -1 when the process crashed or was killed, so a crash never passes as success or as
// an expected error code.
struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

// Each test gets a database of its own from DbTest and a temporary folder holding a configuration
// file that points at it.
class Cli : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // An ASSERT inside DbTest::SetUp only leaves that function, so the failure is checked
        // again here before the file is written.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_dir.isValid());
        // The file sits in the temporary folder that is also the program's working directory, so
        // whatever the program writes next to it goes when the folder goes.
        m_ini = m_dir.filePath(QStringLiteral("kesk_szamla.ini"));
        QFile f(m_ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const DbSettings s = settings();
        // arg(s.database, s.user) fills %3 and %4 in one call; the password line stays empty.
        f.write(QStringLiteral("[DataBase]\nHost=%1\nPort=%2\nDatabase=%3\nUser=%4\nPassword=\n")
                    .arg(s.host).arg(s.port).arg(s.database, s.user).toUtf8());
    }

    // Starts the program with the arguments, writes input to its standard input and closes it, so
    // a password prompt sees the end of input instead of waiting.
    CliRun cli(QStringList args, const QByteArray &input = {}, bool withIni = true)
    {
        // withIni false lets a case give its own --ini instead of the test's file.
        if (withIni)
            args = QStringList{QStringLiteral("--ini"), m_ini} + args;
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral(TOVRIN_CLI_PATH), args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(input);
        p.closeWriteChannel();
        // Waits up to 300000 ms, five minutes, for the longer demo runs; a timeout is recorded,
        // and the run is still returned and checked.
        EXPECT_TRUE(p.waitForFinished(300000));
        CliRun r;
        // exitCode is only meaningful after a normal exit.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // A failed or empty query reads as 0.
    int count(const char *sql) { return scalar(QString::fromLatin1(sql)).toInt(); }

    QTemporaryDir m_dir;
    QString m_ini;
};

} // namespace

// Every wrong call ends with a non-zero code and a message, and changes nothing.
TEST_F(Cli, BadArgumentsEndWithAnErrorCode)
{
    // withIni is false only for the case that names a missing configuration file itself.
    struct Case { QStringList args; QByteArray input; bool withIni; };
    const Case cases[] = {
        {{}, {}, true},                                                              // no command
        {{QStringLiteral("nincs-ilyen")}, {}, true},                                 // unknown command
        {{QStringLiteral("--nincs"), QStringLiteral("config"), QStringLiteral("show")}, {}, true},
        {{QStringLiteral("--ini"), QStringLiteral("/nonexistent/kesk_szamla.ini"), QStringLiteral("config"),
          QStringLiteral("show")}, {}, false},                                       // no configuration file
        {{QStringLiteral("db"), QStringLiteral("migrate"), QStringLiteral("--nincs")}, {}, true},
        {{QStringLiteral("db"), QStringLiteral("demo"), QStringLiteral("--contracts"), QStringLiteral("sok")}, {}, true},
        {{QStringLiteral("db"), QStringLiteral("demo"), QStringLiteral("--contracts"), QStringLiteral("-3")}, {}, true},
        {{QStringLiteral("user"), QStringLiteral("add")}, "titok\n", true},            // no --login
        {{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--login"), QStringLiteral("anna")}, "", true},
        {{QStringLiteral("generate"), QStringLiteral("--frequency"), QStringLiteral("9"), QStringLiteral("--period"),
          QStringLiteral("2024.03")}, {}, true},
        {{QStringLiteral("generate"), QStringLiteral("--frequency"), QStringLiteral("0")}, {}, true},
        {{QStringLiteral("generate"), QStringLiteral("--frequency"), QStringLiteral("0"), QStringLiteral("--period"),
          QStringLiteral("2024.13")}, {}, true},
        {{QStringLiteral("invoice"), QStringLiteral("--from"), QStringLiteral("2024-03-01")}, {}, true},
        {{QStringLiteral("invoice"), QStringLiteral("--from"), QStringLiteral("2024-03-01"), QStringLiteral("--to"),
          QStringLiteral("2024-03-31"), QStringLiteral("--issue-date"), QStringLiteral("tegnap")}, {}, true},
        {{QStringLiteral("demo"), QStringLiteral("--contracts"), QStringLiteral("sok")}, {}, true},
    };
    // Each case must end with a non-zero code and some text on either output stream; the joined
    // arguments label a failure.
    for (const Case &c : cases) {
        const CliRun r = cli(c.args, c.input, c.withIni);
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(r.code, 0) << what;
        EXPECT_FALSE((r.err + r.out).trimmed().isEmpty()) << what;
    }
    // The bad user, demo, generate and invoice calls left no user, contract or bill behind.
    EXPECT_EQ(count("select count(*) from munkat where munkat_userid = 'anna'"), 0);
    EXPECT_EQ(count("select count(*) from szerzodes"), 0);
    EXPECT_EQ(count("select count(*) from szamla"), 0);
}

TEST_F(Cli, HelpConfigMigrateAndUsers)
{
    // --help is run without a database command and must list every command name.
    CliRun r = cli({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    for (const char *command : {"db migrate", "db demo", "user add", "config show", "generate", "invoice", "demo"})
        EXPECT_TRUE(r.out.contains(QLatin1String(command))) << command;

    r = cli({QStringLiteral("config"), QStringLiteral("show")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // config show prints the database name that SetUp wrote into the file.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Database=") + dbName())) << r.out.toStdString();

    r = cli({QStringLiteral("db"), QStringLiteral("migrate")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The database is a copy of the migrated template, so migrate finds nothing to apply.
    EXPECT_TRUE(r.out.contains(QStringLiteral("applied now: 0"))) << r.out.toStdString();

    r = cli({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--login"), QStringLiteral("anna"),
             QStringLiteral("--name"), QStringLiteral("Kiss Anna")},
            "titok\n");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select munkat_nev from munkat where munkat_userid = 'anna'")), QStringLiteral("Kiss Anna"));
    const QString firstHash = scalar(QStringLiteral("select munkat_passwd from munkat where munkat_userid = 'anna'"));
    EXPECT_FALSE(firstHash.isEmpty());
    // The stored password must be set and must not equal what was typed.
    EXPECT_NE(firstHash, QStringLiteral("titok"));   // stored as a hash
    // A second call sets the password of the same user.
    r = cli({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--login"), QStringLiteral("anna")}, "masik\n");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(count("select count(*) from munkat where munkat_userid = 'anna'"), 1);
    // The second call for the same login keeps a single row and stores a different hash.
    EXPECT_NE(scalar(QStringLiteral("select munkat_passwd from munkat where munkat_userid = 'anna'")), firstHash);
}

// Demo data, one month generated, the pre-invoices numbered; then the whole demonstration.
TEST_F(Cli, DemoDataGenerateAndInvoice)
{
    // Seed 3 makes the demo data the same on every run; 30 contracts are asked for.
    CliRun r = cli({QStringLiteral("db"), QStringLiteral("demo"), QStringLiteral("--contracts"), QStringLiteral("30"),
                 QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(count("select count(*) from szerzodes"), 30);
    // Contracts of the second kind came with a name for that kind, in the configuration file.
    ASSERT_GT(count("select count(*) from szerzodes where masodbiz = 'I'"), 0);
    r = cli({QStringLiteral("config"), QStringLiteral("show")});
    // The demo wrote the second-document name into the configuration file.
    EXPECT_TRUE(r.out.contains(QStringLiteral("MasodBiz=ÉRTESÍTŐ"))) << r.out.toStdString();
    {
        QFile ini(m_ini);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        // The new [Invoice] section is written with CRLF line ends, and the existing [DataBase]
        // section is kept.
        EXPECT_TRUE(text.contains(QStringLiteral("[Invoice]\r\nMasodBiz=ÉRTESÍTŐ"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("[DataBase]"))) << text.toStdString();
    }

    const QDate today = QDate::currentDate();
    // The period label for the current month, e.g. "2024.03" for March 2024.
    const QString label = today.toString(QStringLiteral("yyyy.MM"));
    for (const char *frequency : {"0", "1"}) {
        r = cli({QStringLiteral("generate"), QStringLiteral("--frequency"), QString::fromLatin1(frequency),
                 QStringLiteral("--period"), label});
        EXPECT_EQ(r.code, 0) << frequency << r.err.toStdString();
    }
    // Unnumbered bills, those with a NULL document number, are the drafts from both generate runs.
    const int drafts = count("select count(*) from szamla where szamla_bizonylatszam is null");
    EXPECT_GT(drafts, 0);

    const QString day = today.toString(Qt::ISODate);
    // Invoicing today's date from and to numbers every draft: no NULLs remain, and the numbered
    // count equals the drafts.
    r = cli({QStringLiteral("invoice"), QStringLiteral("--from"), day, QStringLiteral("--to"), day});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(count("select count(*) from szamla where szamla_bizonylatszam is null"), 0);
    EXPECT_EQ(count("select count(*) from szamla where szamla_bizonylatszam is not null"), drafts);

    // The demonstration on a database that already holds data bills nothing twice.
    r = cli({QStringLiteral("demo")});
    // On a database that already has data the demonstration reports so and adds no bills.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("már vannak adatok"))) << r.out.toStdString();
    EXPECT_EQ(count("select count(*) from szamla"), drafts);
    // Without a PDF folder the archive is left out: nothing lands beside the program.
    EXPECT_TRUE(r.out.contains(QStringLiteral("nincs PDF mappa"))) << r.out.toStdString();
    // The folder is looked for beside the program binary, not in the test's working directory.
    EXPECT_FALSE(QDir(QFileInfo(QStringLiteral(TOVRIN_CLI_PATH)).dir().filePath(QStringLiteral("szamla-pdf"))).exists());
    EXPECT_EQ(count("select count(*) from szamla where archivalva = 1"), 0);

    // ./run.sh names the folder under var/.
    const QString archive = m_dir.filePath(QStringLiteral("var/szamla-pdf"));
    // With a PDF folder every bill is archived, and the archive holds exactly one subfolder.
    r = cli({QStringLiteral("demo"), QStringLiteral("--pdf-folder"), archive});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(count("select count(*) from szamla where archivalva = 1"), drafts);
    EXPECT_EQ(QDir(archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// The command line needs neither the widget nor the printing library of Qt.
TEST(CliLinking, NoWidgetsNorPrintSupport)
{
    // ldd lists the binary's shared libraries; the test relies on ldd being present.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(TOVRIN_CLI_PATH)});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString libs = QString::fromUtf8(ldd.readAllStandardOutput());
    // Qt Core must appear, so the output is a real library list and the two absences below mean
    // something.
    ASSERT_TRUE(libs.contains(QLatin1String("libQt6Core"))) << libs.toStdString();
    EXPECT_FALSE(libs.contains(QLatin1String("libQt6Widgets"))) << libs.toStdString();
    EXPECT_FALSE(libs.contains(QLatin1String("libQt6PrintSupport"))) << libs.toStdString();
}
