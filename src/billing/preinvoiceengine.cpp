#include "billing/preinvoiceengine.h"
#include "billing/contractprefetch.h"
#include "billing/pgcopy.h"
#include "db/connection.h"
#include "db/connectionworker.h"
#include "db/query.h"
#include "db/resultview.h"
#include "db/tdmdata.h"
#include "db/transaction.h"
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>
#include <QSet>
#include <algorithm>
#include <optional>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <deque>
#include <memory>

namespace tovrin {

namespace {

// The short date format of the item date texts: year, month and day, each followed by a point.
constexpr const char *kShortDateFormat = "yyyy.MM.dd.";
// An empty item date is written as the zero date of the date arithmetic.
const QDate kZeroDate(1899, 12, 30);

QString itemDateText(const QDate &date)
{
    const QDate d = date.isValid() ? date : kZeroDate;
    // Written out by hand, from one calendar conversion: this runs twice for every item of a run.
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1 || y > 9999)
        return d.toString(QLatin1String(kShortDateFormat));
    const char buf[11] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10), '.',
                          char('0' + m / 10), char('0' + m % 10), '.', char('0' + day / 10), char('0' + day % 10), '.'};
    return QString::fromLatin1(buf, sizeof buf);
}

// "I" for the second number series, "N" for everything else.
QString masodbizOf(const QString &v)
{
    return v.startsWith(QLatin1Char('I')) ? QStringLiteral("I") : QStringLiteral("N");
}

DbFailure failureOf(const QSqlQuery &q)
{
    return {q.lastError().text(), q.lastError().nativeErrorCode()};
}

DbFailure failureOf(const QSqlDatabase &db)
{
    return {db.lastError().text(), db.lastError().nativeErrorCode()};
}

// One listed contract's part in a run.
struct Plan {
    const ContractData *contract = nullptr;
    const QList<ContractItem> *items = nullptr;
    QList<int> deleteKods;    // unnumbered pre-invoices holding a month of the period, deleted first
    bool create = false;
    ComputedDocument doc;
    std::optional<SkipReason> skip;   // why no pre-invoice is made
};

enum class Outcome { Pending, Written, NumberedMeanwhile, Clash, Conflict };

// The unique key of the billed months: a clash on it means another document holds the month.
constexpr const char *kMonthKey = "idoszak_szerzodes_ev_ho_key";

const char *kSzamlaColumns =
    "kod, szamla_datum, szamla_fizmodkod, szamla_fizmodnev, szamla_megjegyzes, szamla_afa, szamla_osszeg,"
    " szamla_partnerkod, szamla_partnernev, szamla_partneriszam, szamla_partnertelepules, szamla_partnerutca,"
    " szamla_partneradoszam, szamla_sztornozott, szamla_sztornozo, szamla_rendszeres, szamla_sztorno,"
    " szamla_partnerbeszedo, szamla_partnerbanksz, szamla_partnerpenzint, szamla_eloszladatum,"
    " szamla_jogvkezdete, szamla_jogvvege, szamla_szerzodeskod, szamla_besorolaskod, szamla_ingatlankod,"
    " szamla_fizetesihatarnap, szamla_idoszak1, szamla_idoszak2, szamla_ingatlan_utca, szamla_ingatlan_hazszam,"
    " szamla_ingatlan_telepules, szamla_tamogatas, masodbiz, szamla_brutto, szamla_kerekites, szamla_fizetendo,"
    " szamla_karterites, tulaj_kod, szamla_cimzett_neve, szamla_cimzett_iszam, szamla_cimzett_telepules,"
    " szamla_cimzett_utca, szamla_partnernev_csekk, c_userid, c_date, c_time";

const char *kTetelColumns =
    "tetel_szamla_kod, tetel_no, tetel_szolgtetel, tetel_nev, tetel_tetelazon, tetel_megjegyzes, tetel_mennyiseg,"
    " tetel_egysegar, tetel_osszeg, tetel_afakulcs, tetel_afa, tetel_meenev, tetel_datum1, tetel_datum2,"
    " tetel_afakod, c_userid, c_date, c_time";

