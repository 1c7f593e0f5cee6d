#include "billing/preinvoiceengine.h"
#include "billing/contractstream.h"
#include "billing/preinvoicerows.h"
#include "db/pgcopy.h"
#include "db/query.h"
#include "db/resultview.h"
#include "db/tdmdata.h"
#include "db/transaction.h"
#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace tovrin {

using namespace preinvoicerows;

namespace {

// The unique key of the billed months: a clash on it means another document holds the month.
constexpr QLatin1StringView kMonthKey("idoszak_szerzodes_ev_ho_key");

enum class Outcome { Pending, Written, NumberedMeanwhile, Clash, Conflict };

// One listed contract's part in a run, and how its write went.
struct Plan {
    const ContractData *contract = nullptr;
    const QList<ContractItem> *items = nullptr;
    QList<int> deleteKods;    // unnumbered pre-invoices holding a month of the period, deleted first
    bool create = false;
    ComputedDocument doc;
    std::optional<SkipReason> skip;   // why no pre-invoice is made
    int key = 0;              // the new document's key
    Outcome outcome = Outcome::Pending;
    bool writes() const { return create || !deleteKods.isEmpty(); }
};

// Writes the plans in one transaction, each new document under its key. Plans whose
// pre-invoice was numbered meanwhile are left out (their outcome says so); everything else is
// written or, on a failure, nothing.
Status writeTogether(QSqlDatabase db, const RunStamp &run, const QList<Plan *> &plans, bool *atCommit)
{
    ScopedTransaction tx(db);
    if (!tx.active())
        return tx.startStatus();
    QList<int> toDelete;
    for (Plan *p : plans) {
        p->outcome = Outcome::Pending;
        toDelete << p->deleteKods;
    }
    if (!toDelete.isEmpty()) {
        // Lock the pre-invoices first: one numbered meanwhile by another workstation stays,
        // and protects all of its contract's documents.
        QSqlQuery &lock = tx.query();
        if (Status s = db::exec(lock, QStringLiteral("select kod, szamla_bizonylatszam is not null from szamla"
                                                     " where kod = any(?::int[]) order by kod for update"),
                                {db::keyArray(toDelete)}, db::Rows::ForwardOnly);
            !s)
            return s;
        QSet<int> numbered;
        while (lock.next())
            if (lock.value(1).toBool())
                numbered.insert(lock.value(0).toInt());
        QList<int> deletable;
        for (Plan *p : plans) {
            if (std::any_of(p->deleteKods.cbegin(), p->deleteKods.cend(), [&](int k) { return numbered.contains(k); }))
                p->outcome = Outcome::NumberedMeanwhile;
            else
                deletable << p->deleteKods;
        }
        // The document's lines and months go with it (the keys cascade).
        if (!deletable.isEmpty())
            if (Status s = db::exec(tx.query(), QStringLiteral("delete from szamla where kod = any(?::int[]) and szamla_bizonylatszam is null"),
                                    {db::keyArray(deletable)});
                !s)
                return s;
    }
    // One COPY per table for all the new documents.
    const auto copy = [&](const char *table, const char *columns, auto addRows) {
        db::CopyRows rows;
        for (const Plan *p : plans)
            if (p->create && p->outcome == Outcome::Pending)
                addRows(rows, *p);
        return db::copyIn(db, table, columns, rows.data());
    };
    Status s = copy("szamla", kSzamlaColumns, [&](db::CopyRows &r, const Plan &p) { addSzamlaRow(r, run, p.key, *p.contract, p.doc.totals); });
    if (s)
        s = copy("tetel", kTetelColumns, [&](db::CopyRows &r, const Plan &p) { addTetelRows(r, run, p.key, *p.items, p.doc.lines); });
    if (s)
        s = copy("idoszak", kIdoszakColumns, [&](db::CopyRows &r, const Plan &p) { addIdoszakRows(r, run, p.key, p.contract->kod); });
    if (!s)
        return s;
    if (s = tx.commit(); !s) {
        *atCommit = true;
        return s;
    }
    for (Plan *p : plans)
        if (p->outcome == Outcome::Pending)
            p->outcome = Outcome::Written;
    return Status::success();
}

// Keys for the new documents from the table's own sequence, in list order, one statement for
// all. The sequence is looked up once, not for every key (OFFSET 0 keeps the lookup from being
// pulled into the per-key expression). Keys of documents that end up not written are simply
// not used.
Status drawKeys(QSqlDatabase db, const QList<Plan *> &plans)
{
    const auto creating = std::count_if(plans.cbegin(), plans.cend(), [](const Plan *p) { return p->create; });
    if (creating == 0)
        return Status::success();
    QSqlQuery q(db);
    if (Status s = db::exec(q,
                            QStringLiteral("select nextval(s.seq) from (select pg_get_serial_sequence('szamla', 'kod')::regclass as seq offset 0) s,"
                                           " generate_series(1, ?) order by 1"),
                            {int(creating)});
        !s)
        return s;
    const db::ResultView rows(q);
    if (rows.rows() != creating)
        return Status::failure(QStringLiteral("Nem sikerült új bizonylatkulcsot kérni."));
    int next = 0;
    for (Plan *p : plans)
        if (p->create)
            p->key = rows.integer(next++, 0);
    return Status::success();
}

// How the writes of one slice ended, when they ended the run.
struct SliceFailure {
    const Plan *at = nullptr;   // the contract the run ended at (none: the slice went through)
    Status status;
    bool contractsOwn = false;  // the failure was that contract's own, not the slice's or the connection's
    bool atCommit = false;      // it came from the commit itself
    bool wholeSlice = false;    // while the whole slice was being written
};

// The state of one run: what it shares across slices and what it has done so far.
class GenerationRun {
public:
    GenerationRun(QSqlDatabase db, RunStamp stamp, const GenerationOptions &options, const GenerationControl &control)
        : m_db(std::move(db)), m_stamp(std::move(stamp)), m_options(options), m_control(control)
    {
    }

