/*
 * Checks, looks up, stores and deletes rows of the payment register befiz. StorePayment runs
 * CheckPayment first. On an edit it reads the stored row to refuse deposit-use rows and number
 * changes. It then writes the row with its audit stamps inside a ScopedTransaction and adds the
 * change-log line only after the commit. LookupDocument and ApplyDocument fill a new payment from
 * a document found by its number, and ApplyContract fills it from a contract. DeletePayment reads
 * the deleted row back through the same row mapping as ReadPayment, so that it can log it.
 */
#include "payments/paymentregister.h"
#include "db/changelog.h"
#include "db/query.h"
#include "db/tdmdata.h"
#include "db/transaction.h"
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tovrin {

namespace {

// Maps a befiz row to a payment by column name rather than position, so it serves both SELECT *
// and DELETE ... RETURNING *.
Befizetes fromQuery(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    auto v = [&](const char *name) { return q.value(r.indexOf(QLatin1String(name))); };
    Befizetes b;
    b.kod = v("kod").toInt();
    b.szamlasz = v("e_szamlasz").toString();
    b.partnerKod = v("e_partnerkod").toInt();
    b.partnerNev = v("e_partner_f_nev").toString();
    b.szerzodesKod = v("e_szerzodeskod").toInt();
    b.besorolasKod = v("e_besorolaskod").toInt();
    if (!v("e_bef").isNull())
        b.bef = v("e_bef").toDouble();
    b.befmod = v("e_befmod").toInt();
    b.dat = v("e_dat").toDate();
    b.megjegy = v("e_megjegy").toString();
    return b;
}

// The audit stamps as the data module fills them.
QSqlRecord auditRecord(const TDMData &data, bool inserting)
{
    // Holds both the create (c_) and edit (e_) stamp fields; StorePayment later takes only the
    // trio that matches its mode.
    QSqlRecord r;
    for (const char *name : {"c_userid", "c_date", "c_time", "e_userid", "e_date", "e_time"})
        r.append(QSqlField(QLatin1String(name)));
    data.StoreUserData(r, inserting);
    return r;
}

} // namespace

bool IsDepositUse(const Befizetes &b)
{
    // Only negative "-" rows with a partner count. A positive "-" row (the deposit money itself)
    // and a row without an amount do not, because value_or(0) makes an empty amount non-negative.
    return b.szamlasz == kDepositNumber && b.partnerKod != 0 && b.bef.value_or(0) < 0;
}

// Only the first failure is returned. For example, an empty number together with an empty date
// yields just the number's message, with focus on e_szamlasz.
std::optional<PaymentRefusal> CheckPayment(const Befizetes &b)
{
    if (b.szamlasz.trimmed().isEmpty())
        return PaymentRefusal{QStringLiteral("A számlaszám mező nem maradhat üresen!"), QStringLiteral("e_szamlasz")};
    if (b.partnerKod == 0)
        return PaymentRefusal{QStringLiteral("Csak érvényes partner adható meg!"), QStringLiteral("e_partnerkod")};
    if (!b.bef)
        return PaymentRefusal{QStringLiteral("A fizetett összeg mező nem maradhat üresen!"), QStringLiteral("e_bef")};
    if (!b.dat.isValid())
        return PaymentRefusal{QStringLiteral("A kifizetés dátum mező nem maradhat üresen!"), QStringLiteral("e_dat")};
    if (b.befmod == 0)
        return PaymentRefusal{QStringLiteral("A fizetés módja mező nem maradhat üresen!"), QStringLiteral("e_befmod")};
    // Reached only with a valid date, so this comparison never sees a null QDate.
    if (b.dat < kFirstPaymentDate)
        return PaymentRefusal{QStringLiteral("A kifizetés dátuma nem lehet 2000. január 1. előtti!"), QStringLiteral("e_dat")};
    return std::nullopt;
}

Result<std::optional<DocumentMatch>> LookupDocument(QSqlDatabase db, const QString &text)
{
    using R = Result<std::optional<DocumentMatch>>;
    // Each failed try puts one more "0" in front. The text "123" is tried as "123", "0123",
    // "00123" and so on up to 19 characters, which is 17 queries at most. An empty text gives no
    // match without any query.
    QString number = text;
    QSqlQuery q(db);
    while (!number.isEmpty() && number.size() <= kLookupMaxLength) {
        // LIMIT 2 is enough to tell one match from several. The seventh column is the open amount,
        // with a NULL payable or paid amount taken as 0.
        if (Status st = db::exec(q, QStringLiteral(
                "SELECT kod, szamla_bizonylatszam, szamla_partnerkod, szamla_szerzodeskod, szamla_partnernev, "
                "       szamla_besorolaskod, coalesce(szamla_fizetendo, 0) - coalesce(szamla_fizetve, 0), szamla_fizmodkod "
                "  FROM szamla WHERE szamla_bizonylatszam = ? LIMIT 2"), {number});
            !st)
            return R(st);
        std::optional<DocumentMatch> match;
        int rows = 0;
        while (q.next()) {
            ++rows;
            DocumentMatch m;
            m.szamlaKod = q.value(0).toInt();
            m.szamlasz = q.value(1).toString();
            m.partnerKod = q.value(2).toInt();
            m.szerzodesKod = q.value(3).toInt();
            m.partnerNev = q.value(4).toString();
            m.besorolasKod = q.value(5).toInt();
            m.nyitott = q.value(6).toDouble();
            m.befmod = q.value(7).toInt();
            match = m;
        }
        // Zero rows and two rows both mean no unique match, so the next, longer number is tried.
        if (rows == 1)
            return R(match);
        number.prepend(QLatin1Char('0'));
    }
    return R(std::optional<DocumentMatch>());
}

void ApplyDocument(Befizetes &b, const DocumentMatch &m)
{
    // Takes the stored number, so a typed "123" that matched as "0123" becomes "0123". The offered
    // amount is the open amount, and the date and remark are left as they were.
    b.szamlasz = m.szamlasz;
    b.partnerKod = m.partnerKod;
    b.szerzodesKod = m.szerzodesKod;
    b.partnerNev = m.partnerNev;
    b.besorolasKod = m.besorolasKod;
    b.bef = m.nyitott;
    b.befmod = m.befmod;
}

Result<Befizetes> ApplyContract(QSqlDatabase db, Befizetes b, int szerzodesKod)
{
    QSqlQuery q(db);
    if (Status st = db::exec(q, QStringLiteral("SELECT partnerkod, fizeto_neve, ingatlan_besorolaskod FROM szerzodes WHERE kod = ?"),
                             {szerzodesKod});
        !st)
        return Result<Befizetes>(st);
    // An unknown contract returns the payment unchanged rather than an error.
    if (!q.next())
        return b;
    b.szerzodesKod = szerzodesKod;
    b.partnerKod = q.value(0).toInt();
    // Cut to 60 characters, the same limit StorePayment applies to e_partner_f_nev.
    b.partnerNev = q.value(1).toString().left(60);
    b.besorolasKod = q.value(2).toInt();
    return b;
}

Status FizetveFrissit(QSqlDatabase db, const QString &number)
{
    QSqlQuery q(db);
    // The recomputation itself happens in the database function; this only runs it and passes its
    // status on.
    return db::exec(q, QStringLiteral("SELECT fizetve_frissit(?)"), {number});
}

Result<Befizetes> ReadPayment(QSqlDatabase db, int kod)
{
    QSqlQuery q(db);
    if (Status st = db::exec(q, QStringLiteral("SELECT * FROM befiz WHERE kod = ?"), {kod}); !st)
        return Result<Befizetes>(st);
    if (!q.next())
        return Result<Befizetes>::failure(QStringLiteral("A befizetés nem található: %1").arg(kod));
    return fromQuery(q);
}

QString PaymentLogText(const Befizetes &b)
{
    // Empty parts keep their place, so an unstored payment ends in "; " with no key. The amount
    // has two decimals, and an empty amount shows as 0.00.
    return QStringList{b.szamlasz, b.partnerNev, b.dat.toString(QStringLiteral("yyyy.MM.dd")),
                       QString::number(b.bef.value_or(0), 'f', 2), b.kod ? QString::number(b.kod) : QString()}
        .join(QStringLiteral("; "));
}

Result<int> StorePayment(const TDMData &data, Befizetes b, PaymentStoreError *refusal)
{
    // Fills the caller's refusal when one was passed, and always returns the message as the
    // failure text.
    auto refuse = [&](const QString &caption, const QString &message, const QString &field) {
        if (refusal)
            *refusal = {caption, message, field};
        return Result<int>::failure(message);
    };
    if (auto r = CheckPayment(b))
        return refuse(QStringLiteral("Tétel felviteli hiba"), r->message, r->field);
    QSqlDatabase db = data.ZConnection();
    // A key of 0 means a new row. Otherwise the stored row is read first, so that the two refusals
    // compare against the database rather than against what the window holds.
    const bool inserting = b.kod == 0;
    if (!inserting) {
        auto old = ReadPayment(db, b.kod);
        if (!old)
            return Result<int>::failure(old.error());
        if (IsDepositUse(old.value()))
            return refuse(kCaptionStoreError, QStringLiteral("Letétfelhasználás tétele nem módosítható!"), QString());
        // The UPDATE also matches on e_szamlasz. If the number changes between this read and the
        // write, no row comes back, and the same refusal is given further down.
        if (old.value().szamlasz != b.szamlasz)
            return refuse(kCaptionStoreError, kNumberFixed, QStringLiteral("e_szamlasz"));
    }
    const QSqlRecord audit = auditRecord(data, inserting);
    // Picks the c_ or e_ stamp trio of the audit record to bind as :u, :d and :t.
    const QString p = inserting ? QStringLiteral("c_") : QStringLiteral("e_");

    ScopedTransaction tx(db);
    if (!tx.active())
        return Result<int>::failure(tx.startError());
    // Both statements get the same bind list. The UPDATE never sets e_szamlasz; it uses the number
    // only to find the row.
    const QString sql = inserting
        ? QStringLiteral("INSERT INTO befiz (e_szamlasz, e_partnerkod, e_partner_f_nev, e_szerzodeskod, e_besorolaskod, e_bef, "
                         "  e_befmod, e_dat, e_megjegy, c_userid, c_date, c_time) "
                         "VALUES (:szam, :partner, :nev, :szerz, :besor, :bef, :befmod, :dat, :megj, :u, :d, :t) RETURNING kod")
        : QStringLiteral("UPDATE befiz SET e_partnerkod = :partner, e_partner_f_nev = :nev, e_szerzodeskod = :szerz, "
                         "  e_besorolaskod = :besor, e_bef = :bef, e_befmod = :befmod, e_dat = :dat, e_megjegy = :megj, "
                         "  e_userid = :u, e_date = :d, e_time = :t "
                         "WHERE kod = :kod AND e_szamlasz = :szam RETURNING kod");
    QSqlQuery &q = tx.query();
    // Dereferencing bef relies on CheckPayment having refused an empty amount. The payer name is
    // cut to 60 characters and the remark to 40.
    if (Status st = db::execNamed(q, sql,
                                  {{QStringLiteral("szam"), b.szamlasz},
                                   {QStringLiteral("partner"), b.partnerKod},
                                   {QStringLiteral("nev"), b.partnerNev.left(60)},
                                   {QStringLiteral("szerz"), b.szerzodesKod},
                                   {QStringLiteral("besor"), b.besorolasKod},
                                   {QStringLiteral("bef"), *b.bef},
                                   {QStringLiteral("befmod"), b.befmod},
                                   {QStringLiteral("dat"), b.dat},
                                   {QStringLiteral("megj"), b.megjegy.left(40)},
                                   {QStringLiteral("u"), audit.value(p + QStringLiteral("userid"))},
                                   {QStringLiteral("d"), audit.value(p + QStringLiteral("date"))},
                                   {QStringLiteral("t"), audit.value(p + QStringLiteral("time"))},
                                   {QStringLiteral("kod"), b.kod}});
        !st)
        return Result<int>(st);
    // No row back means the edited row is gone or its number no longer matches.
    if (!q.next())
        return refuse(kCaptionStoreError, kNumberFixed, QStringLiteral("e_szamlasz"));
    b.kod = q.value(0).toInt();
    if (Status s = tx.commit(); !s)
        return Result<int>::failure(s.error());
    // The payment is committed; its change-log note is best effort.
    (void)AddLogItem(data, kLogKiegyenlites,
                     (inserting ? QStringLiteral("Új tétel rögzítve: ") : QStringLiteral("Módosítás rögzítve: ")) + PaymentLogText(b));
    return b.kod;
}

Status DeletePayment(const TDMData &data, int kod)
{
    QSqlDatabase db = data.ZConnection();
    ScopedTransaction tx(db);
    if (!tx.active())
        return Status::failure(tx.startError());
    QSqlQuery &q = tx.query();
    // RETURNING * hands back the deleted values for the log line. A missing key deletes nothing
    // and returns success without any log line.
    if (Status st = db::exec(q, QStringLiteral("DELETE FROM befiz WHERE kod = ? RETURNING *"), {kod}); !st)
        return st;
    if (!q.next())
        return Status::success();
    const Befizetes gone = fromQuery(q);
    if (Status s = tx.commit(); !s)
        return s;
    (void)AddLogItem(data, kLogKiegyenlites, QStringLiteral("Törölve: ") + PaymentLogText(gone));
    return Status::success();
}

} // namespace tovrin