const char *kIdoszakColumns = "szerzodeskod, ev, ho, szamla_kod, teljes";

// What every document of one run shares.
struct RunContext {
    QSqlDatabase db;
    BillingPeriod period;
    QDate today;
    QString userId;
    QDate stampDate;
    QString stampTime;
    int firstTulajKod = 3;
    QList<IdoszakHonap> months;
};

void addSzamlaRow(CopyRows &r, const RunContext &ctx, int kod, const Plan &p)
{
    const ContractData &c = *p.contract;
    const DocumentTotals &t = p.doc.totals;
    r.integer(kod).date(ctx.today).integer(c.fizetesmod).text(c.fizetesmodNev).textOrNull(c.megjegyzesSzlara)
        .real(t.afa).real(t.osszeg)
        .integer(c.partnerKod).text(c.fizetoNeve).text(c.fizetoIszam).text(c.fizetoTelepules).text(c.fizetoUtca)
        .text(c.partnerAzon).boolean(false).boolean(false).boolean(true).boolean(false)
        .integer(c.penzintezet).text(c.szamlaszam).integer(c.penzintezet).date(ctx.today)
        .date(c.jogviszonyKezdete).date(c.jogviszonyVege).integer(c.kod).integer(c.besorolasKod).integer(c.ingatlanKod);
    if (c.fizetesihatarnapNull)
        r.null();
    else
        r.integer(c.fizetesihatarnap);
    r.date(ctx.period.start).date(ctx.period.end).integer(c.utcaKod).text(c.hazszam)
        .text(c.telepules).real(t.tamogatas).text(masodbizOf(c.masodbiz)).real(t.brutto).real(t.kerekites)
        .real(t.fizetendo).real(t.karterites)
        .integer(c.partnerTulajKodSet ? c.partnerTulajKod : ctx.firstTulajKod)
        .text(c.cimzettNeve).text(c.cimzettIszam).text(c.cimzettTelepules).text(c.cimzettUtca)
        .text(c.fizetoNeveCsekk).text(ctx.userId).date(ctx.stampDate).text(ctx.stampTime);
    r.endRow();
}

void addTetelRows(CopyRows &r, const RunContext &ctx, int szamlaKod, const Plan &p)
{
    for (const ItemLine &line : p.doc.lines) {
        const ContractItem &it = (*p.items)[line.item];
        r.integer(szamlaKod).integer(1).intOrNull(it.szolgtetelKod).textOrNull(it.nev).textOrNull(it.besorszam)
            .textOrNull(line.megjegyzes.isEmpty() ? QString() : line.megjegyzes)
            .real(line.mennyiseg).real(line.egysegar).real(line.osszeg).real(it.afaKulcs).real(line.afa)
            .textOrNull(it.mee).text(itemDateText(it.kezdete)).text(itemDateText(it.vege))
            .intOrNull(it.afaKod).text(ctx.userId).date(ctx.stampDate).text(ctx.stampTime);
        r.endRow();
    }
}

void addIdoszakRows(CopyRows &r, const RunContext &ctx, int szamlaKod, const Plan &p)
{
    for (const IdoszakHonap &m : ctx.months) {
        r.integer(p.contract->kod).integer(m.ev).integer(m.ho).integer(szamlaKod)
            .text(m.teljes ? QStringLiteral("1") : QStringLiteral("0"));
        r.endRow();
    }
}

Status exec(QSqlQuery &q, const QString &sql, const QVariantList &params) { return db::exec(q, sql, params, db::Rows::ForwardOnly); }

