/*
 * Describes the columns of the company table with their labels and two flags, logged and secret,
 * and builds on that list the change-log text, the BIC and postal-code checks, the start-up
 * defaults and the row storage. The checks return a message only for a non-empty, wrong value.
 * ApplyCompanyDefaults fills two blank columns of the first company row. LoadCompanies returns
 * whole records, and StoreCompany writes back whatever columns a record holds, inserting or
 * updating according to its kod.
 */
#include "app/company.h"
#include "core/address.h"
#include "db/query.h"
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>

namespace tovrin {

const QList<CompanyField> &CompanyFields()
{
    // The third value marks a logged column and the fourth a secret one. The list is built once on
    // first call, so the reference returned here and the pointers FindCompanyField hands out stay
    // valid for the program's lifetime.
    static const QList<CompanyField> fields = {
        {QStringLiteral("va_nev"), QStringLiteral("Név"), true, false},
        {QStringLiteral("va_iranyitoszam"), QStringLiteral("Irányítószám"), true, false},
        {QStringLiteral("va_varos"), QStringLiteral("Város"), true, false},
        {QStringLiteral("va_cim"), QStringLiteral("Cím"), true, false},
        {QStringLiteral("va_osztaly"), QStringLiteral("Osztály"), true, false},
        {QStringLiteral("va_vallcim"), QStringLiteral("Cím a listákon"), true, false},
        {QStringLiteral("va_banksz"), QStringLiteral("Bank szsz."), true, false},
        {QStringLiteral("va_bic"), QStringLiteral("BIC"), true, false},
        {QStringLiteral("va_adosz"), QStringLiteral("Adóig.sz."), true, false},
        {QStringLiteral("va_szoveg"), QStringLiteral("Számlára"), true, false},
        {QStringLiteral("otp_felad_kod"), QStringLiteral("Pint.felad.kód"), true, false},
        {QStringLiteral("pint_kod"), QStringLiteral("P.int.felad. kód"), true, false},
        {QStringLiteral("va_banksz_vez_int"), QStringLiteral("Bank sz.vez.i."), false, false},
        {QStringLiteral("va_banksz_csop"), QStringLiteral("Csoportos beszedéshez használt Bank szsz."), false, false},
        {QStringLiteral("nav_loginname"), QStringLiteral("Felhasználó"), false, false},
        {QStringLiteral("nav_password"), QStringLiteral("Jelszó"), false, true},
        {QStringLiteral("nav_xmlkey1"), QStringLiteral("XML aláírókulcs"), false, true},
        {QStringLiteral("nav_xmlkey2"), QStringLiteral("XML cserekulcs"), false, true},
        {QStringLiteral("nav_repeat_timer"), QStringLiteral("Ismétlési idő"), false, false},
        {QStringLiteral("nav_kezdo_datum"), QStringLiteral("Beküldés kezdete"), false, false},
        {QStringLiteral("nav_afa_hatar"), QStringLiteral("ÁFA határ"), false, false},
        {QStringLiteral("nav_invoice_environment"), QStringLiteral("Környezet"), false, false},
        // Logged, though no window edits them (the audit stamps change at every store).
        {QStringLiteral("va_vall"), QStringLiteral("va_vall"), true, false},
        {QStringLiteral("va_helyseg"), QStringLiteral("va_helyseg"), true, false},
        {QStringLiteral("va_azon"), QStringLiteral("va_azon"), true, false},
        {QStringLiteral("va_dir"), QStringLiteral("va_dir"), true, false},
        {QStringLiteral("fly_lem"), QStringLiteral("fly_lem"), true, false},
        {QStringLiteral("honap"), QStringLiteral("honap"), true, false},
        {QStringLiteral("nyitva"), QStringLiteral("nyitva"), true, false},
        {QStringLiteral("kod"), QStringLiteral("kod"), true, false},
        {QStringLiteral("c_userid"), QStringLiteral("c_userid"), true, false},
        {QStringLiteral("c_date"), QStringLiteral("c_date"), true, false},
        {QStringLiteral("c_time"), QStringLiteral("c_time"), true, false},
        {QStringLiteral("e_userid"), QStringLiteral("e_userid"), true, false},
        {QStringLiteral("e_date"), QStringLiteral("e_date"), true, false},
        {QStringLiteral("e_time"), QStringLiteral("e_time"), true, false},
    };
    return fields;
}

const CompanyField *FindCompanyField(const QString &column)
{
    // Linear, case-insensitive search; the first match wins and an unknown column gives nullptr.
    for (const CompanyField &f : CompanyFields())
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

std::optional<QString> CompanyChangeText(const QString &column, const QString &newValue)
{
    const CompanyField *f = FindCompanyField(column);
    // Unknown, unlogged and secret columns give no text, so the password and the two XML key
    // values never reach the log.
    if (!f || !f->logged || f->secret)
        return std::nullopt;
    return QStringLiteral("Módosítás: ") + f->label + QStringLiteral(" = ") + newValue;
}

std::optional<QString> CompanyBicError(const QString &bic)
{
    // An empty BIC is accepted.
    const QString t = bic.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only 8 or 11 ASCII letters or digits pass, lower case included: "ABCDHUHB" passes, while
    // "ABCD-HUHB" and a 9-character code fail.
    bool plain = t.size() == 8 || t.size() == 11;
    for (const QChar c : t)
        plain = plain && ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                          || (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
    if (plain)
        return std::nullopt;
    return QStringLiteral("A BIC mező 8 vagy 11 betűből, számjegyből állhat: \"%1\".").arg(t);
}

std::optional<QString> CompanyPostalCodeError(const QString &postalCode)
{
    const QString t = postalCode.trimmed();
    // An empty postal code is accepted without calling IsPostalCode.
    if (t.isEmpty() || IsPostalCode(t))
        return std::nullopt;
    return QStringLiteral("Az irányítószám négy számjegyből áll: \"%1\".").arg(t);
}

QString SubmitterCodeForm(const QString &code)
{
    // Cuts the code to 12 characters, pads it with spaces to 12 and appends four more spaces, so
    // the result always has 16 characters; "ABC" becomes "ABC" followed by 13 spaces.
    return code.trimmed().left(12).leftJustified(12, QLatin1Char(' ')) + QStringLiteral("    ");
}

Status ApplyCompanyDefaults(QSqlDatabase db, int currentYear, const QString &defaultSubmitterCode)
{
    QSqlQuery q(db);
    // Only the row with the lowest kod is considered; coalesce makes NULL and blank columns look
    // alike.
    if (!q.exec(QStringLiteral("SELECT kod, coalesce(nyitva, ''), coalesce(otp_felad_kod, '') FROM vallalat ORDER BY 1 LIMIT 1")))
        return db::failureOf(q);
    // With no company row, nothing is filled in.
    if (!q.next())
        return Status::success();
    const int kod = q.value(0).toInt();
    // The opening year is set to the current year, as text, only when it is blank.
    if (q.value(1).toString().trimmed().isEmpty()) {
        QSqlQuery u(db);
        if (Status s = db::exec(u, QStringLiteral("UPDATE vallalat SET nyitva = ? WHERE kod = ?"), {QString::number(currentYear), kod}); !s)
            return s;
    }
    // The submitter code is filled only when the stored one is blank and a non-blank default is
    // given.
    if (q.value(2).toString().trimmed().isEmpty() && !defaultSubmitterCode.trimmed().isEmpty()) {
        QSqlQuery u(db);
        if (Status s = db::exec(u, QStringLiteral("UPDATE vallalat SET otp_felad_kod = ? WHERE kod = ?"),
                                {SubmitterCodeForm(defaultSubmitterCode), kod});
            !s)
            return s;
    }
    return Status::success();
}

Result<QList<QSqlRecord>> LoadCompanies(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Selecting every column gives records that StoreCompany can write back whole.
    if (!q.exec(QStringLiteral("SELECT *\n   FROM vallalat\norder by 1")))
        return Result<QList<QSqlRecord>>(db::failureOf(q));
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

Result<int> StoreCompany(QSqlDatabase db, const QSqlRecord &record)
{
    // A record without a kod field, or with a null kod, is inserted; any other record updates the
    // row with that kod.
    const bool inserting = record.indexOf(QStringLiteral("kod")) < 0 || record.value(QStringLiteral("kod")).isNull();
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        // kod is never written: on insert the database supplies it, on update it only selects the
        // row.
        if (name == QLatin1String("kod"))
            continue;
        // Quoted as identifiers: the names come from the table's record, and quoting keeps
        // them names whatever they hold.
        columns << db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
        values << record.value(i);
    }
    QString sql;
    if (inserting) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO vallalat (%1) VALUES (%2) RETURNING kod").arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE vallalat SET %1 WHERE kod = ?").arg(sets.join(QStringLiteral(", ")));
        // kod is appended last to match the final placeholder of the WHERE clause.
        values << record.value(QStringLiteral("kod"));
    }
    QSqlQuery q(db);
    if (Status s = db::exec(q, sql, values); !s)
        return Result<int>(s);
    // On insert, the new kod comes from RETURNING; with no returned row the result is 0.
    if (inserting)
        return q.next() ? q.value(0).toInt() : 0;
    return record.value(QStringLiteral("kod")).toInt();
}

Status DeleteCompany(QSqlDatabase db, int kod)
{
    QSqlQuery q(db);
    return db::exec(q, QStringLiteral("DELETE FROM vallalat WHERE kod = ?"), {kod});
}

} // namespace tovrin
