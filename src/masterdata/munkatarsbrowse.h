#pragma once
// Users ("Munkatárs"): the user list without the system's own row, the password stored as a
// hash (the editor sets a new one and never sees the stored one), the login name fixed once
// stored, the administrator flag only for administrators, the address help, and the rights
// of ordinary users to add, change and delete users (_setup.torzs_jog_munkatars_i/_e/_d).
#include "browse/browsecontroller.h"
#include "masterdata/munkatarsrights.h"

namespace tovrin {

// The rights of the logged-in user over the user list: all of them for an administrator,
// otherwise what the user's _setup row grants (1 = granted).
Result<MunkatarsRights> LoadMunkatarsRights(const TDMData &data);

class MunkatarsBrowse : public BrowseController {
    Q_OBJECT
public:
    explicit MunkatarsBrowse(TDMData &data, QObject *parent = nullptr);
    static BrowseDef Def();

    // The editor's password box: a new password typed here is stored hashed.
    static inline const QString kNewPassword = QStringLiteral("uj_jelszo");
    // The row's rights over the user list, as check boxes an administrator sets.
    static inline const QString kRightInsert = QStringLiteral("torzs_jog_munkatars_i");
    static inline const QString kRightEdit = QStringLiteral("torzs_jog_munkatars_e");
    static inline const QString kRightDelete = QStringLiteral("torzs_jog_munkatars_d");

    // Lookup results beyond SelectedKod (never the password).
    QString SelectedUserId;
    QString SelectedNev;
    int SelectedSuperUser = 0;

    const MunkatarsRights &rights() const { return m_rights; }
    bool isAdministrator() const;
    // The login name can be typed only while the row has none stored.
    bool loginNameEditable() const;

    void prepareShow() override;

protected:
    void prepareRecord(QSqlRecord &record) override;
    void initNewRecord(QSqlRecord &record) override;
    void fieldChanged(const QString &field) override;
    std::optional<Refusal> validate(const QSqlRecord &record) const override;
    Status beforeStore(QSqlRecord &record, bool inserting) override;
    void afterStore(int kod, bool inserted) override;
    Status mayInsert() const override;
    Status mayEdit() const override;
    Status mayDelete() const override;
    void selected(const QSqlRecord &record) override;

private:
    QVariant storedValue(const QString &field) const;
    MunkatarsRights m_rights;
    bool m_filling = false;
    // Rights typed for the row being stored, written to its _setup row after the store.
    std::optional<std::pair<QString, MunkatarsRights>> m_rightsToStore;
    // The current row belongs to an administrator.
    bool currentIsAdministrator() const;
};

} // namespace tovrin