// Writes the plans in one transaction, each new document under its key in keys (drawn
// beforehand, in list order). Plans whose pre-invoice was numbered meanwhile are left out
// (their outcome says so); everything else is written or, on a failure, nothing.
bool writeTogether(const RunContext &ctx, const QList<Plan *> &plans, const QList<int> &keys, QList<Outcome> &outcomes,
                   DbFailure &failure)
{
    QSqlDatabase db = ctx.db;
    // The statements outlive the transaction: a failed one is freed only after the rollback.
    QSqlQuery lockQ(db);
    QSqlQuery deleteQ[3] = {QSqlQuery(db), QSqlQuery(db), QSqlQuery(db)};
    ScopedTransaction tx(db);
    if (!tx.active()) {
        failure = failureOf(db);
        return false;
    }
    std::fill(outcomes.begin(), outcomes.end(), Outcome::Pending);

    QList<int> toDelete;
    for (const Plan *p : plans)
        toDelete << p->deleteKods;
    if (!toDelete.isEmpty()) {
        // Lock the pre-invoices first: one numbered meanwhile by another workstation stays.
        if (!exec(lockQ, QStringLiteral("select kod, coalesce(szamla_bizonylatszam, '') from szamla"
                                        " where kod = any(?::int[]) order by kod for update"),
                  {db::keyArray(toDelete)})) {
            failure = failureOf(lockQ);
            return false;
        }
        QSet<int> numbered;
        while (lockQ.next())
            if (!lockQ.value(1).toString().isEmpty())
                numbered.insert(lockQ.value(0).toInt());
        lockQ.finish();
        QList<int> deletable;
        for (int i = 0; i < plans.size(); ++i) {
            const QList<int> &mine = plans[i]->deleteKods;
            // One of the contract's documents numbered meanwhile protects all of them.
            if (std::any_of(mine.cbegin(), mine.cend(), [&](int k) { return numbered.contains(k); }))
                outcomes[i] = Outcome::NumberedMeanwhile;
            else
                deletable << mine;
        }
        if (!deletable.isEmpty()) {
            const QString list = db::keyArray(deletable);
            const char *sqls[3] = {"delete from idoszak where szamla_kod = any(?::int[])",
                                   "delete from tetel where tetel_szamla_kod = any(?::int[])",
                                   "delete from szamla where kod = any(?::int[]) and szamla_bizonylatszam is null"};
            for (int i = 0; i < 3; ++i) {
                if (!exec(deleteQ[i], QString::fromLatin1(sqls[i]), {list})) {
                    failure = failureOf(deleteQ[i]);
                    return false;
                }
            }
        }
    }

    const auto writes = [&](int i) { return plans[i]->create && outcomes[i] == Outcome::Pending && keys[i] != 0; };
    bool anyNew = false;
    for (int i = 0; i < plans.size() && !anyNew; ++i)
        anyNew = writes(i);
    if (anyNew) {
        // One table after the other, each streamed while its rows are written.
        const auto copy = [&](const char *table, const char *columns, auto addRows) {
            CopyIn in(db, table, columns);
            for (int i = 0; i < plans.size(); ++i) {
                if (!writes(i))
                    continue;
                addRows(in.rows(), ctx, keys[i], *plans[i]);
                in.sendFull();
            }
            return in.finish(&failure);
        };
        if (!copy("szamla", kSzamlaColumns, addSzamlaRow) || !copy("tetel", kTetelColumns, addTetelRows)
            || !copy("idoszak", kIdoszakColumns, addIdoszakRows))
            return false;
    }
    if (auto st = tx.commit(); !st) {
        failure = {st.error(), QString()};
        return false;
    }
    for (Outcome &o : outcomes)
        if (o == Outcome::Pending)
            o = Outcome::Written;
    return true;
}

// One slice of a run: its contracts, what is planned for them and how the writes went.
struct SliceJob {
    ContractStream::Slice slice;
    QList<Plan> plans;
    QList<Plan *> writes;       // the plans with something to write, in list order
    QList<int> keys;            // per write: the new document's key (0: nothing to create)
    QList<Outcome> outcomes;    // per write
    int failedAt = -1;          // the write whose failure ended the run
    DbFailure failure;
    std::atomic<bool> finished = false;   // written (or failed); set by whichever thread wrote it
};

