#pragma once
// The company record (vallalat): the landlord's own data, bank submitter codes and the
// credentials of the online invoice service. The program works with the first row by kod.
#include "core/result.h"
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace tovrin {

class TDMData;

struct CompanyField {
    QString column;
    QString label;      // the window's label without the colon; the change-log text uses it
    bool logged = false;
    bool secret = false;
};
// The columns the company window edits, in window order, plus the logged columns no window
// edits.
const QList<CompanyField> &CompanyFields();
const CompanyField *FindCompanyField(const QString &column);

// The change-log line of a field change ("Módosítás: " + label + " = " + value); none for
// columns whose changes are not logged (bank-keeping, direct-debit account, online-invoice
// data).
std::optional<QString> CompanyChangeText(const QString &column, const QString &newValue);

// Why a typed BIC cannot be the bank's identifier (8 or 11 letters and digits); none for a
// good or an empty one (the QR code on invoices is then left without it).
std::optional<QString> CompanyBicError(const QString &bic);

// Why a typed postal code is none: a Hungarian postal code is four digits. None for a good or
// an empty one.
std::optional<QString> CompanyPostalCodeError(const QString &postalCode);

inline const QString kCompanyLogOperation = QStringLiteral("VÁLLALAT TÖRZS");

// A submitter code in the bank's form: 12 significant characters and 4 blanks.
QString SubmitterCodeForm(const QString &code);

// Defaults of the first company row: an empty nyitva gets the year, an empty otp_felad_kod
// the configured submitter code (left empty while none is configured).
Status ApplyCompanyDefaults(QSqlDatabase db, int currentYear, const QString &defaultSubmitterCode);

// Every company row, ordered by kod.
Result<QList<QSqlRecord>> LoadCompanies(QSqlDatabase db);
// Stores record: an insert when kod is null (returns the new kod), else an update of the
// row with that kod. Only the columns present in the record are written.
Result<int> StoreCompany(QSqlDatabase db, const QSqlRecord &record);
Status DeleteCompany(QSqlDatabase db, int kod);

} // namespace tovrin
