// user add, user set
#include "cli/clicontext.h"
#include "cli/commands.h"
#include "core/password.h"
#include "db/query.h"
#include "masterdata/munkatarsrights.h"
#include <QCommandLineParser>
#include <QSqlQuery>
#include <cstdio>
#include <optional>

namespace tovrin::cli {

namespace {

// Shared by user add and user set, so both accept the same --rights syntax.
QCommandLineOption rightsOption()
{
    return {QStringLiteral("rights"),
            QStringLiteral("munkatárs-jogok: i felvétel, e módosítás, d törlés, vesszővel (\"\" egyik sem) / "
                           "rights over users: i add, e change, d delete, comma-separated (\"\" none)"),
            QStringLiteral("LIST")};
}

} // namespace

int runUserAdd(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Felhasználó felvétele, vagy meglévő jelszavának beállítása. A jelszót a szabványos bemenet első "
        "sora adja.\nAdds a user or sets an existing user's password; the password is the first line of "
        "standard input."));
    p.addHelpOption();
    p.addOption({QStringLiteral("login"), QStringLiteral("bejelentkezési név / login name"), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("name"), QStringLiteral("teljes név / full name"), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("admin"), QStringLiteral("adminisztrátor / administrator")});
    p.addOption(rightsOption());
    p.process(args);
    const QString login = p.value(QStringLiteral("login")).trimmed();
    // The login is trimmed and limited to 15 characters. This is checked before standard input is
    // read.
    if (login.isEmpty() || login.size() > 15)
        return ctx.fail(QStringLiteral("--login kell (legfeljebb 15 karakter) / --login is required (at most 15 characters)"));
    // Stays empty when --rights is absent, so stored rights are not touched. A malformed list
    // fails before the password is read from standard input.
    std::optional<MunkatarsRights> rights;
    if (p.isSet(QStringLiteral("rights"))) {
        auto parsed = ParseMunkatarsRights(p.value(QStringLiteral("rights")));
        if (!parsed)
            return ctx.fail(parsed.error());
        rights = parsed.value();
    }

    // Only the first line of standard input is taken, and an empty first line, including empty
    // input, fails.
    QTextStream in(stdin);
    const QString password = in.readLine();
    if (password.isEmpty())
        return ctx.fail(QStringLiteral("Üres jelszó / empty password on standard input"));
    // The password is hashed before connecting, so a hashing error stops the command before the
    // database is reached.
    auto hash = HashPassword(password);
    if (!hash)
        return ctx.fail(hash.error());
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;

    QSqlQuery q(ctx.data().ZConnection());
    if (Status s = db::exec(q, QStringLiteral("select kod from munkat where munkat_userid = ?"), {login}); !s)
        return ctx.fail(s.error());
    // Whether the login already exists decides between updating its password and inserting a new
    // user.
    const bool exists = q.next();
    // --admin is stored as 1; without it, 0.
    const int superuser = p.isSet(QStringLiteral("admin")) ? 1 : 0;
    QString name = p.value(QStringLiteral("name"));
    if (name.isEmpty())
        name = login;
    // For an existing user the name is kept, and greatest() lets --admin raise munkat_superuser
    // but never lower it. q.value(0) is read while the argument list is built, before exec reuses
    // q. A new user gets a munkat_kod one above the current maximum, or 1 in an empty table.
    const Status stored =
        exists ? db::exec(q,
                          QStringLiteral("update munkat set munkat_passwd = ?, munkat_superuser = greatest(munkat_superuser, ?),"
                                         " e_userid = 'tovrin-cli', e_date = current_date, e_time = to_char(localtime, 'FMHH24:MI:SS')"
                                         " where kod = ?"),
                          {hash.value(), superuser, q.value(0).toInt()})
               : db::exec(q,
                          QStringLiteral("insert into munkat (munkat_kod, munkat_nev, munkat_userid, munkat_passwd, munkat_superuser,"
                                         " c_userid, c_date, c_time)"
                                         " values ((select coalesce(max(munkat_kod), 0) + 1 from munkat), ?, ?, ?, ?,"
                                         " 'tovrin-cli', current_date, to_char(localtime, 'FMHH24:MI:SS'))"),
                          {name, login, hash.value(), superuser});
    if (!stored)
        return ctx.fail(stored.error());
    // Rights are stored by login after the user row is written. A failure here leaves the user row
    // already stored.
    if (rights)
        if (Status st = StoreMunkatarsRights(ctx.data().ZConnection(), login, *rights); !st)
            return ctx.fail(st.error());
    ctx.out() << (exists ? "Jelszó beállítva / password set: " : "Felhasználó felvéve / user added: ") << login << Qt::endl;
    return 0;
}

int runUserSet(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Meglévő felhasználó jogainak beállítása.\nSets an existing user's rights."));
    p.addHelpOption();
    p.addOption({QStringLiteral("login"), QStringLiteral("bejelentkezési név / login name"), QStringLiteral("NAME")});
    p.addOption(rightsOption());
    p.process(args);
    const QString login = p.value(QStringLiteral("login")).trimmed();
    if (login.isEmpty())
        return ctx.fail(QStringLiteral("--login kell / --login is required"));
    if (!p.isSet(QStringLiteral("rights")))
        return ctx.fail(QStringLiteral("--rights kell / --rights is required"));
    auto rights = ParseMunkatarsRights(p.value(QStringLiteral("rights")));
    if (!rights)
        return ctx.fail(rights.error());
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    QSqlQuery q(ctx.data().ZConnection());
    // count(*) returns one row when the query succeeds, so a missing row is read as the query's
    // failure.
    if (Status s = db::exec(q, QStringLiteral("select count(*) from munkat where munkat_userid = ?"), {login}); !s)
        return ctx.fail(s.error());
    if (!q.next())
        return ctx.fail(db::failureOf(q).error());
    // Unlike user add, user set never creates a user. An unknown login fails before any rights are
    // stored.
    if (q.value(0).toInt() == 0)
        return ctx.fail(QStringLiteral("Nincs ilyen felhasználó / no such user: ") + login);
    if (Status st = StoreMunkatarsRights(ctx.data().ZConnection(), login, rights.value()); !st)
        return ctx.fail(st.error());
    ctx.out() << "Jogok beállítva / rights set: " << login << Qt::endl;
    return 0;
}

} // namespace tovrin::cli
