/*
 * Backs the user list. Def() selects every user column except the stored password, which is
 * replaced by a van_jelszo flag, and hides row 0. prepareShow() loads the logged-in user's rights,
 * which mayInsert(), mayEdit() and mayDelete() consult. During editing, prepareRecord() adds the
 * typed-password and hash fields and fieldChanged() fills the address. validate() checks the
 * record against the row as loaded through storedValue(), and beforeStore() turns a typed password
 * into its hash before the row is written.
 */
#include "masterdata/munkatarsbrowse.h"
#include "core/password.h"
#include "db/tdmdata.h"
#include <QSqlField>
#include <QSqlQuery>

namespace tovrin {

Result<MunkatarsRights> LoadMunkatarsRights(const TDMData &data)
{
    // Administrators get all three rights without a query; anyone else reads the lowest-kod _setup
    // row of their login name, a missing row leaving all three false and any value but 1 counting
    // as not granted.
    if (data.session().superUser)
        return MunkatarsRights{true, true, true};
    auto q = data.GetSQLResultTable(QStringLiteral("select torzs_jog_munkatars_i, torzs_jog_munkatars_e, torzs_jog_munkatars_d"
                                                   " from _setup where userid = ? order by kod limit 1"),
                                    {data.session().userId});
    if (!q)
        return Result<MunkatarsRights>(q.status());
    MunkatarsRights r;
    if (q.value().next()) {
        r.insert = q.value().value(0).toInt() == 1;
        r.edit = q.value().value(1).toInt() == 1;
        r.remove = q.value().value(2).toInt() == 1;
    }
    return r;
}

MunkatarsBrowse::MunkatarsBrowse(TDMData &data, QObject *parent) : BrowseController(data, Def(), parent) {}

BrowseDef MunkatarsBrowse::Def()
{
    BrowseDef d;
    d.formName = QStringLiteral("TMunkatarsForm");
    d.caption = QStringLiteral("Munkatárs");
    d.table = QStringLiteral("munkat");
    d.keyExpr = QStringLiteral("munkat.kod");
    // Every column but the password; only whether one is set.
    d.selectLines = {QStringLiteral("select munkat.kod, munkat_kod, munkat_nev, munkat_userid, munkat_iszam, munkat_telepules, munkat_cim,"
                                    " munkat_telefon, munkat_megjegyzes, munkat_adoazonosito, munkat_taj, munkat_szigszama,"
                                    " munkat_szulnap, munkat_superuser, c_userid, c_date, c_time, e_userid, e_date, e_time,"
                                    " (coalesce(munkat_passwd, '') <> '') as van_jelszo"),
                     QStringLiteral("  from munkat")};
    // Row 0 never appears in the list or its lookups.
    d.fixedConditions = {QStringLiteral("(munkat.kod <> 0)")};
    d.filters = {{QStringLiteral("nev"), QStringLiteral("Név:"), {QStringLiteral("munkat.munkat_nev")}}};
    // Each column orders by the munkat column of the same name.
    auto c = [](const char *field, const char *title, int width, ColumnKind kind = ColumnKind::Text) {
        return BrowseColumn{QString::fromLatin1(field), QString::fromUtf8(title), QStringLiteral("munkat.") + QString::fromLatin1(field),
                            width, kind};
    };
    d.columns = {c("munkat_nev", "Név", 200),         c("munkat_userid", "Felhasználói név", 110),
                 c("munkat_kod", "Törzsszám", 70, ColumnKind::Integer), c("munkat_telepules", "Település", 120),
                 c("munkat_telefon", "Telefon", 100), c("munkat_superuser", "Adminisztrátor", 90, ColumnKind::Integer),
                 c("kod", "Kód", 60, ColumnKind::Kod)};
    d.firstField = QStringLiteral("munkat_nev");
    d.logInsertEdit = QStringLiteral("MUNKATÁRS");
    d.logDelete = QStringLiteral("MUNKATÁRS");
    d.loggedColumns = {QStringLiteral("munkat_nev"), QStringLiteral("munkat_userid"), QStringLiteral("kod")};
    return d;
}

bool MunkatarsBrowse::isAdministrator() const { return data().session().superUser; }

void MunkatarsBrowse::prepareShow()
{
    BrowseController::prepareShow();
    // A failed rights read falls back to no rights, so adding, changing and deleting are refused
    // until a later show reads them.
    m_rights = LoadMunkatarsRights(data()).valueOr(MunkatarsRights());
}

QVariant MunkatarsBrowse::storedValue(const QString &field) const
{
    // A new row, or no current row, has no stored values: the null result reads as an empty login
    // name and an administrator flag of 0.
    if (state() == EditState::Insert || currentRow() < 0)
        return {};
    // Values come from the model row as loaded, not from the edited work record, so typing does
    // not move the comparison base.
    return model()->value(currentRow(), field);
}

bool MunkatarsBrowse::loginNameEditable() const
{
    return storedValue(QStringLiteral("munkat_userid")).toString().isEmpty();
}

void MunkatarsBrowse::prepareRecord(QSqlRecord &record)
{
    // The select leaves out both fields, so each is appended once, giving the record places for
    // the typed password and its hash.
    if (record.indexOf(kNewPassword) < 0)
        record.append(QSqlField(kNewPassword, QMetaType(QMetaType::QString)));
    if (record.indexOf(QStringLiteral("munkat_passwd")) < 0)
        record.append(QSqlField(QStringLiteral("munkat_passwd"), QMetaType(QMetaType::QString)));
}

void MunkatarsBrowse::initNewRecord(QSqlRecord &)
{
    setWorkValue(QStringLiteral("munkat_superuser"), 0);
}

void MunkatarsBrowse::fieldChanged(const QString &field)
{
    // Address help: one of postal code and settlement fills the other while it is empty;
    // the fill does not set off the opposite rule.
    if (m_filling)
        return;
    // Example: typing a postal code while the settlement is empty fills the settlement from
    // GetTelepules(); if the settlement already has text nothing changes, and a failed lookup
    // writes an empty string.
    m_filling = true;
    const QString iszam = work().value(QStringLiteral("munkat_iszam")).toString();
    const QString telepules = work().value(QStringLiteral("munkat_telepules")).toString();
    if (field == QLatin1String("munkat_iszam") && telepules.isEmpty() && !iszam.isEmpty())
        setWorkValue(QStringLiteral("munkat_telepules"), data().GetTelepules(iszam).valueOr(QString()));
    else if (field == QLatin1String("munkat_telepules") && iszam.isEmpty() && !telepules.isEmpty())
        setWorkValue(QStringLiteral("munkat_iszam"), data().GetIszam(telepules).valueOr(QString()));
    m_filling = false;
}

std::optional<Refusal> MunkatarsBrowse::validate(const QSqlRecord &record) const
{
    auto refuse = [](const QString &text, const QString &field) {
        return Refusal{{kCaptionInputError, text}, field};
    };
    // The checks run in a fixed order and the first failure is returned with the field to focus:
    // name, login name, password, unchanged login, administrator flag, then login uniqueness.
    if (record.value(QStringLiteral("munkat_nev")).toString().isEmpty())
        return refuse(QStringLiteral("A nev mező nem maradhat üresen!"), QStringLiteral("munkat_nev"));
    const QString login = record.value(QStringLiteral("munkat_userid")).toString();
    if (login.isEmpty())
        return refuse(QStringLiteral("A felhasználói név mező nem maradhat üresen!"), QStringLiteral("munkat_userid"));
    // The password check passes with a newly typed password or with a hash already stored, so an
    // existing user can be saved without retyping it.
    if (record.value(kNewPassword).toString().isEmpty() && !record.value(QStringLiteral("van_jelszo")).toBool())
        return refuse(QStringLiteral("A jelszó mező nem maradhat üresen!"), kNewPassword);

    // A stored login name stays; only an administrator grants administrator rights.
    const QString stored = storedValue(QStringLiteral("munkat_userid")).toString();
    if (!stored.isEmpty() && login != stored)
        return refuse(QStringLiteral("A felhasználói név nem módosítható!"), QStringLiteral("munkat_userid"));
    const int superUser = record.value(QStringLiteral("munkat_superuser")).toInt();
    // For a non-administrator the flag must equal the stored one; on a new row that is 0, the
    // value initNewRecord() sets.
    if (!isAdministrator() && superUser != storedValue(QStringLiteral("munkat_superuser")).toInt())
        return refuse(QStringLiteral("Adminisztrátori jogot csak adminisztrátor adhat!"), QStringLiteral("munkat_superuser"));
    // Uniqueness is checked only while no login is stored, since a stored one cannot change; the
    // row's own key is left out of the count.
    if (stored.isEmpty()) {
        const int others = data().GetSQLResult(QStringLiteral("select count(*) from munkat where munkat_userid = ? and kod <> ?"),
                                               {login, record.value(QStringLiteral("kod")).toInt()})
                               .valueOr(QStringLiteral("0")).toInt();
        if (others > 0)
            return refuse(QStringLiteral("Ez a felhasználói név már foglalt!"), QStringLiteral("munkat_userid"));
    }
    return std::nullopt;
}

Status MunkatarsBrowse::beforeStore(QSqlRecord &record, bool)
{
    // An empty box keeps the stored hash; otherwise a hashing failure stops the store, and on
    // success the hash goes into munkat_passwd and the typed text is cleared.
    const QString typed = record.value(kNewPassword).toString();
    if (typed.isEmpty())
        return Status::success();
    auto hash = HashPassword(typed);
    if (!hash)
        return hash.status();
    setWorkValue(QStringLiteral("munkat_passwd"), hash.value());
    setWorkValue(kNewPassword, QString());
    return Status::success();
}

Status MunkatarsBrowse::mayInsert() const
{
    // Each check reads m_rights as loaded by the last prepareShow(); before that, all three are
    // false.
    return m_rights.insert ? Status::success() : Status::failure(QStringLiteral("Nincs jogosultsága új munkatárs felvételéhez!"));
}

Status MunkatarsBrowse::mayEdit() const
{
    return m_rights.edit ? Status::success() : Status::failure(QStringLiteral("Nincs jogosultsága munkatárs adatainak módosításához!"));
}

Status MunkatarsBrowse::mayDelete() const
{
    return m_rights.remove ? Status::success() : Status::failure(QStringLiteral("Nincs jogosultsága munkatárs törléséhez!"));
}

void MunkatarsBrowse::selected(const QSqlRecord &record)
{
    // Copies the picked user's login, name and administrator flag for the caller.
    SelectedUserId = record.value(QStringLiteral("munkat_userid")).toString();
    SelectedNev = record.value(QStringLiteral("munkat_nev")).toString();
    SelectedSuperUser = record.value(QStringLiteral("munkat_superuser")).toInt();
}

} // namespace tovrin