    GenerationSummary run(ContractStream &stream, int listed, int batch)
    {
        m_summary.listed = listed;
        while (!m_stop && m_summary.error.isEmpty()) {
            auto slice = stream.next(batch);
            if (!slice) {
                fail(slice.status());
                break;
            }
            if (slice.value().contracts.isEmpty())
                break;
            QList<Plan> plans;
            if (!plan(slice.value(), plans))
                break;
            account(plans, write(plans));
        }
        return m_summary;
    }

private:
    void fail(const Status &s)
    {
        m_summary.error = s.error();
        m_summary.errorSqlState = s.sqlState();
        m_summary.connectionLost = db::connectionLost(m_db);
    }

    // A numbered document found while "Tárgy időszak számláinak jelzése" is on.
    bool noticeNumbered(int kod)
    {
        auto withAdatsor = loadContracts(m_db, {kod}, true);
        if (!withAdatsor) {
            fail(withAdatsor.status());
            return false;
        }
        const QString text = QStringLiteral("A ") + m_stamp.period.label + QStringLiteral(" időszakra a ")
            + withAdatsor.value().value(kod).ingatlanAdatsor + QStringLiteral(" ingatlannak már van számlája");
        m_summary.notices << text;
        if (m_control.notice)
            m_control.notice(QStringLiteral("Előszámla készítés hiba"), text);
        return true;
    }

    // Plan: what each contract of the slice gets, from its state in the period now, its items
    // and the options. A stop request ends the slice after the contract in hand; false when
    // the run ends without writing the slice.
    bool plan(const ContractStream::Slice &slice, QList<Plan> &plans)
    {
        static const QList<ContractItem> kNoItems;
        QList<int> keys;
        for (const ContractData &c : slice.contracts)
            keys << c.kod;
        QHash<int, QList<int>> preInvoices;
        auto biz = bizInfoOf(m_db, keys, m_stamp.period, &preInvoices);
        if (!biz) {
            fail(biz.status());
            return false;
        }
        const bool torles = m_options.torles || m_options.felulIras;
        plans.reserve(slice.contracts.size());
        for (const ContractData &c : slice.contracts) {
            Plan p;
            p.contract = &c;
            const auto its = slice.items.constFind(c.kod);
            p.items = its != slice.items.cend() ? &its.value() : &kNoItems;
            const TBizInfo b = biz.value().value(c.kod);
            if (b.allapot == 2) {
                p.skip = SkipReason::Vegszamlazva;
                // Told as the contract is reached, not after the slice.
                if (m_options.szamlaJelzes && !noticeNumbered(c.kod))
                    return false;
            } else if (b.allapot == 1 && !torles) {
                p.skip = SkipReason::Eloszamlazva;
            } else {
                if (b.allapot == 1)
                    p.deleteKods = preInvoices.value(c.kod);
                if (!m_options.felulIras && torles)
                    p.skip = SkipReason::CsakTorles;
                else if (countActiveItems(*p.items, m_stamp.today, true) == 0)
                    p.skip = SkipReason::NincsAktivTetel;
                else
                    p.create = true;
                if (p.create)
                    p.doc = computeDocument(*p.items, c.jogviszonyKezdete, c.jogviszonyVege, m_stamp.period,
                                            c.fizetesmodTipus == 1);
            }
            plans << std::move(p);
            if (m_control.progress)
                m_control.progress(++m_done, m_summary.listed);
            if (m_control.stop && m_control.stop->load()) {
                m_stop = m_summary.stopped = true;
                break;
            }
        }
        return true;
    }

