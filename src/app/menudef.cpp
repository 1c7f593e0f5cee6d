/*
 * Builds the main menu table once and answers lookups on it by linear scans: by name, by parent,
 * whether a name has children, and a caption without its "&" marks. The table is a flat list in
 * which each entry names its parent, so the tree exists only through those parent keys, and
 * children come out in the order they were appended. Every lookup returns pointers into the
 * function-local static list, which is never changed after it is built, so those pointers stay
 * valid for the rest of the run.
 */
#include "app/menudef.h"

namespace tovrin {

namespace {

// Items are appended depth-first: a submenu entry comes right before its own items. A parent is
// therefore always added before its children, and MenuTree::build depends on that order to find
// each parent's index.
QList<MenuItemDef> build()
{
    QList<MenuItemDef> m;
    // Names, parent keys and shortcuts are plain ASCII literals, so fromLatin1 keeps them exact.
    // Captions are QStrings so they can hold accented letters, and the empty default shortcut
    // means the item has none.
    auto add = [&m](const char *name, const QString &caption, const char *parent, const char *shortcut = "") {
        m.append({QString::fromLatin1(name), caption, QString::fromLatin1(parent), QString::fromLatin1(shortcut)});
    };
    // Separators all share the caption "-", which isSeparator tests, but each gets its own name
    // (N1 to N15) so names stay unique. PlainCaption("-") is "-", not empty, so separators are
    // kept both as tree nodes and in the visibility map.
    const QString sep = QStringLiteral("-");

    // An empty parent makes a top-level menu. The "&" in a caption marks the accelerator letter;
    // PlainCaption turns "&Kilépés" into "Kilépés".
    add("Fjl1", QStringLiteral("Fájl"), "");
    add("Alapadatok1", QStringLiteral("Alap beállítások"), "Fjl1");
    add("vvlts1", QStringLiteral("Évváltás"), "Fjl1");
    add("N3", sep, "Fjl1");
    add("Mentestreszabsa1", QStringLiteral("&Menü testreszabása"), "Fjl1");
    add("Gyorsindtgomboktestreszabsa1", QStringLiteral("Gyorsindító gombok testreszabása"), "Fjl1");
    add("N2", sep, "Fjl1");
    add("LogItem", QStringLiteral("Ki&jelentkezés"), "Fjl1");
    add("Jelsz1", QStringLiteral("Jelszó módosítás"), "Fjl1");
    add("N15", sep, "Fjl1");
    add("Kilps1", QStringLiteral("&Kilépés"), "Fjl1");

    // "Trzsek1" is a submenu inside "Trzsek2", so this branch is three levels deep. All of
    // Trzsek1's items follow it before the next entry whose parent is "Trzsek2".
    add("Trzsek2", QStringLiteral("Törzsek"), "");
    add("Trzsek1", QStringLiteral("Alaptörzsek"), "Trzsek2");
    add("Irnytszmok1", QStringLiteral("Irányítószám törzs"), "Trzsek1");
    add("Utcatrzs1", QStringLiteral("Utcatörzs"), "Trzsek1");
    add("Pnzintzettrzs1", QStringLiteral("Pénzintézet törzs"), "Trzsek1");
    add("Befizetsmdja1", QStringLiteral("Fizetésmód törzs"), "Trzsek1");
    add("Komforttrzs1", QStringLiteral("Komfort törzs"), "Trzsek1");
    add("Ingatlanbesolors1", QStringLiteral("Ingatlan besolorás törzs"), "Trzsek1");
    add("FAtrzs1", QStringLiteral("ÁFA törzs"), "Trzsek1");
    add("Munkatrstrzs1", QStringLiteral("Munkatárs törzs"), "Trzsek1");
    add("N1", sep, "Trzsek1");
    add("Szolgltatsitteltrzs1", QStringLiteral("Szolgáltatási tétel törzs"), "Trzsek1");
    add("N4", sep, "Trzsek2");
    add("Vllalattrzs1", QStringLiteral("Vállalattörzs"), "Trzsek2");
    add("N6", sep, "Trzsek2");
    add("Partnertrzs1", QStringLiteral("Partner törzs"), "Trzsek2");
    add("Ingatlantrzs1", QStringLiteral("Ingatlan törzs"), "Trzsek2");

    add("Forgalom1", QStringLiteral("Kibocsátás"), "");
    add("Szerzds1", QStringLiteral("Szerződések"), "Forgalom1");
    add("Szerzdsegyenlegtblzat1", QStringLiteral("Szerződés egyenleg táblázat"), "Forgalom1");
    add("N7", sep, "Forgalom1");
    add("Elszmlakszts1", QStringLiteral("Előszámla készítés"), "Forgalom1");
    add("Elszmlalistzs1", QStringLiteral("Bizonylatok kezelése"), "Forgalom1");
    add("Szmlanyomtats1", QStringLiteral("Számla nyomtatás"), "Forgalom1");
    add("SzmlaarchivlsPDF1", QStringLiteral("Számla archiválás (PDF)"), "Forgalom1");
    add("N8", sep, "Forgalom1");
    add("Pnzintzetifelads1", QStringLiteral("Pénzintézeti feladás"), "Forgalom1");
    add("Szmlatadsapnzbeszednektovbbrlszmols1", QStringLiteral("Számla átadása pénzbeszedőnek / továbbá elszámolás"), "Forgalom1");
    add("Csekkfeladsanyomdba1", QStringLiteral("Csekk feladás a nyomdába"), "Forgalom1");
    add("N11", sep, "Forgalom1");
    add("Bizonylatokszolgtteltblzatosformtumlistzsa1", QStringLiteral("Bizonylatok szolg.tétel táblázatos formátumú összesítése"), "Forgalom1");
    add("Szmlzotttteleklistzsa1", QStringLiteral("Számlázott tételek listázása"), "Forgalom1");
    add("FAbontsosszmlalista1", QStringLiteral("ÁFA bontásos számla listázás"), "Forgalom1");
    add("N14", sep, "Forgalom1");
    add("Szmlktmogatssszetevjneklistzsa1", QStringLiteral("Számlák támogatás összetevőjének listázása"), "Forgalom1");
    add("NAVkommunikcisnapl1", QStringLiteral("NAV kommunikációs napló"), "Forgalom1");

    add("Szmlanyilvntarts1", QStringLiteral("Pénzügyi elszámolás"), "");
    add("Befizetskarbantarts1", QStringLiteral("Befizetés karbantartás"), "Szmlanyilvntarts1");
    add("Pnzintzetilemezfeldolgozsa1", QStringLiteral("Pénzintézet csop.beszedési válasz feldolgozása"), "Szmlanyilvntarts1");
    add("PnzintzetiCSEKvlaszfeldolgozsa1", QStringLiteral("Pénzintézeti CSEKK válasz feldolgozása"), "Szmlanyilvntarts1");
    // The bank's file kind alone tells a clerk nothing; the item's name stays the key.
    add("FELHKI1", QStringLiteral("Pénzintézeti változásjelentések (FELHKI)"), "Szmlanyilvntarts1");
    add("N10", sep, "Szmlanyilvntarts1");
    add("Befizetsekfizetsmdalapjntblzatbasoroltlistja1", QStringLiteral("Befizetések fizetésmód alapján táblzatba sorolt listája"), "Szmlanyilvntarts1");
    add("Kintlvsgelemzs1", QStringLiteral("Kintlévőség elemzése"), "Szmlanyilvntarts1");

    add("Nyomtatvny1", QStringLiteral("Nyomtatvány"), "");
    add("Karbantarts1", QStringLiteral("Karbantartás"), "Nyomtatvny1");
    add("N5", sep, "Nyomtatvny1");
    add("Exportls1", QStringLiteral("Nyomtatványok csoportos készítése"), "Nyomtatvny1");
    add("Nyomtatvnyvltozk1", QStringLiteral("Nyomtatvány változók"), "Nyomtatvny1");

    add("Segtsg1", QStringLiteral("Segítség"), "");
    add("Segtsgaprogramhasznlathoz1", QStringLiteral("&Segítség a program használatához"), "Segtsg1");
    add("Verzilers1", QStringLiteral("Verzió leírás"), "Segtsg1");
    add("Loglistzs1", QStringLiteral("Esemény listázás"), "Segtsg1");
    add("N12", sep, "Segtsg1");
    // This is the only item with a shortcut.
    add("Internetestvsegtsgkrseideiglenestvelrsbiztostsa1",
        QStringLiteral("Internetes távsegítség kérése (ideiglenes távelérés biztosítása)"), "Segtsg1", "Ctrl+F1");
    add("Programfrisstsinternetenkeresztl1", QStringLiteral("Program frissítés interneten keresztül"), "Segtsg1");
    add("NAVadhatsgiellenrzsiadatszolgltats1", QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás"), "Segtsg1");
    add("N13", sep, "Segtsg1");
    add("nteszt1", QStringLiteral("Önteszt"), "Segtsg1");
    add("N9", sep, "Segtsg1");
    add("Nvjegy1", QStringLiteral("Névjegy"), "Segtsg1");
    return m;
}

} // namespace

// The static is built on the first call only, and C++ makes that initialisation thread-safe. Every
// later call returns the same list.
const QList<MenuItemDef> &MainMenuItems()
{
    static const QList<MenuItemDef> items = build();
    return items;
}

// Returns the first item whose name matches. An unknown name gives nullptr.
const MenuItemDef *FindMenuItem(const QString &name)
{
    for (const MenuItemDef &d : MainMenuItems())
        if (d.name == name)
            return &d;
    return nullptr;
}

// Children come in table order, which is menu order. An empty parent yields the top-level menus,
// and an unknown parent yields an empty list.
QList<const MenuItemDef *> MenuChildren(const QString &parent)
{
    QList<const MenuItemDef *> out;
    for (const MenuItemDef &d : MainMenuItems())
        if (d.parent == parent)
            out << &d;
    return out;
}

// A name counts as a submenu exactly when some item lists it as parent: "Trzsek1" is one, "Kilps1"
// is not, and an unknown name gives false.
bool IsSubmenu(const QString &name)
{
    for (const MenuItemDef &d : MainMenuItems())
        if (d.parent == name)
            return true;
    return false;
}

// Every '&' is removed, so "Ki&jelentkezés" becomes "Kijelentkezés". An empty result is the test
// MenuTree::build and MenuVisibility use to leave an item out.
QString PlainCaption(const QString &caption)
{
    QString s = caption;
    s.remove(QLatin1Char('&'));
    return s;
}

} // namespace tovrin
