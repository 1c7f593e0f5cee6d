#pragma once
// The notice board of the main window: problems of the online invoice reporting counted in
// nav_invoices and szamla. Each count fails on its own (for example while the database is
// unreachable); the board then leaves that panel as it was.
#include "core/result.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace tovrin {

class TDMData;

enum class NoticeKind { Net = 0, NotUnique, Overdue, Warning, Information };
inline constexpr int kNoticeCount = 5;

struct NoticeDef {
    NoticeKind kind;
    QString panelName;   // Panel_net ...
    QString caption;     // the button's caption
};
const std::array<NoticeDef, kNoticeCount> &NoticeDefs();

// The five counts; none where a count could not be run.
using NoticeCounts = std::array<std::optional<int>, kNoticeCount>;
NoticeCounts CountNotices(const TDMData &data);
std::optional<int> CountNotice(const TDMData &data, NoticeKind kind);

// The message of the overdue-invoices button.
Result<QString> OverdueInvoicesMessage(const TDMData &data);

// The filter the communication log window opens with for a notice button.
struct NavLogFilter {
    enum class Status { All, Faulty };
    QString searchText;
    bool onlyQuestionable = false;
    Status status = Status::All;
    bool includeDeleted = true;
    QDateTime from;
    QDateTime to;
};
NavLogFilter NavLogFilterFor(NoticeKind kind, const QDateTime &now);

// The transactions behind a notice, one line each (invoice number, date, status, codes),
// shown until the communication log window is part of the program.
Result<QString> NoticeDetails(const TDMData &data, NoticeKind kind);

} // namespace tovrin