    // Write: the slice's documents in one transaction. Refused as a whole, the slice is
    // written again one contract at a time, so that only the contract at fault is left out:
    // a deadlock or serialization victim gets one more try; a clash on a billed month means
    // another workstation billed the contract meanwhile; anything else (or a lost connection)
    // ends the run there.
    SliceFailure write(QList<Plan> &plans)
    {
        QList<Plan *> writes;
        for (Plan &p : plans)
            if (p.writes())
                writes << &p;
        SliceFailure f;
        if (writes.isEmpty())
            return f;
        // Without keys, or without the connection, the slice ends the run as a whole.
        const bool keys = (f.status = drawKeys(m_db, writes)).ok();
        if (keys && (f.status = writeTogether(m_db, m_stamp, writes, &f.atCommit)))
            return SliceFailure();
        if (!keys || db::connectionLost(m_db)) {
            f.at = writes.first();
            f.wholeSlice = true;
            return f;
        }
        for (Plan *p : writes) {
            f.atCommit = false;
            Status s = writeTogether(m_db, m_stamp, {p}, &f.atCommit);
            if (!s && s.isTransient())
                s = writeTogether(m_db, m_stamp, {p}, &f.atCommit);
            if (s)
                continue;
            if (s.isTransient()) {
                p->outcome = Outcome::Conflict;
            } else if (s.is(sqlstate::UniqueViolation) && s.constraint() == kMonthKey) {
                p->outcome = Outcome::Clash;
            } else {
                f.at = p;
                f.status = s;
                f.contractsOwn = !db::connectionLost(m_db);
                return f;
            }
        }
        return SliceFailure();
    }

    // Account: the slice's contracts in list order, up to the one the run ended at.
    void account(const QList<Plan> &plans, const SliceFailure &f)
    {
        for (int i = 0; i < plans.size(); ++i) {
            const Plan &p = plans[i];
            if (&p == f.at) {
                fail(f.status);
                if (f.contractsOwn) {
                    m_summary.errorContract = p.contract->kod;
                    m_summary.errorContractName = p.contract->fizetoNeve;
                } else if (m_summary.connectionLost && f.atCommit) {
                    // A commit cut off by the loss may or may not have been stored: the
                    // contract's own, or the rest of the slice when it was written whole.
                    m_summary.unconfirmed = f.wholeSlice ? int(plans.size()) - i : 1;
                }
                return;
            }
            tally(p, p.writes() ? p.outcome : Outcome::Pending);
        }
    }

    void tally(const Plan &p, Outcome o)
    {
        GenerationSummary &s = m_summary;
        ++s.processed;
        switch (o) {
        case Outcome::NumberedMeanwhile: ++s.skipped[SkipReason::Vegszamlazva]; return;
        case Outcome::Clash: ++s.skipped[SkipReason::Utkozes]; return;
        case Outcome::Conflict: ++s.skipped[SkipReason::Holtpont]; return;
        case Outcome::Pending:
        case Outcome::Written: break;
        }
        if (p.skip)
            ++s.skipped[*p.skip];
        if (o != Outcome::Written)
            return;
        s.deleted += int(p.deleteKods.size());
        if (p.create) {
            ++s.made;
            s.madeKeys << p.key;
            s.osszeg += p.doc.totals.osszeg;
            s.afa += p.doc.totals.afa;
            s.brutto += p.doc.totals.brutto;
            s.fizetendo += p.doc.totals.fizetendo;
        }
    }

    QSqlDatabase m_db;
    RunStamp m_stamp;
    const GenerationOptions &m_options;
    const GenerationControl &m_control;
    GenerationSummary m_summary;
    int m_done = 0;
    bool m_stop = false;
};

} // namespace

