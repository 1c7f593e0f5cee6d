/*
 * Reads and writes kesk_szamla.ini through one table, kKeys, that ties each TMainTable field to
 * its section, key and default. Reading walks kKeys in readOrder, taking each value or its
 * default, and stops at the first integer key whose text is not a number, listing that key and the
 * rest in iniNotRead. Writing walks kKeys in table order over a copy of the existing file and
 * writes the old file values back for keys in iniNotRead. Both directions derive the SaveMan_
 * section name and the computed defaults from the same programDir.
 */
#include "core/maintable.h"
#include "core/inifile.h"
#include <QDir>
#include <variant>

namespace tovrin {

namespace {

using TextField = QString TMainTable::*;
using IntField = int TMainTable::*;

enum class Default { Fixed, ProgramDir, Yesterday, SaveDir };

struct Key {
    const char *section;   // nullptr: the SaveMan_ section of the program directory
    const char *name;
    std::variant<TextField, IntField> field;
    // Used only for Default::Fixed, and read as UTF-8 since some defaults hold accented letters.
    const char *fallback;
    Default kind = Default::Fixed;
};

// Keys in the order they are written.
const Key kKeys[] = {
    {"VersionManager", "TestedVersion", &TMainTable::TestedVersion, ""},
    {"Onteszt", "Onteszt_csakakt", &TMainTable::Onteszt_csakakt, "Igen"},
    {"Onteszt", "IngatlanAdatsor", &TMainTable::IngatlanAdatsor, "Utca + Házszám + Lépcsőház + Ajtó + HRSZ"},
    {"Invoice", "Copy", &TMainTable::Copy, "3"},
    {"Invoice", "Penzint_Letet_Fizmod", &TMainTable::Penzint_Letet_Fizmod, "14"},
    {"Invoice", "szlaidosz", &TMainTable::szlaidosz, "leolvasás dátuma"},
    {"Invoice", "MasodBiz", &TMainTable::MasodBiz, ""},
    {"Invoice", "def_penzint_directory", &TMainTable::def_penzint_directory, "", Default::ProgramDir},
    {"Invoice", "def_penzint_FELHKI_directory", &TMainTable::def_penzint_FELHKI_directory, "", Default::ProgramDir},
    {"Invoice", "def_szamla_PDF_directory", &TMainTable::def_szamla_PDF_directory, ""},
    {"Invoice", "def_penzint_exp_directory", &TMainTable::def_penzint_exp_directory, "", Default::ProgramDir},
    {"Invoice", "def_csekk_exp_directory", &TMainTable::def_csekk_exp_directory, "", Default::ProgramDir},
    {"Invoice", "def_csekk_directory", &TMainTable::def_csekk_directory, "", Default::ProgramDir},
    {"DataBase", "Host", &TMainTable::Host, "localhost"},
    {"DataBase", "Database", &TMainTable::Database, "Kesk_Data"},
    {"DataBase", "Protocol", &TMainTable::Protocol, "postgresql-8"},
    {"DataBase", "User", &TMainTable::User, "KeskUser"},
    {"DataBase", "Password", &TMainTable::Password, ""},
    {"DataBase", "Port", &TMainTable::Port, "5432"},
    {"Colors", "Main", &TMainTable::ColorMain, "15532012"},
    {"Colors", "Back", &TMainTable::ColorBack, "13429503"},
    {"Colors", "Window", &TMainTable::ColorWindow, "16777215"},
    {"Colors", "Edit", &TMainTable::ColorEdit, "10206463"},
    {"Colors", "Navi", &TMainTable::ColorNavi, "13303754"},
    {"Colors", "NyomtSor", &TMainTable::ColorNyomtSor, "12829635"},
    {"HelpWin", "HelpPosLeft", &TMainTable::HelpPosLeft, "0"},
    {"HelpWin", "HelpPosTop", &TMainTable::HelpPosTop, "0"},
    {"HelpWin", "HelpWidth", &TMainTable::HelpWidth, "0"},
    {"HelpWin", "HelpHeight", &TMainTable::HelpHeight, "0"},
    {"HelpWin", "HelpMainWidth", &TMainTable::HelpMainWidth, "0"},
    {"HelpWin", "HelpMainHeight", &TMainTable::HelpMainHeight, "0"},
    {"VisualManager", "AllMaximalized", &TMainTable::AllMaximalized, "Nem"},
    {"VisualManager", "ShowWindowTitles", &TMainTable::ShowWindowTitles, "Igen"},
    {"VisualManager", "KeyWait", &TMainTable::KeyWait, "1500"},
    {"Ev", "NyitottEv", &TMainTable::NyitottEv, "2012"},
    {"PrinterManager", "Printer", &TMainTable::Printer, ""},
    {"PrinterManager", "InvPrinter1", &TMainTable::InvPrinter1, ""},
    {"PrinterManager", "InvPrinter1_1bin", &TMainTable::InvPrinter1_1bin, "259"},
    {"PrinterManager", "InvPrinter1_2bin", &TMainTable::InvPrinter1_2bin, "258"},
    {"PrinterManager", "szamla_cimzes_x", &TMainTable::szamla_cimzes_x, "29"},
    {"PrinterManager", "szamla_cimzes_y", &TMainTable::szamla_cimzes_y, "38"},
    {"PrinterManager", "InvPrinter1_InputSlots", &TMainTable::InvPrinter1_InputSlots, ""},
    {"Invoice", "KozosKepviselo", &TMainTable::KozosKepviselo, ""},
    {"Invoice", "QrKodFizmodok", &TMainTable::QrKodFizmodok, "1,2"},
    {"DataTestManager", "DataVerify", &TMainTable::DataVerify, ""},
    {"PrinterManager", "EnvPrinter", &TMainTable::EnvPrinter, ""},
    {nullptr, "SavedDate", &TMainTable::SavedDate, "", Default::Yesterday},
    {nullptr, "SaveAut", &TMainTable::SaveAut, "Igen"},
    {nullptr, "SaveDay", &TMainTable::SaveDay, "1"},
    {nullptr, "SaveDir", &TMainTable::SaveDir, "", Default::SaveDir},
    {nullptr, "TMPFile1", &TMainTable::TMPFile1, ""},
    {nullptr, "TMPFile2", &TMainTable::TMPFile2, ""},
};

// Reading takes the written order with two moves: szlaidosz and MasodBiz come before
// Penzint_Letet_Fizmod, and the address position before the two paper sources. The order
// decides which keys are in effect when a read stops on a bad value.
QList<const Key *> readOrder()
{
    QList<const Key *> order;
    for (const Key &k : kKeys)
        order.append(&k);
    // The key is taken out before its target is looked up, so it lands directly in front of it:
    // the Invoice moves give Copy, szlaidosz, MasodBiz, Penzint_Letet_Fizmod.
    auto moveBefore = [&](const char *name, const char *before) {
        auto find = [&](const char *n) {
            for (qsizetype i = 0; i < order.size(); ++i)
                if (qstrcmp(order[i]->name, n) == 0) return i;
            return qsizetype(-1);
        };
        const Key *k = order.takeAt(find(name));
        order.insert(find(before), k);
    };
    moveBefore("szlaidosz", "Penzint_Letet_Fizmod");
    moveBefore("MasodBiz", "Penzint_Letet_Fizmod");
    // The printer keys end as InvPrinter1, szamla_cimzes_x, szamla_cimzes_y, InvPrinter1_1bin,
    // InvPrinter1_2bin.
    moveBefore("szamla_cimzes_x", "InvPrinter1_1bin");
    moveBefore("szamla_cimzes_y", "InvPrinter1_1bin");
    return order;
}

QString sectionOf(const Key &k, const QString &programDir)
{
    // programDir is appended as given, so the same folder written another way names a different
    // section.
    return k.section ? QString::fromLatin1(k.section) : QStringLiteral("SaveMan_") + programDir;
}

// The program folder itself, its "saved" subfolder, or the day before today as yyyy-MM-dd; Fixed
// keys fall through to their fallback text.
QString defaultOf(const Key &k, const QString &programDir, const QDate &today)
{
    switch (k.kind) {
    case Default::ProgramDir: return programDir;
    case Default::SaveDir: return programDir + QStringLiteral("saved");
    case Default::Yesterday: return today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    case Default::Fixed: break;
    }
    return QString::fromUtf8(k.fallback);
}

} // namespace

QString SecondDocumentName(const TMainTable &table)
{
    // A name of blanks only counts as empty.
    const QString name = table.MasodBiz.trimmed();
    return name.isEmpty() ? kSecondDocumentDefaultName : name;
}

QString iniReadErrorMessage()
{
    return QStringLiteral("Hiányzó Kesk_szamla.ini fájl, a betöltés megszakadt!");
}

QString iniFilePath(const QString &programDir)
{
    return programDir + QStringLiteral("kesk_szamla.ini");
}

Status ReadIniSettings(TMainTable &table, const QString &programDir, const QDate &today)
{
    return ReadIniFile(table, iniFilePath(programDir), programDir, today);
}

Status ReadIniFile(TMainTable &table, const QString &path, const QString &programDir, const QDate &today)
{
    // A missing file returns before the table is touched, so iniNotRead and SaveDir stay as they
    // were and the SaveDir fallback below is not applied.
    if (!QFile::exists(path))
        return Status::success();
    // An existing file that cannot be loaded fails with the read-error message and also leaves the
    // table untouched.
    auto ini = IniFile::load(path);
    if (!ini)
        return Status::failure(iniReadErrorMessage());
    Status result;
    // Cleared only once the file has loaded, so a list left by an earlier read survives a failed
    // load.
    table.iniNotRead.clear();
    const QList<const Key *> order = readOrder();
    for (qsizetype i = 0; i < order.size(); ++i) {
        const Key *k = order[i];
        // A missing key takes its default; each integer key has a numeric fallback, so only a
        // value written in the file can stop the read.
        const QString text = ini.value().value(sectionOf(*k, programDir), QString::fromLatin1(k->name),
                                               defaultOf(*k, programDir, today));
        if (auto f = std::get_if<TextField>(&k->field)) {
            table.*(*f) = text;
        } else {
            bool ok = false;
            const int v = text.trimmed().toInt(&ok, 10);
            // The failing key and every later one in read order keep their old values and are
            // listed; keys before it keep their new ones. A bad Port, for example, leaves every
            // Colors, HelpWin and later key unread.
            if (!ok) {
                result = Status::failure(iniReadErrorMessage());
                for (qsizetype j = i; j < order.size(); ++j)
                    table.iniNotRead << sectionOf(*order[j], programDir) + QLatin1Char('/') + QString::fromLatin1(order[j]->name);
                break;
            }
            table.*std::get<IntField>(k->field) = v;
        }
    }
    // The backup folder: an empty or missing one falls back to the program's own "saved" folder.
    if (table.SaveDir.trimmed().isEmpty() || !QDir(table.SaveDir).exists()) {
        table.SaveDir = programDir + QStringLiteral("saved");
        QDir().mkpath(table.SaveDir);
    }
    return result;
}

Status WriteIniSettings(const TMainTable &table, const QString &programDir)
{
    return WriteIniFile(table, iniFilePath(programDir), programDir);
}

Status WriteIniFile(const TMainTable &table, const QString &path, const QString &programDir)
{
    // A missing or unreadable file starts from an empty document; before keeps the loaded values
    // for keys in iniNotRead.
    auto loaded = IniFile::load(path);
    const IniFile before = loaded ? loaded.value() : IniFile();
    IniFile ini = before;
    // These four sections lose every key, also ones kKeys does not know, and are rebuilt from the
    // table; other sections change only key by key.
    for (const char *s : {"VersionManager", "Colors", "HelpWin", "VisualManager"})
        ini.eraseKeys(QString::fromLatin1(s));
    for (const Key &k : kKeys) {
        // A Password line already in the file stays as it was; none is ever added.
        if (qstrcmp(k.name, "Password") == 0)
            continue;
        const QString section = sectionOf(k, programDir);
        const QString name = QString::fromLatin1(k.name);
        // In the four erased sections this puts the old value back; elsewhere the copy still holds
        // it. A key the old file lacked is not written.
        if (table.iniNotRead.contains(section + QLatin1Char('/') + name)) {
            if (before.hasKey(section, name))
                ini.setValue(section, name, before.value(section, name));
            continue;
        }
        // Integers are written as plain decimal digits, the form the read parses back.
        const QString value = std::holds_alternative<TextField>(k.field)
            ? table.*std::get<TextField>(k.field)
            : QString::number(table.*std::get<IntField>(k.field));
        ini.setValue(sectionOf(k, programDir), QString::fromLatin1(k.name), value);
    }
    return ini.save(path);
}

} // namespace tovrin
