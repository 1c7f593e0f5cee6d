#pragma once
// The workstation configuration kept in kesk_szamla.ini in the program directory.
#include "core/result.h"
#include <QDate>
#include <QString>

namespace tovrin {

struct TMainTable {
    // VersionManager
    QString TestedVersion;
    // Onteszt
    QString Onteszt_csakakt;
    QString IngatlanAdatsor;
    // Invoice
    int Copy = 0;
    int Penzint_Letet_Fizmod = 0;
    QString szlaidosz;
    QString MasodBiz;
    QString def_penzint_directory;
    QString def_penzint_FELHKI_directory;
    QString def_szamla_PDF_directory;
    QString def_penzint_exp_directory;
    QString def_csekk_exp_directory;
    QString def_csekk_directory;
    // DataBase
    QString Host;
    QString Database;
    QString Protocol;
    QString User;
    QString Password;   // read when a file holds one; never written back
    int Port = 0;
    // Colors (0x00BBGGRR in decimal)
    int ColorMain = 0;
    int ColorBack = 0;
    int ColorWindow = 0;
    int ColorEdit = 0;
    int ColorNavi = 0;
    int ColorNyomtSor = 0;
    // HelpWin
    int HelpPosLeft = 0;
    int HelpPosTop = 0;
    int HelpWidth = 0;
    int HelpHeight = 0;
    int HelpMainWidth = 0;
    int HelpMainHeight = 0;
    // VisualManager
    QString AllMaximalized;
    QString ShowWindowTitles;
    int KeyWait = 0;
    // Ev
    int NyitottEv = 0;
    // PrinterManager
    QString Printer;
    QString InvPrinter1;
    QString InvPrinter1_1bin;
    QString InvPrinter1_2bin;
    QString szamla_cimzes_x;
    QString szamla_cimzes_y;
    // Paper source codes to the invoice printer's tray names ("259=Upper;258=Lower").
    QString InvPrinter1_InputSlots;
    // The representative's name printed on the "Kozos_Data" database's documents.
    QString KozosKepviselo;
    // Payment method keys whose invoices carry the pay-by-phone code ("1,2": cash, transfer).
    QString QrKodFizmodok = QStringLiteral("1,2");
    // DataTestManager
    QString DataVerify;
    QString EnvPrinter;
    // SaveMan_<program directory>
    QString SavedDate;
    QString SaveAut;
    QString SaveDay;
    QString SaveDir;
    QString TMPFile1;
    QString TMPFile2;
    // Keys ("section/key") a stopped read did not take from the file: written back as the file
    // had them, so one bad number does not wipe what follows it.
    QStringList iniNotRead;
};

// The name of the second document kind (the "BIZ" series) as titles and tabs show it:
// MasodBiz, or "BIZONYLAT" when the setting is empty, so that such documents never print
// without a title or drop out of the register.
inline const QString kSecondDocumentDefaultName = QStringLiteral("BIZONYLAT");
QString SecondDocumentName(const TMainTable &table);

// The message shown when an existing file cannot be read to the end.
QString iniReadErrorMessage();

// The configuration file's path in a program directory.
QString iniFilePath(const QString &programDir);

// Fills table from programDir + "kesk_szamla.ini". A missing file reads nothing and succeeds.
// On a value that is not a number in an integer key the read stops there: the keys read
// before keep their new values, the rest keep what they had; the result is the read-error
// message; the keys not read are listed in iniNotRead. SaveDir is replaced by programDir +
// "saved" when it is empty or its folder is missing (and that folder is created). today gives the default of SavedDate (yesterday).
Status ReadIniSettings(TMainTable &table, const QString &programDir, const QDate &today = QDate::currentDate());
// The same from a file elsewhere (tovrin-cli --ini, ./run.sh --ini).
Status ReadIniFile(TMainTable &table, const QString &path, const QString &programDir, const QDate &today = QDate::currentDate());

// Writes every key in order; the VersionManager, Colors, HelpWin and VisualManager sections
// are rewritten whole (their comment lines stay), the others key by key so foreign keys stay.
// Keys in iniNotRead keep the file's value. The database password is never written (libpq's
// password file or PGPASSWORD supply it).
Status WriteIniSettings(const TMainTable &table, const QString &programDir);
Status WriteIniFile(const TMainTable &table, const QString &path, const QString &programDir);

} // namespace tovrin
