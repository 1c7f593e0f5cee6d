#pragma once
// The master-data browser pattern without its window: the filtered, sorted and paged list,
// the lookup protocol, the row being inserted or edited, validation, audit columns,
// change-log lines and delete refusals. A browser is a subclass that hands its BrowseDef
// to the constructor and overrides the hooks it needs; the window (TBrowserForm) only shows
// this state and asks the questions.
#include "core/result.h"
#include "db/records.h"
#include "db/sqlstatement.h"
#include "browse/browsedef.h"
#include "browse/browsestatement.h"
#include "browse/browsetablemodel.h"
#include "browse/pagingstate.h"
#include "browse/tablestore.h"
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSqlRecord>
#include <optional>

namespace tovrin {

class TDMData;

enum class EditState { Browse, Insert, Edit };

// A refused store: the message box and the editor field that takes the focus.
struct Refusal {
    UserMessage message;
    QString focusField;
};

struct PostOutcome {
    bool ok = true;          // false: refused or failed, the row stays in its insert or edit state
    bool stored = false;     // a row was written
    UserMessage message;     // what to show when !ok
    QString focusField;
};

struct DeleteOutcome {
    enum Kind { Nothing, Deleted, Refused };
    Kind kind = Nothing;     // Nothing: empty list (or not allowed, with a message)
    UserMessage message;
};

class BrowseController : public QObject {
    Q_OBJECT
public:
    BrowseController(TDMData &data, BrowseDef def, QObject *parent = nullptr);
    ~BrowseController() override;

    TDMData &data() const { return m_data; }
    const BrowseDef &def() const { return m_def; }

    // --- lookup protocol (set by the opener before showing, read after closing) ---
    bool SelectMode = false;
    int PresetKod = 0;
    QString SelectedKod;
    int SelectedKodInt() const { return SelectedKod.toInt(); }

    // --- list state ---
    QString SortField;
    int SortDir = kSortAscending;
    // Page, record limit and row count. The count is taken only when paging needs it (the
    // last page, a page read from the end): a page fetches one row more than it shows to
    // know whether another page follows.
    const PagingState &paging() const { return m_paging; }
    bool limitOff() const { return m_paging.limitOff(); }
    int page() const { return m_paging.page(); }
    // Moves to a page without reading it (the next read fetches it); benchmarks start from here.
    void setPage(int page) { m_paging.toPage(page); }
    int RowCount();
    bool rowCountKnown() const { return m_paging.countKnown(); }

    QString filterText(const QString &name) const { return m_filterTexts.value(name); }
    void setFilterText(const QString &name, const QString &text);
    // "Szűrési feltételek törlése": empties the boxes this browser clears and drops the
    // preset key of a key-restricted lookup. The caller reloads.
    virtual void clearFilters();
    // A filter box holds something other than "" or "%" (the filter bar blinks).
    virtual bool filterActive() const;
    // A lookup restricted to its preset key is showing (the clear-filters button blinks).
    bool presetRestricted() const { return m_def.keyRestriction && SelectMode && PresetKod != 0; }

    int limit() const;
    int pageCount();
    bool canPrior() const { return m_paging.canPrior(); }
    bool canNext() const { return m_paging.canNext(); }
    QString limitLabel() const { return m_paging.limitLabel(); }

    // --- showing and loading ---
    // What every showing resets (limit on, page 1, nothing chosen, order by the first
    // column ascending; outside lookup mode the filters emptied). Call before open().
    virtual void prepareShow();
    // Loads the list; in lookup mode the cursor goes to the preset key.
    Status open();
    // Reloads (only while browsing) and returns to the current row's key.
    Status refresh(bool resetPage);
    // A click on a column title: the same column again flips the direction.
    Status titleClick(const QString &field);
    Status firstPage();
    Status priorPage();
    Status nextPage();
    Status lastPage();
    Status setLimitOff(bool off);
    // The window closed: lookup mode ends.
    void close();
    bool isOpen() const { return m_open; }

    // The statement of the next load (as the page would be read from the front), and of
    // the last one.
    SqlStatement statement() const;
    const SqlStatement &lastStatement() const { return m_lastStatement; }
    // The page statement as it last ran (a far page reads the list from the other end), and
    // how many row counts ran so far (for measurements).
    const SqlStatement &lastExecuted() const { return m_lastExecuted; }
    // The probes that counted the matches of prefix filters before the last load.
    const QList<SqlStatement> &lastProbes() const { return m_lastProbes; }
    // Up to this many matches of a prefix filter are found through its key queries and
    // sorted; more are searched for along the order.
    int sortMatchesUpTo = 3000;
    int countsRun() const { return m_countsRun; }

