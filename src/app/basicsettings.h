#pragma once
// The workstation settings the basic settings window edits, and what saving them changes
// and logs.
#include "core/maintable.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace tovrin {

struct BasicSettings {
    QString printer;
    QString onteszt;                 // "Igen"/"Nem"
    int copy = 3;
    QString invPrinter1;
    QString szlaidosz;               // "terhelés dátuma"/"leolvasás dátuma"
    int cimzesX = 0;
    int cimzesY = 0;
    int bin1 = 259;
    int bin2 = 258;
    int keyWait = 1500;
    QString ingatlanAdatsor;
    std::optional<int> letetFizmod;  // kod of the payment method, none when not chosen
    QString penzintExpDir;
    QString penzintDir;
    QString felhkiDir;
    QString pdfDir;
    QString csekkExpDir;
    QString csekkDir;
    QString masodBiz;
    QString qrFizmodok;              // payment method keys with the pay-by-phone code ("1,2")
};

// The window's starting values from the configuration (positions 0 and paper sources 259
// and 258 when the stored text is not a number).
BasicSettings BasicSettingsFrom(const TMainTable &config);

// Stores the values into the configuration and returns the change-log lines of the changed
// logged settings, in order ("Példány:", the folders, the period text and the search delay
// are stored without a line).
QStringList ApplyBasicSettings(TMainTable &config, const BasicSettings &values);

inline const QString kBasicSettingsLogOperation = QStringLiteral("ALAP BEÁLLÍTÁSOK");

// The offered values.
QStringList KeyWaitChoices();
QStringList IngatlanAdatsorChoices();
QStringList SzlaidoszChoices();

} // namespace tovrin