QString GenerationSummary::failureText() const
{
    if (error.isEmpty())
        return QString();
    QString text = connectionLost ? QStringLiteral("Az előszámla készítés leállt, mert megszakadt a kapcsolat az adatbázissal.")
                                  : QStringLiteral("Az előszámla készítés hibával leállt");
    if (!connectionLost)
        text += (errorContract > 0 ? QStringLiteral(" a(z) %1 fizetőjű szerződésnél (szerződés kód: %2).").arg(errorContractName).arg(errorContract)
                                   : QStringLiteral("."));
    // What was kept: the contracts before the one the run ended at, in list order.
    if (processed > 0)
        text += QStringLiteral(" A lista első %1 szerződésének feldolgozása megmaradt (elkészült előszámla: %2%3);")
                    .arg(processed)
                    .arg(made)
                    .arg(deleted > 0 ? QStringLiteral(", törölt előszámla: %1").arg(deleted) : QString());
    if (unconfirmed > 0)
        text += (processed > 0 ? QStringLiteral(" a következő") : QStringLiteral(" Az első"))
            + QStringLiteral(" %1 szerződés mentése a kapcsolat megszakadásakor folyamatban volt, hogy megmaradt-e,"
                             " a lista frissítése után látszik; az utánuk következőknél nem változott semmi.")
                  .arg(unconfirmed);
    else if (processed == 0)
        text += QStringLiteral(" Nem változott semmi.");
    else
        text += errorContract > 0 ? QStringLiteral(" ennél és a további szerződéseknél nem változott semmi.")
                                  : QStringLiteral(" a további szerződéseknél nem változott semmi.");
    if (!errorSqlState.isEmpty())
        text += QStringLiteral(" Adatbázis hibakód: ") + errorSqlState + QLatin1Char('.');
    return text;
}

QString skipReasonText(SkipReason reason)
{
    switch (reason) {
    case SkipReason::Eloszamlazva: return QStringLiteral("már van előszámlája");
    case SkipReason::Vegszamlazva: return QStringLiteral("már van számlája");
    case SkipReason::NincsAktivTetel: return QStringLiteral("nincs ma érvényes tétele");
    case SkipReason::CsakTorles: return QStringLiteral("csak törlés");
    case SkipReason::Utkozes: return QStringLiteral("közben más munkaállomás számlázta");
    case SkipReason::Holtpont: return QStringLiteral("egyidejű adatbázis-művelet miatt kimaradt (holtpont)");
    }
    return QString();
}

int GenerationSummary::skippedTotal() const
{
    int n = 0;
    for (int v : skipped)
        n += v;
    return n;
}

PreInvoiceEngine::PreInvoiceEngine(QSqlDatabase db) : m_db(std::move(db)) {}

PreInvoiceEngine::PreInvoiceEngine(TDMData &data) : m_db(data.ZConnection()) {}

Result<QList<ContractData>> PreInvoiceEngine::listContracts(const ContractSelection &selection) const
{
    return tovrin::listContracts(m_db, selection);
}

Result<GenerationSummary> PreInvoiceEngine::run(const ContractSelection &selection, const GenerationOptions &options,
                                                const GenerationControl &control) const
{
    RunStamp stamp;
    stamp.period = selection.period;
    if (!stamp.period.start.isValid() || !stamp.period.end.isValid() || stamp.period.end < stamp.period.start)
        return Result<GenerationSummary>::failure(QStringLiteral("Érvénytelen számlázási időszak."));
    if (!db::copyAvailable(m_db))
        return Result<GenerationSummary>::failure(QStringLiteral("A tömeges írás csak PostgreSQL kapcsolaton működik."));
    const QDateTime now = QDateTime::currentDateTime();
    stamp.today = options.today.isValid() ? options.today : now.date();
    stamp.userId = options.userId;
    stamp.stampDate = now.date();
    stamp.stampTime = now.time().toString(QStringLiteral("H:mm:ss"));
    stamp.months = IdoszakHonapok(stamp.period.start, stamp.period.end);
    // The owner code of documents whose partner has none: the first partner's, else 3.
    auto firstOwner = db::value(m_db, QStringLiteral("select tulaj_kod from partner order by kod limit 1"));
    if (!firstOwner)
        return Result<GenerationSummary>(firstOwner.status());
    if (!firstOwner.value().isNull())
        stamp.firstTulajKod = firstOwner.value().toInt();

    ContractStream stream(m_db);
    auto listed = stream.open(selection);
    if (!listed)
        return Result<GenerationSummary>(listed.status());
    return GenerationRun(m_db, std::move(stamp), options, control).run(stream, listed.value(), m_batch);
}

} // namespace tovrin
