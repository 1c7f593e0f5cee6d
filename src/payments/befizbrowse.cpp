/*
 * Drives the payment register's grid on top of BrowseController. Def describes the befiz query,
 * columns and number filter, and addConditions adds the booking-date range and the payer-name
 * subquery. fromRecord turns a record into a Befizetes, so the register's shared code
 * (CheckPayment, LookupDocument with ApplyDocument, ApplyContract, PaymentLogText) always works on
 * one shape. m_goodDate holds the date of the row being edited: initNewRecord or prepareRecord
 * sets it, and fieldChanged falls back to it. beforeStore notes the date of an insert, and
 * afterStore turns it into lastNewDate only when the row was inserted.
 */
#include "payments/befizbrowse.h"
#include "db/tdmdata.h"

namespace tovrin {

namespace {

// The payer-name field, which the grid shows; validate points refusals on e_partnerkod here,
// because the partner code has no column.
const QString kNev = QStringLiteral("e_partner_f_nev");

// Copies the befiz fields one by one; fields missing from the record come back as empty values.
Befizetes fromRecord(const QSqlRecord &r)
{
    Befizetes b;
    b.kod = r.value(QStringLiteral("kod")).toInt();
    b.szamlasz = r.value(QStringLiteral("e_szamlasz")).toString();
    b.partnerKod = r.value(QStringLiteral("e_partnerkod")).toInt();
    b.partnerNev = r.value(kNev).toString();
    b.szerzodesKod = r.value(QStringLiteral("e_szerzodeskod")).toInt();
    b.besorolasKod = r.value(QStringLiteral("e_besorolaskod")).toInt();
    const QVariant bef = r.value(QStringLiteral("e_bef"));
    // A null amount and an empty text both leave bef unset, so a payment with no amount can be
    // told apart from one of 0.
    if (!bef.isNull() && !(bef.typeId() == QMetaType::QString && bef.toString().isEmpty()))
        b.bef = bef.toDouble();
    b.befmod = r.value(QStringLiteral("e_befmod")).toInt();
    b.dat = r.value(QStringLiteral("e_dat")).toDate();
    b.megjegy = r.value(QStringLiteral("e_megjegy")).toString();
    return b;
}

} // namespace

BefizBrowse::BefizBrowse(TDMData &data, QObject *parent) : BrowseController(data, Def(), parent) {}

BrowseDef BefizBrowse::Def()
{
    BrowseDef d;
    d.formName = QStringLiteral("TbefizetesekForm");
    d.caption = QStringLiteral("Befizetés karbantartás");
    d.table = QStringLiteral("befiz");
    d.keyExpr = QStringLiteral("befiz.kod");
    d.selectLines = {QStringLiteral("select befiz.*, fizetesmodtorzs.fizetesmod as fizetesmod_nev, szerzodes.fizeto_neve as szerzodes_adatai"),
                     QStringLiteral("  from befiz"),
                     QStringLiteral("  left join fizetesmodtorzs on fizetesmodtorzs.kod = befiz.e_befmod"),
                     QStringLiteral("  left join szerzodes on szerzodes.kod = befiz.e_szerzodeskod")};
    d.filters = {{QStringLiteral("e_szamlasz"), QStringLiteral("Számlaszám:"), {QStringLiteral("befiz.e_szamlasz")}}};
    d.columns = {{QStringLiteral("e_szamlasz"), QStringLiteral("Számlaszám"), QStringLiteral("befiz.e_szamlasz"), 110},
                 {kNev, QStringLiteral("Fizető neve"), QStringLiteral("befiz.e_partner_f_nev"), 240},
                 {QStringLiteral("e_besorolaskod"), QStringLiteral("Besorolás kód"), QStringLiteral("befiz.e_besorolaskod"), 90, ColumnKind::Integer},
                 {QStringLiteral("e_bef"), QStringLiteral("Összeg"), QStringLiteral("befiz.e_bef"), 100, ColumnKind::Float, 0},
                 {QStringLiteral("e_dat"), QStringLiteral("Dátum"), QStringLiteral("befiz.e_dat"), 90, ColumnKind::Date},
                 {QStringLiteral("fizetesmod_nev"), QStringLiteral("Fizetésmód"), QStringLiteral("fizetesmodtorzs.fizetesmod"), 140}};
    d.firstField = QStringLiteral("e_szamlasz");
    // Inserts, edits and deletes are all logged under the same kind.
    d.logInsertEdit = kLogKiegyenlites;
    d.logDelete = kLogKiegyenlites;
    return d;
}

Befizetes BefizBrowse::payment() const { return fromRecord(record()); }

void BefizBrowse::prepareShow()
{
    BrowseController::prepareShow();
    // The default range is the session's open year; when there is none (0 or less), the current
    // calendar year is used, from its first to its last day.
    const int year = data().session().openYear > 0 ? data().session().openYear : QDate::currentDate().year();
    datumTol = QDate(year, 1, 1);
    datumIg = QDate(year, 12, 31);
}

// On show, both the name and the number-box texts are emptied, whereas clearFilters leaves the
// number texts alone.
void BefizBrowse::clearFiltersOnShow() { nevSzuro.clear(); filterTexts().clear(); }

// Clearing the filters empties the name only.
void BefizBrowse::clearFilters() { nevSzuro.clear(); }

bool BefizBrowse::filterActive() const
{
    // A name of only "%" matches every payer, so it does not count as an active filter.
    return BrowseController::filterActive() || (!nevSzuro.isEmpty() && nevSzuro != QLatin1String("%"));
}

void BefizBrowse::addConditions(SqlConditions &conditions) const
{
    // The date range is always applied, even when no other filter is set.
    conditions.add(QStringLiteral("(befiz.e_dat between :datum_tol and :datum_ig)"),
                   {{QStringLiteral("datum_tol"), datumTol}, {QStringLiteral("datum_ig"), datumIg}});
    // Matches payments through their contract's payer name with a case-insensitive LIKE; the typed
    // text is bound as it stands, so any wildcards are the clerk's own.
    if (!nevSzuro.isEmpty())
        conditions.add(QStringLiteral("(befiz.e_szerzodeskod in (select kod from szerzodes where upper(fizeto_neve) like upper(:fizeto_neve)))"),
                       {{QStringLiteral("fizeto_neve"), nevSzuro}});
}

void BefizBrowse::initNewRecord(QSqlRecord &)
{
    // A new payment starts from the date of the last inserted one. The same date seeds m_goodDate,
    // so a too-early date typed first falls back to it. The zero codes matter: typedNumber fills
    // the row in only while e_partnerkod is 0.
    m_goodDate = lastNewDate.isValid() ? lastNewDate : QDate::currentDate();
    setWorkValue(QStringLiteral("e_dat"), m_goodDate);
    setWorkValue(QStringLiteral("e_besorolaskod"), 0);
    setWorkValue(QStringLiteral("e_szerzodeskod"), 0);
    setWorkValue(QStringLiteral("e_partnerkod"), 0);
}

void BefizBrowse::prepareRecord(QSqlRecord &record)
{
    // For an existing row, its stored date is the one a rejected date falls back to.
    m_goodDate = record.value(QStringLiteral("e_dat")).toDate();
}

void BefizBrowse::fieldChanged(const QString &field)
{
    if (field == QLatin1String("e_dat")) {
        // A date before 2000 is not taken: the field keeps its last accepted date.
        const QDate d = value(field).toDate();
        // An empty date is accepted and becomes m_goodDate. A date before kFirstPaymentDate
        // restores the last accepted date, or a null date when there is none.
        if (d.isValid() && d < kFirstPaymentDate)
            setWorkValue(field, m_goodDate.isValid() ? QVariant(m_goodDate) : QVariant(QMetaType::fromType<QDate>()));
        else
            m_goodDate = d;
        return;
    }
    if (field == QLatin1String("e_szamlasz"))
        typedNumber(text(field));
}

bool BefizBrowse::typedNumber(const QString &typed)
{
    // The lookup runs only while inserting, and only until a partner is set. Once a document has
    // filled the payment, later edits of the number leave it alone.
    if (state() != EditState::Insert || value(QStringLiteral("e_partnerkod")).toInt() != 0)
        return false;
    auto match = LookupDocument(data().ZConnection(), typed);
    // A failed lookup and a lookup with no match both leave the row untouched.
    if (!match || !match.value())
        return false;
    // Starts from the editor's current values, so ApplyDocument changes only what the document
    // supplies. Every field it may touch is then written back, including the method's name for the
    // grid column.
    Befizetes b = payment();
    ApplyDocument(b, *match.value());
    setWorkValue(QStringLiteral("e_szamlasz"), b.szamlasz);
    setWorkValue(QStringLiteral("e_partnerkod"), b.partnerKod);
    setWorkValue(QStringLiteral("e_szerzodeskod"), b.szerzodesKod);
    setWorkValue(kNev, b.partnerNev);
    setWorkValue(QStringLiteral("e_besorolaskod"), b.besorolasKod);
    setWorkValue(QStringLiteral("e_bef"), *b.bef);
    setWorkValue(QStringLiteral("e_befmod"), b.befmod);
    setWorkValue(QStringLiteral("fizetesmod_nev"), data().GetFizetesmodNev(b.befmod).valueOr(QString()));
    return true;
}

Status BefizBrowse::applyContract(int szerzodesKod)
{
    // The contract is applied to the editor's payment first; if that fails, nothing in the row
    // changes. If editing cannot begin, the failure has an empty message.
    auto b = ApplyContract(data().ZConnection(), payment(), szerzodesKod);
    if (!b)
        return b.status();
    if (!editing() && !beginEdit())
        return Status::failure(QString());
    setWorkValue(QStringLiteral("e_szerzodeskod"), b.value().szerzodesKod);
    setWorkValue(QStringLiteral("e_partnerkod"), b.value().partnerKod);
    setWorkValue(kNev, b.value().partnerNev);
    setWorkValue(QStringLiteral("e_besorolaskod"), b.value().besorolasKod);
    // szerzodes_adatai is the joined payer column of the grid; it is set here so the row shows the
    // new contract without a reload.
    setWorkValue(QStringLiteral("szerzodes_adatai"), b.value().partnerNev);
    return Status::success();
}

std::optional<Refusal> BefizBrowse::validate(const QSqlRecord &record) const
{
    const Befizetes b = fromRecord(record);
    // A stored payment's number cannot change: it is compared with the value in the model row. The
    // bounds check avoids reading a row that does not exist.
    if (state() == EditState::Edit && currentRow() >= 0 && currentRow() < model()->rowCount()) {
        const QString stored = model()->rows()[currentRow()].value(QStringLiteral("e_szamlasz")).toString();
        if (stored != b.szamlasz)
            return Refusal{{kCaptionStoreError, kNumberFixed}, QStringLiteral("e_szamlasz")};
    }
    if (auto r = CheckPayment(b))
        return Refusal{{kCaptionInputError, r->message}, r->field == QLatin1String("e_partnerkod") ? kNev : r->field};
    return std::nullopt;
}

Status BefizBrowse::beforeStore(QSqlRecord &record, bool inserting)
{
    // Cleared for edits, so afterStore after an edit never picks up an older insert's date.
    m_pendingNewDate = inserting ? record.value(QStringLiteral("e_dat")).toDate() : QDate();
    return Status::success();
}

void BefizBrowse::afterStore(int, bool inserted)
{
    // lastNewDate moves only after a successful insert that had a valid date.
    if (inserted && m_pendingNewDate.isValid())
        lastNewDate = m_pendingNewDate;
}

QString BefizBrowse::logText(const QSqlRecord &record) const { return PaymentLogText(fromRecord(record)); }

// A deposit use is changed only through its pair; the grid refuses silently.
Status BefizBrowse::mayEdit() const
{
    // The check reads the model's row, not the editor, so it reflects the stored payment.
    if (currentRow() >= 0 && currentRow() < model()->rowCount() && IsDepositUse(fromRecord(model()->rows()[currentRow()])))
        return Status::failure(QString());
    return Status::success();
}

} // namespace tovrin
