#pragma once
// The names windows are known by. A lookup asks for a browser by its window name (which also
// keys its grid layout and SQL copies); a subsystem registers its windows on the main menu
// under the menu items' names. Lookups and menu registrations use only these constants, and
// the wiring test checks that each one is answered: an unknown name would otherwise look like
// "nothing chosen" or an item that is not available yet.
#include <QString>
#include <QStringList>

namespace tovrin {

namespace WindowName {
inline const QString Iranyitoszam = QStringLiteral("Tiranyitoszam_torzsForm");
inline const QString Utca = QStringLiteral("Tutca_torzsForm");
inline const QString Penzintezet = QStringLiteral("Tpenzintezet_torzsForm");
inline const QString Fizetesmod = QStringLiteral("Tfizetesmod_torzsForm");
inline const QString Komfort = QStringLiteral("Tkomfort_torzsForm");
inline const QString Ingatlanbesorolas = QStringLiteral("Tingatlanbesorolas_torzsForm");
inline const QString Afakulcs = QStringLiteral("Tafakulcs_torzsForm");
inline const QString Munkatars = QStringLiteral("TMunkatarsForm");
inline const QString SzolgaltatasiTetel = QStringLiteral("Tszolgaltatasi_tetel_torzsForm");
inline const QString Partner = QStringLiteral("Tpartner_torzsForm");
inline const QString Ingatlan = QStringLiteral("Tingatlan_torzsForm");
inline const QString Szerzodes = QStringLiteral("Tszerzodes_torzsForm");
inline const QString Esemeny = QStringLiteral("Tesemeny_tablaForm");

// Every browser a lookup may ask for, in main-menu order.
inline QStringList Lookups()
{
    return {Iranyitoszam, Utca,      Penzintezet, Fizetesmod, Komfort,  Ingatlanbesorolas,
            Afakulcs,     Munkatars, SzolgaltatasiTetel, Partner, Ingatlan, Szerzodes};
}
} // namespace WindowName

// Main-menu items the subsystems' windows are registered under.
namespace MenuItemName {
inline const QString Iranyitoszam = QStringLiteral("Irnytszmok1");
inline const QString Utca = QStringLiteral("Utcatrzs1");
inline const QString Penzintezet = QStringLiteral("Pnzintzettrzs1");
inline const QString Fizetesmod = QStringLiteral("Befizetsmdja1");
inline const QString Komfort = QStringLiteral("Komforttrzs1");
inline const QString Ingatlanbesorolas = QStringLiteral("Ingatlanbesolors1");
inline const QString Afakulcs = QStringLiteral("FAtrzs1");
inline const QString Munkatars = QStringLiteral("Munkatrstrzs1");
inline const QString SzolgaltatasiTetel = QStringLiteral("Szolgltatsitteltrzs1");
inline const QString Partner = QStringLiteral("Partnertrzs1");
inline const QString Ingatlan = QStringLiteral("Ingatlantrzs1");
inline const QString Szerzodes = QStringLiteral("Szerzds1");
inline const QString Eloszamla = QStringLiteral("Elszmlakszts1");
inline const QString Bizonylatok = QStringLiteral("Elszmlalistzs1");
inline const QString NavAdatszolgaltatas = QStringLiteral("NAVadhatsgiellenrzsiadatszolgltats1");
inline const QString NavNaplo = QStringLiteral("NAVkommunikcisnapl1");
inline const QString SzamlaNyomtatas = QStringLiteral("Szmlanyomtats1");
inline const QString SzamlaArchivalas = QStringLiteral("SzmlaarchivlsPDF1");
inline const QString CsekkFeladas = QStringLiteral("Csekkfeladsanyomdba1");
inline const QString Befizetes = QStringLiteral("Befizetskarbantarts1");
inline const QString SzerzodesEgyenleg = QStringLiteral("Szerzdsegyenlegtblzat1");
inline const QString Kintlevoseg = QStringLiteral("Kintlvsgelemzs1");

// Every item a subsystem registers a window under.
inline QStringList Registered()
{
    return {Iranyitoszam, Utca,     Penzintezet,        Fizetesmod, Komfort,  Ingatlanbesorolas, Afakulcs,
            Munkatars,    SzolgaltatasiTetel, Partner, Ingatlan,   Szerzodes, Eloszamla,         Bizonylatok,
            NavAdatszolgaltatas, NavNaplo, SzamlaNyomtatas, SzamlaArchivalas, CsekkFeladas,
            Befizetes, SzerzodesEgyenleg, Kintlevoseg};
}
} // namespace MenuItemName

} // namespace tovrin