// Writes a slice. Refused as a whole, it is written again one contract at a time, so that
// only the contract at fault is left out. A deadlock or serialization victim gets one more
// try; a clash on a billed month means another workstation billed the contract meanwhile;
// anything else ends the run at that contract.
// Each slice commits on its own: a slice never waits for another while its transaction holds
// locks (a wait the server could not see would hide a deadlock with another workstation).
void writeSlice(const RunContext &ctx, SliceJob &job)
{
    job.outcomes = QList<Outcome>(job.writes.size(), Outcome::Pending);
    DbFailure failure;
    const bool whole = writeTogether(ctx, job.writes, job.keys, job.outcomes, failure);
    for (int i = 0; !whole && i < job.writes.size(); ++i) {
        const QList<Plan *> one{job.writes[i]};
        const QList<int> oneKey{job.keys[i]};
        QList<Outcome> oneOutcome{Outcome::Pending};
        DbFailure f;
        bool written = writeTogether(ctx, one, oneKey, oneOutcome, f);
        if (!written && f.concurrencyConflict())
            written = writeTogether(ctx, one, oneKey, oneOutcome, f);
        if (written) {
            job.outcomes[i] = oneOutcome[0];
        } else if (f.concurrencyConflict()) {
            job.outcomes[i] = Outcome::Conflict;
        } else if (f.uniqueClash() && f.constraint == QLatin1String(kMonthKey)) {
            job.outcomes[i] = Outcome::Clash;
        } else {
            job.failedAt = i;
            job.failure = f;
            break;
        }
    }
    job.finished = true;
}

// The slices handed to the second writer, which writes them one after the other. The run
// hands a slice over whenever none is waiting there and writes it itself otherwise, so that
// the worker finds its next slice at hand when it finishes one instead of waiting while the
// run writes.
class HandOver {
public:
    void push(std::shared_ptr<SliceJob> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting.push_back(std::move(job));
        }
        m_changed.notify_all();
    }
    bool hasWaiting()
    {
        std::lock_guard lock(m_mutex);
        return !m_waiting.empty();
    }
    // A slice not yet taken up by the worker, for the run to write itself (none: null).
    std::shared_ptr<SliceJob> takeBack()
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.empty())
            return nullptr;
        auto job = std::move(m_waiting.back());
        m_waiting.pop_back();
        return job;
    }
    // Until the slice is written (or failed).
    void waitFor(const SliceJob &job)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return job.finished.load(); });
    }
    // No more slices: the worker ends once it has written what it holds.
    void close()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_changed.notify_all();
    }
    // The worker's side: writes what is handed over until closed.
    void serve(const RunContext &ctx)
    {
        for (;;) {
            std::shared_ptr<SliceJob> job;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_closed || !m_waiting.empty(); });
                if (m_waiting.empty())
                    return;
                job = std::move(m_waiting.front());
                m_waiting.pop_front();
            }
            writeSlice(ctx, *job);
            {
                // (Taken after the slice is marked finished, so that a waiter cannot miss it.)
                std::lock_guard lock(m_mutex);
            }
            m_changed.notify_all();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<SliceJob>> m_waiting;
    bool m_closed = false;
};