    // --- rows ---
    BrowseTableModel *model() const { return m_model; }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    bool locateKod(int kod);
    int currentKod() const;   // 0 when there is no row

    // --- editing ---
    EditState state() const { return m_state; }
    bool editing() const { return m_state != EditState::Browse; }
    // The record the editor shows: the pending one while inserting or editing, else the
    // current row (an empty record when the list is empty).
    QSqlRecord record() const;
    QVariant value(const QString &field) const;
    QString text(const QString &field) const { return value(field).toString(); }

    Status beginInsert();
    Status beginEdit();
    // An editor changed a field: starts editing when browsing. False when the row cannot
    // be edited (empty list, no right).
    bool setValue(const QString &field, const QVariant &value);
    PostOutcome post();
    void cancel();
    // Deletes the current row (the window has asked). The change-log line is written once
    // the row is gone.
    DeleteOutcome deleteCurrent();
    // "Kiválasztás": in lookup mode the current row's key becomes SelectedKod.
    bool select();

signals:
    void listLoaded();
    void currentChanged();
    void stateChanged();
    void valueChanged(const QString &field);
    void filterEdited();

protected:
    // Conditions beyond the declared filters (check boxes, dates, chosen keys).
    virtual void addConditions(SqlConditions &conditions) const {}
    // Which filter boxes a showing outside lookup mode empties (all by default).
    virtual void clearFiltersOnShow();
    // Fields a pending record carries beyond the statement's columns.
    virtual void prepareRecord(QSqlRecord &record) {}
    virtual void initNewRecord(QSqlRecord &record) {}
    // A field of the pending record was changed by the user (not by these hooks).
    virtual void fieldChanged(const QString &field) {}
    virtual std::optional<Refusal> validate(const QSqlRecord &record) const;
    virtual Status beforeStore(QSqlRecord &record, bool inserting) { return Status::success(); }
    virtual void afterStore(int kod, bool inserted) {}
    virtual QString logText(const QSqlRecord &record) const;
    virtual QVariant computed(const QSqlRecord &record, const QString &field) const { return {}; }
    virtual Status mayInsert() const { return Status::success(); }
    virtual Status mayEdit() const { return Status::success(); }
    virtual Status mayDelete() const { return Status::success(); }
    virtual void selected(const QSqlRecord &record) {}
    // A condition beyond the filter boxes leaves very few rows (a key typed in): the
    // matches are then sorted rather than searched for along the order.
    virtual bool selectiveFilter() const { return false; }
    // The row the cursor goes to after a load when no key is to be found again.
    virtual int defaultRow() const { return 0; }

    // Sets a field of the pending record from a hook (fieldChanged is not called again).
    void setWorkValue(const QString &field, const QVariant &value);
    QSqlRecord &work() { return m_work; }
    const TableStore &store() const { return m_store; }
    // One row of the list statement by key, with its joined and computed columns.
    Result<QSqlRecord> fetchRow(int kod) const;
    // Filter texts as stored (subclasses clear single boxes).
    QMap<QString, QString> &filterTexts() { return m_filterTexts; }

private:
    Status load();
    // Counts the rows matching the current filters now.
    Status recount();
    BrowseListState listState() const;
    // Prefix filters that leave few rows: found through their key queries and sorted.
    QSet<QString> fewMatchFilters();
    void setState(EditState state);
    void markChanged(const QString &field) { m_changed.insert(field); }

    TDMData &m_data;
    BrowseDef m_def;
    TableStore m_store;
    BrowseTableModel *m_model;
    QMap<QString, QString> m_filterTexts;
    SqlStatement m_lastStatement;
    SqlStatement m_lastExecuted;
    QList<SqlStatement> m_lastProbes;
    int m_countsRun = 0;
    QSqlRecord m_structure;     // the statement's fields, empty
    bool m_open = false;
    PagingState m_paging;
    int m_current = -1;
    EditState m_state = EditState::Browse;
    QSqlRecord m_work;
    QSet<QString> m_changed;
    bool m_inHook = false;
};

} // namespace tovrin
