/*
 * Builds account cards from the database and merges them in memory. loadRows reads the numbered
 * documents and the payments of a whole set of contract or partner keys in two statements, each
 * sorted by key and then by date, and groups them by key. LoadContractCards adds one header
 * statement and then calls BuildKarton once per key. LoadCard uses that path for a contract, and
 * for a partner alone reads by the partner columns and its own header. BuildKarton needs both row
 * lists already sorted by date, because it only merges them.
 */
#include "payments/accountcard.h"
#include "core/numbers.h"
#include "db/query.h"
#include "payments/chargedamount.h"
#include <QHash>
#include <QSqlQuery>

namespace tovrin {

namespace {

// Dates print as yyyy.MM.dd. An invalid date prints as an empty string.
QString hu(const QDate &d) { return d.toString(QStringLiteral("yyyy.MM.dd")); }

qint64 whole(double x) { return qint64(RoundAmount(0, x)); }

// Documents and payments of the keys, by key. `byPartner` selects the partner columns.
Status loadRows(QSqlDatabase db, bool byPartner, const QList<int> &keys, QHash<int, QList<KartonSor>> &docs,
                QHash<int, QList<KartonSor>> &pays)
{
    QSqlQuery q(db);
    const QString docKey = byPartner ? QStringLiteral("szamla.szamla_partnerkod") : QStringLiteral("szamla.szamla_szerzodeskod");
    // Documents with a null or empty number are left out. NULLS FIRST and then kod give a fixed
    // order for each key. ChargedAmountSql fills the tenth column, and the keys go in as one
    // array, so a single statement serves every key.
    Status st = db::execNamed(q, QStringLiteral("SELECT %1, szamla.szamla_bizonylatszam, szamla.szamla_datum, szamla.szamla_teljdatum, "
                             "       szamla.szamla_fizhatdatum, szamla.szamla_fizmodnev, szamla.szamla_idoszak1, "
                             "       szamla.szamla_idoszak2, szamla.szamla_megjegyzes, %2 "
                             "  FROM szamla "
                             " WHERE %1 = ANY(CAST(:keys AS integer[])) AND coalesce(szamla.szamla_bizonylatszam, '') <> '' "
                             " ORDER BY %1, szamla.szamla_teljdatum NULLS FIRST, szamla.kod")
                                  .arg(docKey, ChargedAmountSql()),
                              {{QStringLiteral("keys"), db::keyArray(keys)}, {kChargeRuleParam, kChargeRuleChange}});
    if (!st)
        return st;
    while (q.next()) {
        KartonSor s;
        s.bizonylatSzam = q.value(1).toString();
        s.datum = q.value(2).toDate();
        s.teljDatum = q.value(3).toDate();
        s.fizHatDatum = q.value(4).toDate();
        s.fizmodNev = q.value(5).toString();
        // The remark starts with the billing period and adds "Megjegyzés: …" only when the
        // document has a remark. The whole text is then cut to 200 characters.
        s.megjegyzes = QStringLiteral("Időszak: ") + hu(q.value(6).toDate()) + QStringLiteral(" - ") + hu(q.value(7).toDate())
                       + QStringLiteral("   ");
        const QString remark = q.value(8).toString();
        if (!remark.isEmpty())
            s.megjegyzes += QStringLiteral("Megjegyzés: ") + remark + QStringLiteral("   ");
        s.megjegyzes = s.megjegyzes.left(200);
        s.novekedes = whole(q.value(9).toDouble());
        docs[q.value(0).toInt()] << s;
    }
    const QString payKey = byPartner ? QStringLiteral("befiz.e_partnerkod") : QStringLiteral("befiz.e_szerzodeskod");
    // The LEFT JOIN keeps payments whose method is missing from fizetesmodtorzs; their fizmodNev
    // is empty.
    st = db::execNamed(q, QStringLiteral("SELECT %1, befiz.e_szamlasz, befiz.e_dat, fizetesmodtorzs.fizetesmod, befiz.e_megjegy, befiz.e_bef "
                             "  FROM befiz LEFT JOIN fizetesmodtorzs ON fizetesmodtorzs.kod = befiz.e_befmod "
                             " WHERE %1 = ANY(CAST(:keys AS integer[])) "
                             " ORDER BY %1, befiz.e_dat NULLS FIRST, befiz.kod")
                                .arg(payKey),
                       {{QStringLiteral("keys"), db::keyArray(keys)}});
    if (!st)
        return st;
    while (q.next()) {
        KartonSor s;
        s.bizonylatSzam = q.value(1).toString();
        // A payment's date goes into teljDatum and datum stays invalid, as BuildKarton expects.
        s.teljDatum = q.value(2).toDate();
        s.fizmodNev = q.value(3).toString();
        if (!q.value(4).toString().isEmpty())
            s.megjegyzes = (QStringLiteral("Megjegyzés: ") + q.value(4).toString()).left(200);
        s.csokkenes = whole(q.value(5).toDouble());
        pays[q.value(0).toInt()] << s;
    }
    return Status::success();
}

} // namespace

// Keeps the period's rows in merge order.
QList<KartonSor> Karton::printedRows() const
{
    QList<KartonSor> out;
    for (const KartonSor &s : sorok)
        if (s.nyomtatott)
            out << s;
    return out;
}

void BuildKarton(Karton &card, const QList<KartonSor> &documents, const QList<KartonSor> &payments)
{
    // Merge: a document goes first when it was issued on or before the payment's day.
    QList<KartonSor> merged;
    merged.reserve(documents.size() + payments.size());
    qsizetype i = 0, j = 0;
    // A document is compared by its issue date with the payment's date, and on equal dates the
    // document comes first. For example, a document issued on 03.10 goes before a payment of
    // 03.10.
    while (i < documents.size() && j < payments.size()) {
        if (documents[i].datum <= payments[j].teljDatum)
            merged << documents[i++];
        else
            merged << payments[j++];
    }
    while (i < documents.size())
        merged << documents[i++];
    while (j < payments.size())
        merged << payments[j++];

    // The totals are reset, so calling BuildKarton again on the same card does not add twice.
    card.nyito = card.zaro = card.eloiras = card.befizetes = 0;
    for (KartonSor &s : merged) {
        const QDate d = PerformanceDate(s.teljDatum);
        // A charge of 5000 gives -5000 and a payment of 3000 gives +3000.
        const qint64 change = s.csokkenes - s.novekedes;
        // Take a period of 01.01 to 12.31 with three rows: a charge of 5000 on the previous 12.15,
        // a payment of 3000 on 02.10 and a charge of 2000 on the next 01.05. Then nyito is -5000
        // and zaro is -2000. The last row is not added and shows a running balance of -2000. Only
        // the payment is printed, so eloiras is 0 and befizetes is 3000.
        if (d < card.tol)
            card.nyito += change;
        if (d <= card.ig)
            card.zaro += change;
        s.egyenleg = card.zaro;
        s.nyomtatott = d >= card.tol && d <= card.ig;
        if (s.nyomtatott) {
            card.eloiras += s.novekedes;
            card.befizetes += s.csokkenes;
        }
    }
    card.sorok = merged;
}

Result<QList<Karton>> LoadContractCards(QSqlDatabase db, const QList<int> &szerzodesKodok, const QDate &from, const QDate &to)
{
    using R = Result<QList<Karton>>;
    QHash<int, QList<KartonSor>> docs, pays;
    if (Status s = loadRows(db, false, szerzodesKodok, docs, pays); !s)
        return R(s);
    QSqlQuery q(db);
    const Status st = db::execNamed(q, QStringLiteral(
        "SELECT szerzodes.kod, szerzodes.partnerkod, partner.f_nev, partner.f_telepules, partner.f_cim, partner.f_kapcst, "
        "       szerzodes.fizeto_neve, szerzodes.fizeto_telepules, szerzodes.fizeto_utca, "
        "       get_ingatlan_adatsor(szerzodes.ingatlankod, false), szerzodes.ingatlankod "
        "  FROM szerzodes LEFT JOIN partner ON partner.kod = szerzodes.partnerkod "
        " WHERE szerzodes.kod = ANY(CAST(:keys AS integer[]))"),
                                    {{QStringLiteral("keys"), db::keyArray(szerzodesKodok)}});
    if (!st)
        return R(st);
    // Contracts are indexed by key, so the output below can follow the caller's order.
    QHash<int, Karton> heads;
    while (q.next()) {
        Karton c;
        c.szerzodesKod = q.value(0).toInt();
        c.partnerKod = q.value(1).toInt();
        c.partnerNev = q.value(2).toString();
        c.partnerTelepules = q.value(3).toString();
        c.partnerCim = q.value(4).toString();
        c.partnerKapcsTarto = q.value(5).toString();
        c.fizetoNev = q.value(6).toString();
        c.fizetoTelepules = q.value(7).toString();
        c.fizetoUtca = q.value(8).toString();
        c.ingatlanLeiras = q.value(9).toString();
        c.ingatlanKod = q.value(10).toInt();
        heads.insert(c.szerzodesKod, c);
    }
    QList<Karton> out;
    // Each requested key yields one card in the input order, including duplicates. A key with no
    // contract row gets an empty header but keeps its key and its rows.
    for (int kod : szerzodesKodok) {
        Karton c = heads.value(kod);
        c.szerzodesKod = kod;
        c.tol = from;
        c.ig = to;
        BuildKarton(c, docs.value(kod), pays.value(kod));
        out << c;
    }
    return out;
}

Result<Karton> LoadCard(QSqlDatabase db, int partnerKod, int szerzodesKod, const QDate &from, const QDate &to)
{
    if (szerzodesKod != 0) {
        auto cards = LoadContractCards(db, {szerzodesKod}, from, to);
        if (!cards)
            return Result<Karton>(cards.status());
        // One key always yields one card, so first() is valid here.
        return cards.value().first();
    }
    // The partner path reads every document and payment of the partner, whatever the contract.
    QHash<int, QList<KartonSor>> docs, pays;
    if (Status s = loadRows(db, true, {partnerKod}, docs, pays); !s)
        return Result<Karton>(s);
    Karton c;
    c.partnerKod = partnerKod;
    c.tol = from;
    c.ig = to;
    QSqlQuery q(db);
    if (Status st = db::exec(q, QStringLiteral("SELECT f_nev, f_telepules, f_cim, f_kapcst FROM partner WHERE kod = ?"), {partnerKod});
        !st)
        return Result<Karton>(st);
    // A missing partner leaves the header empty, and the card is still built.
    if (q.next()) {
        c.partnerNev = q.value(0).toString();
        c.partnerTelepules = q.value(1).toString();
        c.partnerCim = q.value(2).toString();
        c.partnerKapcsTarto = q.value(3).toString();
    }
    BuildKarton(c, docs.value(partnerKod), pays.value(partnerKod));
    return c;
}

} // namespace tovrin