// Frees the slices a run is done with on a thread of its own: a slice is some hundred
// thousand strings and lists, allocated by the reader's thread, and freeing them took the
// run's thread about as long as planning the next slice.
class SliceDisposer {
public:
    SliceDisposer() : m_thread([this] { run(); }) {}
    ~SliceDisposer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void dispose(std::shared_ptr<SliceJob> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_changed.notify_all();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            std::vector<std::shared_ptr<SliceJob>> jobs;
            jobs.swap(m_jobs);
            const bool stop = m_stop;
            lock.unlock();
            jobs.clear();
            lock.lock();
            if (stop && m_jobs.empty())
                return;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::shared_ptr<SliceJob>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;   // last: started once the members it uses are made
};

// Keys for the slice's new documents from the table's own sequence, in list order, one
// statement for the whole slice. The sequence is looked up once, not for every key (OFFSET 0
// keeps the lookup from being pulled into the per-key expression), and the keys are read in
// one piece. Keys of documents that end up not written are simply not used.
bool drawKeys(QSqlDatabase db, SliceJob &job, DbFailure &failure)
{
    job.keys = QList<int>(job.writes.size(), 0);
    const int creating = int(std::count_if(job.writes.cbegin(), job.writes.cend(), [](const Plan *p) { return p->create; }));
    if (creating == 0)
        return true;
    QSqlQuery keyQ(db);
    if (!db::exec(keyQ,
                  QStringLiteral("select nextval(s.seq) from (select pg_get_serial_sequence('szamla', 'kod')::regclass as seq offset 0) s,"
                                 " generate_series(1, ?)"),
                  {creating})) {
        failure = failureOf(keyQ);
        return false;
    }
    QList<int> keys;
    keys.reserve(creating);
    {
        const db::ResultView rows(keyQ);
        for (int r = 0; r < (rows.valid() ? rows.rows() : 0); ++r)
            keys << rows.integer(r, 0);
    }
    if (keys.size() != creating) {
        failure = {QStringLiteral("Nem sikerült új bizonylatkulcsot kérni."), QString()};
        return false;
    }
    std::sort(keys.begin(), keys.end());
    int next = 0;
    for (int i = 0; i < job.writes.size(); ++i)
        if (job.writes[i]->create)
            job.keys[i] = keys[next++];
    return true;
}

void account(GenerationSummary &s, const Plan &p, Outcome o, int kod)
{
    ++s.processed;
    if (o == Outcome::NumberedMeanwhile) {
        ++s.skipped[SkipReason::Vegszamlazva];
        return;
    }
    if (o == Outcome::Clash) {
        ++s.skipped[SkipReason::Utkozes];
        return;
    }
    if (o == Outcome::Conflict) {
        ++s.skipped[SkipReason::Holtpont];
        return;
    }
    if (p.skip)
        ++s.skipped[*p.skip];
    if (o != Outcome::Written)
        return;
    s.deleted += int(p.deleteKods.size());
    if (p.create) {
        ++s.made;
        s.madeKeys << kod;
        s.osszeg += p.doc.totals.osszeg;
        s.afa += p.doc.totals.afa;
        s.brutto += p.doc.totals.brutto;
        s.fizetendo += p.doc.totals.fizetendo;
    }
}

} // namespace

