/*
 * Keeps a master-data list and its pending edit in step with the database. prepareShow resets the
 * list state, then open or refresh calls load. load builds the statement, runs a probe for each
 * prefix filter, reads one page into the BrowseTableModel and keeps an empty copy of the row
 * structure. Page moves change the PagingState and then reload. beginInsert or beginEdit copies a
 * row into m_work, setValue marks the changed fields, and post validates the row, stores it
 * through TableStore, re-reads it and goes back to Browse. Subclass hooks run at fixed points
 * along this path.
 */
#include "browse/browsecontroller.h"
#include "core/workdir.h"
#include "db/changelog.h"
#include "db/tdmdata.h"
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace tovrin {

namespace {

// Uses the database's own error text when the driver gives one, and falls back to Qt's general
// text otherwise.
QString errorOf(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// Keeps every field but nulls its value; this turns a result record into an empty template.
void clearValues(QSqlRecord &r)
{
    for (int i = 0; i < r.count(); ++i)
        r.setNull(i);
}

// Used both to recognise audit columns and, in post, to mark the c_ or e_ audit columns as
// changed.
const char *const kAuditSuffixes[] = {"userid", "date", "time"};

// c_userid, e_time, m_date ...: filled when the row is stored, or by nobody.
bool isAuditColumn(const QString &name)
{
    // For example, "c_userid" passes ('c' is in "cem", '_' is second, the rest equals "userid"),
    // while "x_date" and "c_dates" both fail.
    if (name.size() < 3 || name.at(1) != QLatin1Char('_') || !QStringLiteral("cem").contains(name.at(0)))
        return false;
    for (const char *suffix : kAuditSuffixes)
        if (name.mid(2) == QLatin1String(suffix))
            return true;
    return false;
}

} // namespace

BrowseController::BrowseController(TDMData &data, BrowseDef def, QObject *parent)
    : QObject(parent),
      m_data(data),
      m_def(std::move(def)),
      m_store([&data] { return data.ZConnection(); }, m_def.table),
      m_model(new BrowseTableModel(m_def.columns, this))
{
    // The model asks for computed fields through this lambda, which forwards to the virtual
    // computed hook; the model is a child of this controller, so it never outlives the captured
    // pointer.
    m_model->setComputed([this](const QSqlRecord &r, const QString &field) { return computed(r, field); });
    // A definition that is not paged never applies a record limit.
    m_paging.setLimitOff(!m_def.paged);
}

BrowseController::~BrowseController() = default;

void BrowseController::setFilterText(const QString &name, const QString &text)
{
    // Setting the same text again emits nothing, so filterEdited fires only on real edits.
    if (m_filterTexts.value(name) == text)
        return;
    m_filterTexts.insert(name, text);
    emit filterEdited();
}

void BrowseController::clearFilters()
{
    m_filterTexts.clear();
    // Only key-restricted lookups lose their preset key; other lookups keep it.
    if (m_def.keyRestriction)
        PresetKod = 0;
}

void BrowseController::clearFiltersOnShow() { m_filterTexts.clear(); }

bool BrowseController::filterActive() const
{
    for (const BrowseFilter &f : m_def.filters) {
        const QString t = m_filterTexts.value(f.name);
        // "%" matches like an empty box, so neither of them counts as an active filter.
        if (!t.isEmpty() && t != QLatin1String("%"))
            return true;
    }
    return false;
}

int BrowseController::limit() const
{
    return PagingState::limitOf(m_data.session().dataRecLimit);
}

int BrowseController::RowCount()
{
    // The count is taken lazily with the last front-reading statement, only once the list is open.
    // A failed count leaves it unknown, so the next call tries again.
    if (!m_paging.countKnown() && m_open) {
        auto count = m_data.GetSQLRowCount(m_lastStatement);
        ++m_countsRun;
        if (count)
            m_paging.setCount(count.value());
    }
    return m_paging.rowCount();
}

Status BrowseController::recount()
{
    // Counts against the current filters (statement()), not the last loaded list; each attempt is
    // added to m_countsRun, even a failed one.
    auto count = m_data.GetSQLRowCount(statement());
    ++m_countsRun;
    if (!count)
        return count.status();
    m_paging.setCount(count.value());
    return Status::success();
}

int BrowseController::pageCount()
{
    // Unpaged, or with the limit off, the list is one page and no count is run.
    if (!m_def.paged || m_paging.limitOff())
        return 1;
    RowCount();
    return m_paging.pageCount();
}

void BrowseController::prepareShow()
{
    // A new showing drops any pending insert or edit.
    if (editing())
        cancel();
    m_paging.setLimit(limit());
    m_paging.setLimitOff(!m_def.paged);
    SelectedKod.clear();
    if (!SelectMode)
        clearFiltersOnShow();
    SortDir = kSortAscending;
    SortField.clear();
    // The default order is the first column that has an orderBy; when there is none, SortField
    // stays empty.
    for (const BrowseColumn &c : m_def.columns) {
        if (!c.orderBy.isEmpty()) {
            SortField = c.field;
            break;
        }
    }
}

BrowseListState BrowseController::listState() const
{
    BrowseListState s;
    s.filterTexts = m_filterTexts;
    s.sortField = SortField;
    s.sortDir = SortDir;
    s.selectMode = SelectMode;
    s.presetKod = PresetKod;
    s.page = m_paging.page();
    s.limitOff = m_paging.limitOff();
    s.limit = m_paging.limit();
    return s;
}

SqlStatement BrowseController::statement() const
{
    SqlConditions extra;
    addConditions(extra);
    return BuildBrowseStatement(m_def, listState(), extra);
}

QSet<QString> BrowseController::fewMatchFilters()
{
    // Each key query stops after the threshold: cheap either way, since an index finds few
    // matches and many matches reach the threshold soon.
    QSet<QString> few;
    for (const BrowseFilter &f : m_def.filters) {
        const QString text = m_filterTexts.value(f.name);
        if (!IsIndexablePattern(text))
            continue;
        // The probe is capped at threshold+1 rows. With 3000, a result of 3000 or fewer marks the
        // filter as few, while 3001 does not. A probe with no lines, or one that fails to run,
        // leaves the filter out.
        const SqlStatement probe = FilterProbe(m_def, f, text, sortMatchesUpTo + 1);
        if (probe.lines.isEmpty())
            continue;
        m_lastProbes << probe;
        QSqlQuery q(m_data.ZConnection());
        if (probe.prepare(q) && q.exec() && q.next() && q.value(0).toInt() <= sortMatchesUpTo)
            few.insert(f.name);
    }
    return few;
}

Status BrowseController::load()
{
    m_paging.setLimit(limit());
    SqlConditions extra;
    addConditions(extra);
    BrowseListState state = listState();
    m_lastProbes.clear();
    state.keyFilters = fewMatchFilters();
    // Matches are sorted when some filter is few or the subclass reports a selective condition.
    state.sortMatches = !state.keyFilters.isEmpty() || selectiveFilter();
    if (m_paging.needsRecount()) {
        if (Status s = recount(); !s)
            return s;
        // The recount may clamp the page, so the state takes the page afresh.
        state.page = m_paging.page();   // rows deleted meanwhile: the last page
    }
    // The paging decides whether this page is read from the front or from the end; rows read from
    // the end come back in reverse order and are flipped at the next step.
    const PagingState::Read read = m_paging.read(true);
    state.reversed = read.reversed;
    state.reverseLimit = read.limit;
    state.reverseOffset = read.offset;
    SqlStatement st = BuildBrowseStatement(m_def, state, extra);
    if (!m_def.sqlCopyName.isEmpty())
        (void)SaveSqlCopy(m_def.sqlCopyName, StatementCopyText(st));
    const bool paged = !m_paging.limitOff();
    // Only front reads get _reclimit, the limit the paging asked for.
    if (paged && !state.reversed)
        st.params.insert(QStringLiteral("_reclimit"), read.limit);   // one more: does another page follow?
    QSqlQuery q(m_data.ZConnection());
    q.setForwardOnly(true);
    if (!st.prepare(q) || !q.exec())
        return Status::failure(errorOf(q));
    // The empty field template serves beginInsert and record() when the list is empty.
    m_structure = q.record();
    clearValues(m_structure);
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    if (state.reversed)
        std::reverse(rows.begin(), rows.end());
    m_lastExecuted = st;
    // m_lastStatement always keeps the front-reading form (rebuilt after a reversed read) with the
    // page limit, and RowCount counts with it.
    m_lastStatement = state.reversed ? statement() : st;
    if (paged && !state.reversed)
        m_lastStatement.params.insert(QStringLiteral("_reclimit"), m_paging.limit());

    // The paging learns how many rows came back and says how many to show; the extra look-ahead
    // row is dropped. For example, with a limit of 100 and 101 rows read, 100 stay.
    const int shown = m_paging.took(int(rows.size()), read);
    while (rows.size() > shown)
        rows.removeLast();
    m_model->setRows(std::move(rows));
    m_open = true;
    // With -1 as the current row, the setCurrentRow or locateKod that follows always emits
    // currentChanged.
    m_current = -1;
    emit listLoaded();
    return Status::success();
}

Status BrowseController::open()
{
    // A fresh showing never reuses an old row count.
    m_paging.forgetCount();
    Status s = load();
    if (!s)
        return s;
    // In a lookup with a preset key, the cursor lands on that key if the page holds it; otherwise
    // it goes to the default row.
    if (!(SelectMode && PresetKod != 0 && locateKod(PresetKod)))
        setCurrentRow(defaultRow());
    return Status::success();
}

Status BrowseController::refresh(bool resetPage)
{
    // A closed list or a pending edit is left as it is, and the call still reports success.
    if (!m_open || editing())
        return Status::success();
    if (resetPage)
        m_paging.reset();   // filters or order may have changed
    // The key is read before load replaces the rows; 0 means there was no row, so the default row
    // is used.
    const int kod = currentKod();
    Status s = load();
    if (!s)
        return s;
    if (kod == 0 || !locateKod(kod))
        setCurrentRow(defaultRow());
    return Status::success();
}

Status BrowseController::titleClick(const QString &field)
{
    const BrowseColumn *c = m_def.column(field);
    if (!c || c->orderBy.isEmpty() || editing())
        return Status::success();
    // A different column keeps the current direction; either way the list goes back to its first
    // page.
    if (field == SortField)
        SortDir = SortDir == kSortAscending ? kSortDescending : kSortAscending;
    SortField = field;
    return refresh(true);
}

Status BrowseController::firstPage()
{
    if (editing())
        return Status::success();
    m_paging.toFirst();
    return refresh(false);
}

Status BrowseController::priorPage()
{
    if (editing())
        return Status::success();
    m_paging.toPrior();
    return refresh(false);
}

Status BrowseController::nextPage()
{
    if (editing())
        return Status::success();
    m_paging.toNext();
    return refresh(false);
}

Status BrowseController::lastPage()
{
    if (editing())
        return Status::success();
    // The last page is where other workstations' new rows land: counted afresh.
    if (m_open && !m_paging.limitOff()) {
        // A failed count aborts the move and the page stays where it was.
        if (Status s = recount(); !s)
            return s;
    }
    m_paging.toLast();
    return refresh(false);
}

Status BrowseController::setLimitOff(bool off)
{
    if (editing())
        return Status::success();
    // A definition that is not paged keeps the limit off whatever is asked.
    m_paging.setLimitOff(off || !m_def.paged);
    return refresh(true);
}

void BrowseController::close()
{
    if (editing())
        cancel();
    // SelectedKod is kept so the opener can read it after the window closes.
    SelectMode = false;
}

void BrowseController::setCurrentRow(int row)
{
    const int n = m_model->rowCount();
    // For example, with n=5 row 9 becomes 4 and row -2 becomes 0; with n=0 the current row becomes
    // -1.
    const int r = n == 0 ? -1 : qBound(0, row, n - 1);
    // No row is told every time: a reload that empties the list has already dropped the
    // current row, and the window must stop showing it (its key, its actions).
    if (r == m_current && r >= 0)
        return;
    m_current = r;
    emit currentChanged();
}

bool BrowseController::locateKod(int kod)
{
    const auto &rows = m_model->rows();
    const QString key = QStringLiteral("kod");
    for (int i = 0; i < rows.size(); ++i) {
        // A null key would read as 0, so the null check keeps an empty key from matching kod 0.
        if (rows[i].value(key).toInt() == kod && !rows[i].value(key).isNull()) {
            if (m_current != i) {
                m_current = i;
                emit currentChanged();
            }
            return true;
        }
    }
    return false;
}

int BrowseController::currentKod() const
{
    if (m_current < 0 || m_current >= m_model->rowCount())
        return 0;
    return m_model->rows()[m_current].value(QStringLiteral("kod")).toInt();
}

QSqlRecord BrowseController::record() const
{
    if (editing())
        return m_work;
    if (m_current >= 0 && m_current < m_model->rowCount())
        return m_model->rows()[m_current];
    return m_structure;
}

QVariant BrowseController::value(const QString &field) const
{
    return m_model->value(record(), field);
}

void BrowseController::setState(EditState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

Status BrowseController::beginInsert()
{
    if (editing())
        return Status::failure(QStringLiteral("Folyamatban lévő módosítás."));
    if (Status s = mayInsert(); !s)
        return s;
    // The last query's fields are the template; before any load, the table's own columns are used
    // instead.
    m_work = m_structure.isEmpty() ? m_store.columns() : m_structure;
    clearValues(m_work);
    // Text columns start as "" rather than null, so that a row saved with a box left empty
    // is treated like any other by the lists and lookups.
    const QSqlRecord &cols = m_store.columns();
    for (int i = 0; i < cols.count(); ++i) {
        const QString name = cols.fieldName(i);
        // Non-text columns, audit columns and columns whose name contains "passw" stay null.
        if (cols.field(i).metaType().id() != QMetaType::QString || isAuditColumn(name) || name.contains(QLatin1String("passw")))
            continue;
        if (m_work.indexOf(name) < 0)
            m_work.append(QSqlField(name, cols.field(i).metaType()));
        m_work.setValue(name, QString(QLatin1String("")));
    }
    // prepareRecord runs while the state is still Browse, so a setWorkValue inside it is ignored.
    // initNewRecord runs after the switch to Insert, so its setWorkValue calls take effect and are
    // marked changed.
    prepareRecord(m_work);
    m_changed.clear();
    setState(EditState::Insert);
    initNewRecord(m_work);
    emit currentChanged();
    return Status::success();
}

Status BrowseController::beginEdit()
{
    if (editing())
        return Status::success();
    if (m_current < 0 || m_current >= m_model->rowCount())
        return Status::failure(QString());
    if (Status s = mayEdit(); !s)
        return s;
    m_work = m_model->rows()[m_current];
    prepareRecord(m_work);
    m_changed.clear();
    setState(EditState::Edit);
    return Status::success();
}

void BrowseController::setWorkValue(const QString &field, const QVariant &value)
{
    if (!editing())
        return;
    // A field the record lacks is appended with the value's own type.
    if (m_work.indexOf(field) < 0)
        m_work.append(QSqlField(field, value.metaType()));
    const QSqlRecord &cols = m_store.columns();
    const int col = cols.indexOf(field);
    // When the table has the column, the value is coerced to that column's type; otherwise it is
    // stored as given.
    m_work.setValue(field, col >= 0 ? CoerceToField(cols.field(col), value) : value);
    markChanged(field);
    emit valueChanged(field);
}

bool BrowseController::setValue(const QString &field, const QVariant &value)
{
    // The first change made while browsing starts the edit; a refusal from beginEdit leaves the
    // row untouched.
    if (!editing() && !beginEdit())
        return false;
    setWorkValue(field, value);
    // Only user changes reach fieldChanged; hooks that set fields through setWorkValue do not
    // trigger it again.
    fieldChanged(field);
    return true;
}

std::optional<Refusal> BrowseController::validate(const QSqlRecord &record) const
{
    for (const RequiredField &r : m_def.required) {
        const QVariant v = record.value(r.field);
        bool missing = v.isNull();
        if (!missing && r.rule == RequiredRule::NotEmpty)
            missing = v.toString().isEmpty();
        if (!missing && r.rule == RequiredRule::NotZero)
            missing = v.toString().trimmed().isEmpty() || v.toDouble() == 0;
        if (missing)
            return Refusal{{kCaptionInputError, r.message}, r.field};
    }
    return std::nullopt;
}

QString BrowseController::logText(const QSqlRecord &record) const
{
    QStringList parts;
    for (const QString &f : m_def.loggedColumns) {
        const QVariant v = m_model->value(record, f);
        // Dates are written as yyyy.MM.dd, other values as plain text, and the parts are joined
        // with "; ".
        parts << (v.metaType().id() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy.MM.dd")) : v.toString());
    }
    return parts.join(QStringLiteral("; "));
}

Result<QSqlRecord> BrowseController::fetchRow(int kod) const
{
    SqlStatement st;
    st.lines = m_def.selectLines;
    st.lines << QStringLiteral("  where %1 = :_rowkod").arg(m_def.keyExpr);
    st.params.insert(QStringLiteral("_rowkod"), kod);
    QSqlQuery q(m_data.ZConnection());
    if (!st.prepare(q) || !q.exec())
        return Result<QSqlRecord>::failure(errorOf(q));
    if (!q.next())
        return Result<QSqlRecord>::failure(QStringLiteral("A tétel nem található."));
    return q.record();
}

PostOutcome BrowseController::post()
{
    PostOutcome out;
    if (!editing())
        return out;
    if (auto refusal = validate(m_work)) {
        out.ok = false;
        out.message = refusal->message;
        out.focusField = refusal->focusField;
        return out;
    }
    const bool inserting = m_state == EditState::Insert;
    // beforeStore may still change the record or refuse it; a refusal keeps the pending state.
    if (Status s = beforeStore(m_work, inserting); !s) {
        out.ok = false;
        out.message = {QString(), s.error()};
        return out;
    }
    m_data.StoreUserData(m_work, inserting);
    const QString prefix = inserting ? QStringLiteral("c_") : QStringLiteral("e_");
    // Only the audit columns the record holds are marked, so the store writes them along with the
    // user's changes.
    for (const char *suffix : kAuditSuffixes)
        if (m_work.indexOf(prefix + QLatin1String(suffix)) >= 0)
            markChanged(prefix + QLatin1String(suffix));

    // When inserting, the key the store returns replaces this one.
    int kod = m_work.value(QStringLiteral("kod")).toInt();
    Status stored;
    if (inserting) {
        auto k = m_store.insert(m_work, m_changed);
        if (k)
            kod = k.value();
        stored = k.status();
    } else {
        stored = m_store.update(kod, m_work, m_changed);
    }
    if (!stored) {
        // Without cancelOnPostError, the row stays in its insert or edit state so the user can
        // correct it.
        if (m_def.cancelOnPostError)
            cancel();
        out.ok = false;
        out.message = {QString(), stored.error()};
        return out;
    }
    // The new key is written back before the log line and afterStore use the record.
    if (m_work.indexOf(QStringLiteral("kod")) >= 0)
        m_work.setValue(QStringLiteral("kod"), kod);
    if (!m_def.logInsertEdit.isEmpty())
        (void)AddLogItem(m_data, m_def.logInsertEdit, (inserting ? kLogInserted : kLogEdited) + logText(m_work));   // the row is stored; the note is best effort

    auto fresh = fetchRow(kod);
    // The re-read brings the joined and computed columns; if it fails, the stored record itself is
    // shown.
    const QSqlRecord row = fresh ? fresh.value() : m_work;
    if (inserting) {
        // The new row goes in at the current position (0 when there is none) and becomes current;
        // the paging is told that a row was added.
        const int at = qMax(0, m_current);
        m_model->insertRowAt(at, row);
        m_current = at;
        m_paging.rowAdded();
    } else {
        m_model->replaceRow(m_current, row);
    }
    m_work = QSqlRecord();
    m_changed.clear();
    setState(EditState::Browse);
    afterStore(kod, inserting);
    emit currentChanged();
    out.stored = true;
    return out;
}

void BrowseController::cancel()
{
    if (!editing())
        return;
    m_work = QSqlRecord();
    m_changed.clear();
    setState(EditState::Browse);
    emit currentChanged();
}

DeleteOutcome BrowseController::deleteCurrent()
{
    DeleteOutcome out;
    // A pending insert is only discarded; any pending edit is cancelled before a stored row is
    // deleted.
    if (m_state == EditState::Insert) {
        cancel();
        return out;
    }
    cancel();
    if (m_current < 0 || m_current >= m_model->rowCount())
        return out;
    if (Status s = mayDelete(); !s) {
        out.message = {kCaptionInputError, s.error()};
        return out;
    }
    const QSqlRecord row = m_model->rows()[m_current];
    const int kod = row.value(QStringLiteral("kod")).toInt();
    // A refusal from the store, for example a row that is still referenced elsewhere, is turned
    // into a message by DeleteError.
    if (Status s = m_store.remove(kod); !s) {
        out.kind = DeleteOutcome::Refused;
        out.message = TDMData::DeleteError(s);
        return out;
    }
    if (!m_def.logDelete.isEmpty())
        (void)AddLogItem(m_data, m_def.logDelete, kLogDeleted + logText(row));   // the row is gone; the note is best effort
    m_model->removeRowAt(m_current);
    m_paging.rowRemoved();
    const int n = m_model->rowCount();
    // For example, deleting index 2 of 3 rows moves the cursor to 1; deleting the only row leaves
    // -1.
    m_current = n == 0 ? -1 : qMin(m_current, n - 1);
    emit currentChanged();
    out.kind = DeleteOutcome::Deleted;
    return out;
}

bool BrowseController::select()
{
    if (!SelectMode || m_current < 0 || m_current >= m_model->rowCount())
        return false;
    const QSqlRecord row = m_model->rows()[m_current];
    // The key is kept as a decimal string; the selected hook runs afterwards with the whole row.
    SelectedKod = QString::number(row.value(QStringLiteral("kod")).toInt());
    selected(row);
    return true;
}

} // namespace tovrin
