#pragma once
// The data module: the three connections to the company database and the SQL helpers the
// windows, the command line and the services share. One TDMData is made at start-up and
// handed to whoever needs it.
#include "core/result.h"
#include "core/session.h"
#include "db/dbsettings.h"
#include "db/records.h"
#include "db/sqlstatement.h"
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace tovrin {

class TDMData {
public:
    explicit TDMData(Session &session);
    ~TDMData();
    TDMData(const TDMData &) = delete;
    TDMData &operator=(const TDMData &) = delete;

    // Connects the three connections with the configuration's values (or the given ones).
    // False (and lastError()) when the main connection cannot be made.
    bool StartData();
    bool StartData(const DbSettings &settings);
    bool connected() const;
    const QString &lastError() const { return m_lastError; }
    static DbSettings settingsFrom(const TMainTable &config);

    Session &session() { return m_session; }
    const Session &session() const { return m_session; }

    // Every window's queries and the helpers: read committed, auto-commit.
    QSqlDatabase ZConnection() const;
    // Only the server clock, inside one explicit serializable transaction.
    QSqlDatabase ZConnection_nonAutoCommit() const;
    // Background writes (change log, period ledger) and the street lookup: serializable.
    QSqlDatabase ZConnection_behind() const;

    // --- generic helpers (bound parameters; db defaults to ZConnection) ---
    Result<QString> GetSQLResult(const QString &sql, const QVariantList &params = {}, QSqlDatabase db = {}) const;
    Result<QStringList> GetSQLResultList(const QString &sql, const QVariantList &params = {}, QSqlDatabase db = {}) const;
    // The open result set, positioned before the first row.
    Result<QSqlQuery> GetSQLResultTable(const QString &sql, const QVariantList &params = {}, QSqlDatabase db = {}) const;
    // Runs one statement; its text is first saved to "ExecSQL.SQL" in the work folder.
    Status ExecSQL(const QString &sql, const QVariantList &params = {}, QSqlDatabase db = {}) const;

    // Rows a browser statement would give: line 0 becomes "select COUNT(*)", the select list
    // up to the FROM line and every ORDER/LIMIT line are blanked; same parameters.
    Result<int> GetSQLRowCount(const SqlStatement &query) const;
    static SqlStatement CountStatement(const SqlStatement &query);

    // Sets the page clause of a browser statement and returns the label text.
    QString SetDataRecLimit(SqlStatement &query, int page, bool off) const;
    static QString SetDataRecLimit(SqlStatement &query, int page, bool off, int limit);
    // The record-limit label of the paged lists.
    static QString RecLimitLabel(bool off, int limit);

    // Server date and time of one instant.
    Result<ServerDateTime> GetDateTime() const;

    // Fills the audit columns of a record being stored: c_ on insert, e_ on edit (only
    // when the record has them). The workstation's clock, the logged-in user.
    void StoreUserData(QSqlRecord &record, bool inserting) const;
    static void StoreUserData(QSqlRecord &record, bool inserting, const QString &userId, const QDateTime &now);

    // The message of a refused delete (the failure as the delete statement returned it).
    static UserMessage DeleteError(const Status &failure);

    // --- lookups ---
    Result<QString> GetPartnerInfo(int partnerKod) const;
    Result<QString> GetTulajdonosAdatsor() const;
    Result<QString> GetIszam(const QString &telepules) const;
    Result<QString> GetTelepules(const QString &iszam) const;
    Result<TUtcaInfo> GetUtcaInfo(int utcaKod) const;
    Result<QString> GetSzolgTetelTipus(int szolgtetelKod) const;
    Result<double> GetSzolgTetelAfa(int szolgtetelKod) const;
    Result<int> GetSzolgTetelAfaKod(int szolgtetelKod) const;
    Result<QString> GetFizetesmodNev(int fizmodKod) const;
    Result<int> GetFizetesmodTipus(int fizmodKod) const;   // -1 when there is no such method
    Result<QString> GetPenzintezetNev(int bankKod) const;
    Result<SzamlaOsszeg> GetSzamlaOsszeg(int szamlaKod) const;
    Result<TSzamlaInfo> GetSzamlaInfo(const QString &bizonylatszam) const;
    Result<TSzamlaInfo> GetSzamlaInfoByKod(int szamlaKod) const;
    // Contract items active on a date (service items of kind "2" only when asked).
    Result<int> CountAktivTetel(int szerzodesKod, bool withType2, const QDate &date) const;

    // --- document number register ---
    // The next 8-digit number of a series, taken on db (by default the main connection)
    // inside the caller's transaction: a rolled-back store gives the number back, and a
    // number another workstation took meanwhile is skipped, never duplicated.
    static Result<QString> AddNewBizszam(QSqlDatabase db, const QString &tipus);
    Result<QString> AddNewBizszam(const QString &tipus) const { return AddNewBizszam(ZConnection(), tipus); }

    // --- period ledger ---
    Status PostIdoszak(int szerzodesKod, int ev, int ho, int szamlaKod, bool teljes, QSqlDatabase db = {}) const;
    Result<bool> PostIdoszakRange(int szerzodesKod, int szamlaKod, const QDate &date1, const QDate &date2, QSqlDatabase db = {}) const;
    Result<int> FindIdoszakSzamla(int szerzodesKod, int ev, int ho) const;
    Result<int> FindSzamlaInRange(int szerzodesKod, const QDate &date1, const QDate &date2) const;
    // Billing state of a contract in a period; with deleteDraft an unnumbered pre-invoice
    // found there is deleted (months, header and items together).
    Result<TBizInfo> GetBizInfo(int szerzodesKod, bool deleteDraft, const QDate &date1, const QDate &date2) const;

private:
    QSqlDatabase pick(QSqlDatabase db) const { return db.isValid() ? db : ZConnection(); }
    void disconnectAll();

    Session &m_session;
    QString m_prefix;
    QString m_lastError;
    bool m_connected = false;
};

// The months of a period as (year, month, full) triples, as the period ledger records them.
struct IdoszakHonap { int ev; int ho; bool teljes; };
QList<IdoszakHonap> IdoszakHonapok(const QDate &date1, const QDate &date2);

} // namespace tovrin