QString GenerationSummary::failureText() const
{
    if (error.isEmpty())
        return QString();
    QString text = QStringLiteral("Az előszámla készítés hibával leállt");
    if (errorContract > 0)
        text += QStringLiteral(" a(z) %1 fizetőjű szerződésnél (szerződés kód: %2)").arg(errorContractName).arg(errorContract);
    text += QStringLiteral(". Az addig elkészült előszámlák megmaradtak.");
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
    RunContext ctx;
    ctx.db = m_db;
    ctx.period = selection.period;
    if (!ctx.period.start.isValid() || !ctx.period.end.isValid() || ctx.period.end < ctx.period.start)
        return Result<GenerationSummary>::failure(QStringLiteral("Érvénytelen számlázási időszak."));
    if (!copyAvailable(m_db))
        return Result<GenerationSummary>::failure(QStringLiteral("A tömeges írás csak PostgreSQL kapcsolaton működik."));
    const QDateTime now = QDateTime::currentDateTime();
    ctx.today = options.today.isValid() ? options.today : now.date();
    ctx.userId = options.userId;
    ctx.stampDate = now.date();
    ctx.stampTime = now.time().toString(QStringLiteral("H:mm:ss"));
    ctx.months = IdoszakHonapok(ctx.period.start, ctx.period.end);
    const bool torles = options.torles || options.felulIras;
    const bool csakTorles = torles && !options.felulIras;

    // Slices are written on the run's own connection and, beside it, by a worker on a
    // connection of its own (see HandOver): while one slice is written, so is the next. (Lent before the
    // contracts are listed, so that a connection still to be opened opens meanwhile.)
    // Inside a transaction of the caller's everything is written on its connection.
    WorkerLease worker;
    if (m_readAhead && m_db.driverName() == QLatin1String("QPSQL") && !db::inTransaction(m_db))
        worker = borrowWorker(connectionSettings(m_db));
    ContractPrefetch stream(m_db, m_batch);
    auto listed = stream.open(selection, m_readAhead);
    if (!listed)
        return Result<GenerationSummary>::failure(listed.error());
    {
        // The owner code of documents whose partner has none: the first partner's, else 3.
        QSqlQuery q(m_db);
        if (!exec(q, QStringLiteral("select tulaj_kod from partner order by kod limit 1"), {}))
            return Result<GenerationSummary>::failure(q.lastError().text());
        if (q.next() && !q.isNull(0))
            ctx.firstTulajKod = q.value(0).toInt();
    }

    GenerationSummary summary;
    summary.listed = listed.value();
    const auto stopRequested = [&] { return control.stop && control.stop->load(); };
    static const QList<ContractItem> kNoItems;
    bool stop = false;
    int done = 0;
    const auto noticeNumbered = [&](int kod) {
        auto withAdatsor = loadContracts(m_db, {kod}, true);
        if (!withAdatsor) {
            summary.error = withAdatsor.error();
            return false;
        }
        const QString text = QStringLiteral("A ") + ctx.period.label + QStringLiteral(" időszakra a ")
            + withAdatsor.value().value(kod).ingatlanAdatsor + QStringLiteral(" ingatlannak már van számlája");
        summary.notices << text;
        if (control.notice)
            control.notice(QStringLiteral("Előszámla készítés hiba"), text);
        return true;
    };

    // The slices are accounted in list order; each commits on its own, so a run that fails
    // keeps what was written beside the failing slice too, and says so in its counts.
    struct Queued {
        std::shared_ptr<SliceJob> job;
        bool inWorker;
    };
    SliceDisposer disposer;     // made before the queue, so that it outlives what it is given
    std::deque<Queued> queue;   // planned, in list order, not yet accounted
    const auto accountJob = [&](SliceJob &job) {
        for (const Plan &p : job.plans)
            if (p.deleteKods.isEmpty() && !p.create)
                account(summary, p, Outcome::Pending, 0);
        const int upTo = job.failedAt >= 0 ? job.failedAt : int(job.writes.size());
        for (int i = 0; i < upTo; ++i)
            account(summary, *job.writes[i], job.outcomes[i], job.keys[i]);
        if (job.failedAt >= 0) {
            // The first failure in list order is the one told.
            const Plan &p = *job.writes[job.failedAt];
            if (summary.errorContract == 0 && summary.error.isEmpty()) {
                summary.error = job.failure.message;
                summary.errorSqlState = job.failure.sqlState;
                summary.errorContract = p.contract->kod;
                summary.errorContractName = p.contract->fizetoNeve;
            }
        }
    };
    // The second writer serves the hand-over until the run closes it (also on every way out).
    HandOver handOver;
    struct Closer {
        HandOver &handOver;
        ConnectionWorker *serving = nullptr;
        ~Closer()
        {
            handOver.close();
            if (serving)
                serving->wait();
        }
    } closer{handOver};
    if (worker && worker->ready()) {
        worker->start([&handOver, own = ctx](QSqlDatabase db) mutable {
            own.db = db;
            handOver.serve(own);
        });
        closer.serving = worker.get();
    }
    // Accounts the slices at the front that are over; with all, waits for the rest (and
    // writes here what the worker has not taken up yet, rather than wait for it).
    const auto flush = [&](bool all) {
        if (all)
            while (auto job = handOver.takeBack())
                writeSlice(ctx, *job);
        while (!queue.empty()) {
            Queued &q = queue.front();
            // (A finished slice is accounted at once: the worker may be writing a later one.)
            if (q.inWorker && !q.job->finished) {
                if (!all)
                    break;
                handOver.waitFor(*q.job);
            }
            accountJob(*q.job);
            disposer.dispose(std::move(q.job));
            queue.pop_front();
        }
    };

    while (!stop && summary.error.isEmpty()) {
        auto slice = stream.next();
        if (!slice) {
            summary.error = slice.error();
            break;
        }
        if (slice.value().contracts.isEmpty())
            break;
        auto job = std::make_shared<SliceJob>();
        job->slice = std::move(slice.value());
        const QList<ContractData> &contracts = job->slice.contracts;
        // What the period holds for them now.
        QList<int> keys;
        keys.reserve(contracts.size());
        for (const ContractData &c : contracts)
            keys << c.kod;
        QHash<int, QList<int>> preInvoices;
        auto bizInfo = bizInfoOf(m_db, keys, ctx.period, &preInvoices);
        if (!bizInfo) {
            summary.error = bizInfo.error();
            break;
        }
        const QHash<int, TBizInfo> &biz = bizInfo.value();

        job->plans.reserve(contracts.size());
        for (const ContractData &c : contracts) {
            Plan p;
            p.contract = &c;
            const auto its = job->slice.items.constFind(c.kod);
            p.items = its != job->slice.items.cend() ? &its.value() : &kNoItems;
            const TBizInfo b = biz.value(c.kod);
            const bool active = countActiveItems(*p.items, ctx.today, true) > 0;
            if (b.allapot == 2) {
                p.skip = SkipReason::Vegszamlazva;
                // Told as the contract is reached, not after the slice.
                if (options.szamlaJelzes && !noticeNumbered(c.kod)) {
                    stop = true;
                    break;
                }
            } else if (b.allapot == 1 && !torles) {
                p.skip = SkipReason::Eloszamlazva;
            } else {
                if (b.allapot == 1)
                    p.deleteKods = preInvoices.value(c.kod);
                if (csakTorles)
                    p.skip = SkipReason::CsakTorles;
                else if (!active)
                    p.skip = SkipReason::NincsAktivTetel;
                else
                    p.create = true;
                if (p.create)
                    p.doc = computeDocument(*p.items, c.jogviszonyKezdete, c.jogviszonyVege, ctx.period,
                                            c.fizetesmodTipus == 1);
            }
            job->plans << std::move(p);
            if (control.progress)
                control.progress(++done, summary.listed);
            if (stopRequested()) {
                stop = true;
                summary.stopped = true;
                break;
            }
        }
        if (!summary.error.isEmpty())
            break;

        // Contracts with nothing to write are accounted in their turn with the others.
        for (Plan &p : job->plans)
            if (!p.deleteKods.isEmpty() || p.create)
                job->writes << &p;
        if (job->writes.isEmpty()) {
            queue.push_back({job, false});
            flush(false);
            continue;
        }
        DbFailure failure;
        if (!drawKeys(m_db, *job, failure)) {
            flush(true);
            if (summary.error.isEmpty()) {
                summary.error = failure.message;
                summary.errorSqlState = failure.sqlState;
            }
            break;
        }
        if (closer.serving && !handOver.hasWaiting()) {
            handOver.push(job);
            queue.push_back({job, true});
        } else {
            writeSlice(ctx, *job);
            queue.push_back({job, false});
        }
        flush(false);
    }
    flush(true);
    return summary;
}

} // namespace tovrin
