#pragma once
// The values the whole program shares while it runs: the configuration, the program
// directory, who is logged in and the open year. One Session is made at start-up and handed
// to the data module and the windows (no global).
#include "core/maintable.h"
#include <QDate>
#include <QString>

namespace tovrin {

struct Session {
    TMainTable config;
    QString programDir;                       // with a trailing separator
    QString userId = QStringLiteral("-");     // munkat_userid of the user, "-" while nobody is logged in
    int userKod = 0;
    bool superUser = false;
    int openYear = 0;
    QDate openYearStart;
    QString reportPrinter;
    QString paperBin;
    int dataRecLimit = 50;                    // page size of the browsers (_setup.datareclimit)
    int colorMain = 1;                        // colour theme of the user (_setup.color_main)

    // Values derived from the configuration after each read.
    void applyConfig()
    {
        openYear = config.NyitottEv;
        openYearStart = QDate(openYear, 1, 1);
        reportPrinter = config.Printer;
        paperBin = config.InvPrinter1_1bin;
    }
};

} // namespace tovrin
