#include "billing/storno.h"
#include "db/query.h"
#include "db/recordcopy.h"
#include "db/tdmdata.h"
#include "db/transaction.h"
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tovrin {

namespace {

// Inserts every field of the record but kod (column names from the table's own catalog,
// values bound) and returns the new key.
Result<int> insertRecord(QSqlDatabase db, const QString &table, const QSqlRecord &rec)
{
    QStringList cols, marks;
    QVariantList values;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        if (f.name().compare(QLatin1String("kod"), Qt::CaseInsensitive) == 0)
            continue;
        cols << db.driver()->escapeIdentifier(f.name(), QSqlDriver::FieldName);
        marks << QStringLiteral("?");
        values << (f.isNull() ? QVariant(f.metaType()) : f.value());
    }
    QSqlQuery q(db);
    if (Status s = db::exec(q,
                            QStringLiteral("insert into %1 (%2) values (%3) returning kod")
                                .arg(db.driver()->escapeIdentifier(table, QSqlDriver::TableName), cols.join(u','), marks.join(u',')),
                            values);
        !s)
        return Result<int>(s);
    if (!q.next())
        return Result<int>(db::failureOf(q));
    return q.value(0).toInt();
}

Status exec(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    return db::exec(q, sql, params);
}

} // namespace

QString stornoOfStornoMessage(const QString &number)
{
    return QStringLiteral("A(z) %1 számú bizonylat maga is sztornó bizonylat, ezért nem sztornózható.").arg(number);
}

Result<QString> SztornoSzamla(QSqlDatabase db, const StornoRequest &request, const QString &userId, const QDateTime &now)
{
    ScopedTransaction tx(db);
    if (!tx.active())
        return Result<QString>::failure(tx.startError());

    // The lock holds the invoice until this transaction ends; a second storno of it waits
    // here and then sees it cancelled.
    QSqlQuery inv(db);
    if (Status s = db::exec(inv, QStringLiteral("select * from szamla where szamla_bizonylatszam = ? and (? = 0 or kod = ?) order by kod for update"),
                            {request.number, request.kod, request.kod});
        !s)
        return Result<QString>(s);
    if (request.number.trimmed().isEmpty() || !inv.next())
        return QString();
    const QSqlRecord source = inv.record();
    if (inv.next())
        return Result<QString>::failure(QStringLiteral("A(z) %1 számot több bizonylat viseli; a sztornó nem egyértelmű.").arg(request.number));
    if (source.value(QStringLiteral("szamla_bizonylatszam")).toString() != request.number
        || source.value(QStringLiteral("szamla_sztornozott")).toBool())
        return QString();
    // Cancelling a storno document would bring the charge back while the months it freed
    // stay free, so the period would be billed twice; a wrong storno is put right by a new
    // invoice of the period instead.
    if (source.value(QStringLiteral("szamla_sztornozo")).toBool())
        return Result<QString>::failure(stornoOfStornoMessage(request.number));
    const int invoiceKod = source.value(QStringLiteral("kod")).toInt();

    QSqlRecord head = db.record(QStringLiteral("szamla"));
    CopyRecordFields(source, head, -1);
    const bool second = source.value(QStringLiteral("masodbiz")).toString() == QLatin1String("I");
    auto number = TDMData::AddNewBizszam(db, second ? QStringLiteral("BIZ") : QStringLiteral("SZL"));
    if (!number)
        return Result<QString>(number.status());
    const QString remark = source.value(QStringLiteral("szamla_megjegyzes")).toString();
    head.setValue(QStringLiteral("szamla_datum"), now.date());
    head.setValue(QStringLiteral("szamla_bizonylatszam"), number.value());
    head.setValue(QStringLiteral("szamla_teljdatum"), request.teljDatum);
    head.setValue(QStringLiteral("szamla_fizhatdatum"), request.fizhatDatum);
    head.setValue(QStringLiteral("szamla_megjegyzes"), remark + (remark.isEmpty() ? QString() : QStringLiteral("\r\n")) + request.reason);
    head.setValue(QStringLiteral("szamla_sztornobizonylat"), request.number);
    head.setValue(QStringLiteral("szamla_sztornozo"), true);
    head.setValue(QStringLiteral("szamla_sztornozott"), false);
    // The storno document has its own PDF to archive, whatever the invoice's state.
    head.setValue(QStringLiteral("archivalva"), 0);
    // Nothing has been paid on the new document; the tenant's payments stay on the invoice,
    // so the invoice and its storno together show the money paid as a credit.
    head.setValue(QStringLiteral("szamla_fizetve"), 0);
    TDMData::StoreUserData(head, true, userId, now);
    auto newKod = insertRecord(db, QStringLiteral("szamla"), head);
    if (!newKod)
        return Result<QString>(newKod.status());

    QSqlQuery items(db);
    if (Status s = db::exec(items, QStringLiteral("select * from tetel where tetel_bizonylatszam = ? order by kod"), {request.number}); !s)
        return Result<QString>(s);
    const QSqlRecord blank = db.record(QStringLiteral("tetel"));
    while (items.next()) {
        QSqlRecord item = blank;
        CopyRecordFields(items.record(), item, -1);
        item.setValue(QStringLiteral("tetel_bizonylatszam"), number.value());
        item.setValue(QStringLiteral("tetel_szamla_kod"), newKod.value());
        TDMData::StoreUserData(item, true, userId, now);
        if (auto k = insertRecord(db, QStringLiteral("tetel"), item); !k)
            return Result<QString>(k.status());
    }

    if (Status s = exec(db, QStringLiteral("update szamla set szamla_sztornozott = true where kod = ?"), {invoiceKod}); !s)
        return Result<QString>(s);
    // The invoice's months count as unbilled again; the storno document gets none.
    if (Status s = exec(db, QStringLiteral("delete from idoszak where szamla_kod = ?"), {invoiceKod}); !s)
        return Result<QString>(s);
    if (Status s = tx.commit(); !s)
        return Result<QString>(s);
    return number.value();
}

} // namespace tovrin
