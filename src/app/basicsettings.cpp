/*
 * Converts between the configuration record and the values the basic settings window edits.
 * BasicSettingsFrom copies fields across, parsing the stored number texts with fallbacks, and
 * ApplyBasicSettings writes the values back, collecting a change-log line for each logged field
 * whose text changed. The choice functions return the fixed value lists the window offers.
 */
#include "app/basicsettings.h"

namespace tovrin {

namespace {
// Trims before parsing, so " 12 " gives 12, while empty or non-numeric text such as "abc" gives
// the fallback.
int numberOr(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}
} // namespace

QStringList KeyWaitChoices()
{
    return {QStringLiteral("1000"), QStringLiteral("1500"), QStringLiteral("2000"), QStringLiteral("3000"), QStringLiteral("5000"),
            QStringLiteral("10000"), QStringLiteral("15000"), QStringLiteral("20000"), QStringLiteral("30000")};
}

QStringList IngatlanAdatsorChoices()
{
    return {QStringLiteral("Utca + Házszám + Lépcsőház + Ajtó + HRSZ"),
            QStringLiteral("Utca + Házszám + Lépcsőház + Ajtó"),
            QStringLiteral("Irányítószám + Település + Utca + Házszám + Lépcsőház + Ajtó"),
            QStringLiteral("HRSZ + Utca + Házszám + Lépcsőház + Ajtó")};
}

QStringList SzlaidoszChoices() { return {QStringLiteral("terhelés dátuma"), QStringLiteral("leolvasás dátuma")}; }

BasicSettings BasicSettingsFrom(const TMainTable &c)
{
    BasicSettings s;
    s.printer = c.Printer;
    s.onteszt = c.Onteszt_csakakt;
    s.copy = c.Copy;
    s.invPrinter1 = c.InvPrinter1;
    s.szlaidosz = c.szlaidosz;
    s.cimzesX = numberOr(c.szamla_cimzes_x, 0);
    s.cimzesY = numberOr(c.szamla_cimzes_y, 0);
    // These fallbacks equal the defaults of BasicSettings.
    s.bin1 = numberOr(c.InvPrinter1_1bin, 259);
    s.bin2 = numberOr(c.InvPrinter1_2bin, 258);
    s.keyWait = c.KeyWait;
    s.ingatlanAdatsor = c.IngatlanAdatsor;
    s.letetFizmod = c.Penzint_Letet_Fizmod;
    s.penzintExpDir = c.def_penzint_exp_directory;
    s.penzintDir = c.def_penzint_directory;
    s.felhkiDir = c.def_penzint_FELHKI_directory;
    s.pdfDir = c.def_szamla_PDF_directory;
    s.csekkExpDir = c.def_csekk_exp_directory;
    s.csekkDir = c.def_csekk_directory;
    s.masodBiz = c.MasodBiz;
    s.qrFizmodok = c.QrKodFizmodok;
    return s;
}

QStringList ApplyBasicSettings(TMainTable &c, const BasicSettings &v)
{
    QStringList log;
    // Copies and the deposit payment method are stored without a change-log line.
    c.Copy = v.copy;
    // With no payment method chosen, 14 is stored.
    c.Penzint_Letet_Fizmod = v.letetFizmod.value_or(14);
    // Assigns and logs only when the stored text differs. Numbers are compared as QString::number
    // text, so a stored "05" against the value 5 becomes "5" and still logs a line.
    auto logged = [&log](QString &current, const QString &value, const QString &text) {
        if (current != value) {
            current = value;
            log << text + value;
        }
    };
    logged(c.Onteszt_csakakt, v.onteszt, QStringLiteral("Csak aktív fogyasztók és eszközök tesztelése: "));
    logged(c.IngatlanAdatsor, v.ingatlanAdatsor, QStringLiteral("Ingatlan adatsor formátuma: "));
    logged(c.MasodBiz, v.masodBiz, QStringLiteral("Bizonylat neve: "));
    logged(c.Printer, v.printer, QStringLiteral("Alapnyomtató módosítása: "));
    logged(c.InvPrinter1, v.invPrinter1, QStringLiteral("Számla első példányát nyomtató eszköz módosítása: "));
    logged(c.InvPrinter1_1bin, QString::number(v.bin1), QStringLiteral("Számla 1. példányait nyomtató bemenet: "));
    logged(c.InvPrinter1_2bin, QString::number(v.bin2), QStringLiteral("Számla 2. példányait nyomtató bemenet: "));
    logged(c.szamla_cimzes_x, QString::number(v.cimzesX), QStringLiteral("Ablakos boríték címzés ablak hely (x) módosítása: "));
    logged(c.szamla_cimzes_y, QString::number(v.cimzesY), QStringLiteral("Ablakos boríték címzés ablak hely (y) módosítása: "));
    logged(c.QrKodFizmodok, v.qrFizmodok, QStringLiteral("QR kód a számlán ezeknél a fizetésmódoknál: "));
    // Folders, the period text and the search delay are assigned unconditionally and never logged.
    c.def_penzint_exp_directory = v.penzintExpDir;
    c.def_penzint_directory = v.penzintDir;
    c.def_penzint_FELHKI_directory = v.felhkiDir;
    c.def_szamla_PDF_directory = v.pdfDir;
    c.def_csekk_exp_directory = v.csekkExpDir;
    c.def_csekk_directory = v.csekkDir;
    c.szlaidosz = v.szlaidosz;
    c.KeyWait = v.keyWait;
    return log;
}

} // namespace tovrin
