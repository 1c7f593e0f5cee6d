#pragma once
// The report slots: a fixed table of report names (1..120) under which each user's print
// settings are kept, and the in-memory settings of every slot for the logged-in user
// (loaded at login, updated by every output, written to _reports/_reports_items).
#include <QList>
#include <QString>
#include <array>

namespace tovrin {

inline constexpr int kReportSlotCount = 120;

// The slot's stored name, empty for a slot without one (settings then live in memory only).
QString reportSlotName(int slot);

struct ReportSlotColumn {
    int fieldno = -1;        // the column's header label number
    bool checked = false;
    int sizeMin = 0;         // layout units, 0 = none
    int sizeMax = 0;
};

struct ReportSlotSettings {
    bool present = false;            // a stored row or an output of this session set the values
    int kod = -1;                    // the _reports row, -1 when none yet
    int oriental = 0;                // 0 portrait, 1 landscape
    int page = 1;                    // 0 A3, 1 A4, 2 A5
    QString marginRight = QStringLiteral("10");
    QString marginLeft = QStringLiteral("10");
    QString marginTop = QStringLiteral("10");
    QString marginBottom = QStringLiteral("15");
    bool emptyCol = false;
    int fontSize = 10;               // memory only
    QList<ReportSlotColumn> columns; // in the panel's list order

    const ReportSlotColumn *column(int fieldno) const;
};

class ReportSlots {
public:
    // slot 1..120; anything else gives a scratch entry that is never stored.
    ReportSlotSettings &slot(int slot);
    const ReportSlotSettings &slot(int slot) const;
    void clear();

private:
    std::array<ReportSlotSettings, kReportSlotCount + 1> m_slots;   // [0] is the scratch entry
};

} // namespace tovrin
