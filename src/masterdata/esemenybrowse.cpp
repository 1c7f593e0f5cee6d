/*
 * Defines the event list of one contract and the documents stored with its events. Def describes
 * the table, columns and filter, and addConditions limits the rows to szerzodesKod. initNewRecord
 * fills a new row's contract, date and next sequence number. The list selects only whether rtf1 is
 * null: document() reads the bytes on demand, and storeDocument writes them, logs the edit and
 * re-reads the list.
 */
#include "masterdata/esemenybrowse.h"
#include "browse/windownames.h"
#include "db/changelog.h"
#include "db/query.h"
#include "db/tdmdata.h"
#include <QDateTime>
#include <QSqlQuery>

namespace tovrin {

Result<int> NextEventNumber(const TDMData &data, int szerzodesKod)
{
    // max() over no rows gives NULL, which arrives as an empty string and makes toLongLong fail
    // below.
    auto max = data.GetSQLResult(QStringLiteral("select max(msorsz) from esemeny where e_kod = ?"), {szerzodesKod});
    if (!max)
        return Result<int>(max.status());
    bool ok = false;
    const qint64 n = max.value().toLongLong(&ok);
    // The upper bound keeps n + 1 inside int. A missing, non-numeric, zero or negative maximum
    // yields 2; a maximum of 7 yields 8.
    if (ok && n >= 1 && n <= 2147483646)
        return int(n + 1);
    return 2;
}

EsemenyBrowse::EsemenyBrowse(TDMData &data, QObject *parent) : BrowseController(data, Def(), parent) {}

BrowseDef EsemenyBrowse::Def()
{
    BrowseDef d;
    d.formName = WindowName::Esemeny;
    d.caption = QStringLiteral("Események");
    d.table = QStringLiteral("esemeny");
    d.keyExpr = QStringLiteral("esemeny.kod");
    d.selectLines = {QStringLiteral("select esemeny.kod, esemeny.e_kod, esemeny.msorsz, esemeny.mdat, esemeny.mjegy, esemeny.mesem,"
                                    " (esemeny.rtf1 is null) as rtf1_isnull,"
                                    " esemeny.c_userid, esemeny.c_date, esemeny.c_time, esemeny.e_userid, esemeny.e_date, esemeny.e_time"),
                     QStringLiteral("  from esemeny")};
    d.filters = {{QStringLiteral("mesem"), QStringLiteral("Esemény:"), {QStringLiteral("esemeny.mesem")}}};
    // Sorting by Sorszám orders by msorsz, then by mdat.
    d.columns = {{QStringLiteral("msorsz"), QStringLiteral("Sorszám"), QStringLiteral("esemeny.msorsz, esemeny.mdat"), 60, ColumnKind::Integer},
                 {QStringLiteral("mdat"), QStringLiteral("Dátum"), QStringLiteral("esemeny.mdat"), 85, ColumnKind::Date},
                 {QStringLiteral("mesem"), QStringLiteral("Esemény"), QStringLiteral("esemeny.mesem"), 240},
                 {QStringLiteral("mjegy"), QStringLiteral("Leírás"), QStringLiteral("esemeny.mjegy"), 300}};
    d.required = {{QStringLiteral("mesem"), QStringLiteral("Az esemény mező nem maradhat üresen!")}};
    d.firstField = QStringLiteral("mesem");
    d.logInsertEdit = QStringLiteral("ESEMÉNYEK");
    d.logDelete = QStringLiteral("ESEMÉNYEK");
    d.loggedColumns = {QStringLiteral("mdat"), QStringLiteral("mesem")};
    // Not paged, so the statement gets no LIMIT line and lists all of the contract's events.
    d.paged = false;
    return d;
}

void EsemenyBrowse::addConditions(SqlConditions &conditions) const
{
    conditions.add(QStringLiteral("(esemeny.e_kod = :szerzodeskod)"), {{QStringLiteral("szerzodeskod"), szerzodesKod}});
}

void EsemenyBrowse::initNewRecord(QSqlRecord &)
{
    setWorkValue(QStringLiteral("e_kod"), szerzodesKod);
    setWorkValue(QStringLiteral("mdat"), QDate::currentDate());
    // A failed lookup falls back to 2, the same number NextEventNumber gives for an empty list.
    setWorkValue(QStringLiteral("msorsz"), NextEventNumber(data(), szerzodesKod).valueOr(2));
}

void EsemenyBrowse::afterStore(int, bool)
{
    // The row is stored; a failed re-read leaves the list as it was, and the next read tells it.
    (void)refresh(false);
}

bool EsemenyBrowse::hasDocument() const
{
    // Reads the null flag from the current row instead of the document itself, and is false when
    // currentKod() is 0.
    return currentKod() != 0 && !value(QStringLiteral("rtf1_isnull")).toBool();
}

Result<QByteArray> EsemenyBrowse::document() const
{
    QSqlQuery q(data().ZConnection());
    if (Status s = db::exec(q, QStringLiteral("select rtf1 from esemeny where kod = ?"), {currentKod()}); !s)
        return Result<QByteArray>(s);
    if (!q.next())
        return Result<QByteArray>::failure(QStringLiteral("A dokumentum nem olvasható."));
    return q.value(0).toByteArray();
}

Status EsemenyBrowse::storeDocument(const QByteArray &bytes)
{
    const int kod = currentKod();
    if (kod == 0)
        return Status::failure(QStringLiteral("Nincs kijelölt esemény."));
    // Only rtf1 and the three e_ audit columns are updated; StoreUserData with inserting false
    // fills the e_ columns if the column record has them.
    QSqlRecord r = store().columns();
    r.setValue(QStringLiteral("rtf1"), bytes);
    data().StoreUserData(r, false);
    Status s = store().update(kod, r, {QStringLiteral("rtf1"), QStringLiteral("e_userid"), QStringLiteral("e_date"), QStringLiteral("e_time")});
    if (!s)
        return s;
    (void)AddLogItem(data(), def().logInsertEdit, kLogEdited + logText(record()));   // the text is stored; the note is best effort
    // The list is re-read so the rtf1 flag that hasDocument uses matches the stored row.
    return refresh(false);
}

} // namespace tovrin
