// Menu rights at login, the menu manager's tree rules and the quick buttons.
#include "qtprint.h"
#include "app_fixture.h"
#include "app/menudef.h"
#include "app/menurights.h"
#include "app/menutree.h"
#include "app/quickbuttons.h"
#include "app/ui/bmform.h"
#include "app/ui/formpropman.h"
#include "app/ui/loginform.h"
#include "app/ui/menumanagerform.h"
#include "modalanswer.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace tovrin::test {
namespace {

// Counts the MainMenuItems entries whose caption is still non-empty after PlainCaption. The tests
// use this count as the expected number of _menus rows per user, so entries with an empty plain
// caption are not counted.
int captionedItems()
{
    int n = 0;
    for (const MenuItemDef &d : MainMenuItems())
        if (!PlainCaption(d.caption).isEmpty())
            ++n;
    return n;
}

class MenuTest : public AppTest {
protected:
    // Because ASSERT_TRUE sits in a void helper, a failed login returns from this helper only, and
    // the calling test goes on.
    void login(TFormPropMan &main, const QString &user, const QString &password)
    {
        TLoginForm &form = main.loginForm();
        form.EditUserId()->setEditText(user);
        form.EditPass()->setText(password);
        ASSERT_TRUE(form.Belepes());
    }
};

// This test has no fixture and no database; it checks only the static menu table and its lookups.
TEST(MenuDefinition, NamesCaptionsAndSeparators)
{
    // The total of 72 counts every entry, separators and submenus included.
    EXPECT_EQ(MainMenuItems().size(), 72);
    EXPECT_EQ(FindMenuItem(QStringLiteral("Kilps1"))->caption, QStringLiteral("&Kilépés"));
    // The bank's file kind alone is no caption a clerk can read.
    EXPECT_EQ(FindMenuItem(QStringLiteral("FELHKI1"))->caption, QStringLiteral("Pénzintézeti változásjelentések (FELHKI)"));
    EXPECT_EQ(FindMenuItem(QStringLiteral("Kilps1"))->parent, QStringLiteral("Fjl1"));
    EXPECT_EQ(FindMenuItem(QStringLiteral("Szolgltatsitteltrzs1"))->parent, QStringLiteral("Trzsek1"));
    EXPECT_EQ(FindMenuItem(QStringLiteral("Partnertrzs1"))->parent, QStringLiteral("Trzsek2"));
    EXPECT_EQ(FindMenuItem(QStringLiteral("Internetestvsegtsgkrseideiglenestvelrsbiztostsa1"))->shortcut, QStringLiteral("Ctrl+F1"));
    // Separators sit where the menu has them.
    QStringList file;
    // MenuChildren gives the direct children of a node in menu order; the N-numbered names are
    // where the separators sit.
    for (const MenuItemDef *d : MenuChildren(QStringLiteral("Fjl1")))
        file << d->name;
    EXPECT_EQ(file, (QStringList{"Alapadatok1", "vvlts1", "N3", "Mentestreszabsa1", "Gyorsindtgomboktestreszabsa1", "N2",
                                 "LogItem", "Jelsz1", "N15", "Kilps1"}));
    QStringList help;
    for (const MenuItemDef *d : MenuChildren(QStringLiteral("Segtsg1")))
        help << d->name;
    EXPECT_EQ(help, (QStringList{"Segtsgaprogramhasznlathoz1", "Verzilers1", "Loglistzs1", "N12",
                                 "Internetestvsegtsgkrseideiglenestvelrsbiztostsa1", "Programfrisstsinternetenkeresztl1",
                                 "NAVadhatsgiellenrzsiadatszolgltats1", "N13", "nteszt1", "N9", "Nvjegy1"}));
}

TEST_F(MenuTest, OrdinaryUserWithoutRowsSeesOnlyFileAndExit)
{
    addUser(QStringLiteral("kata"), QStringLiteral("jelszo"));
    TFormPropMan main(session, *data);
    login(main, QStringLiteral("kata"), QStringLiteral("jelszo"));
    QStringList available;
    for (const MenuItemDef &d : MainMenuItems())
        if (main.isMenuItemAvailable(d.name))
            available << d.name;
    // With no _menus rows at all, only the File menu and Exit are available.
    EXPECT_EQ(available, (QStringList{QStringLiteral("Fjl1"), QStringLiteral("Kilps1")}));
    // An ordinary user's login writes no _menus rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _menus")), QStringLiteral("0"));
    // The default quick buttons: exit, help (whose item he cannot reach) and a separator.
    ASSERT_EQ(main.quickButtons(), DefaultQuickButtons());
    auto *exit = main.quickButtonBar()->findChild<QToolButton *>(QStringLiteral("QuickButton_Kilps1"));
    auto *help = main.quickButtonBar()->findChild<QToolButton *>(QStringLiteral("QuickButton_Segtsgaprogramhasznlathoz1"));
    ASSERT_TRUE(exit && help);
    EXPECT_EQ(exit->text(), QStringLiteral("Kilép"));
    EXPECT_TRUE(exit->isEnabled());
    // The help button exists but is disabled, because its item is not available to this user.
    EXPECT_FALSE(help->isEnabled());
}

TEST_F(MenuTest, AdministratorsFirstLoginRecordsEveryItem)
{
    // The third argument, 1, is what makes fonok an administrator here.
    addUser(QStringLiteral("fonok"), QStringLiteral("jelszo"), 1);
    TFormPropMan main(session, *data);
    login(main, QStringLiteral("fonok"), QStringLiteral("jelszo"));
    // The first login writes one row per captioned item, each with menuitemvisible 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _menus WHERE userid = 'fonok' AND menuitemvisible = 0")),
              QString::number(captionedItems()));
    // Equal distinct and total counts show that no item is written twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(DISTINCT menuitem) FROM _menus WHERE userid = 'fonok'")),
              scalar(QStringLiteral("SELECT count(*) FROM _menus WHERE userid = 'fonok'")));
    for (const MenuItemDef &d : MainMenuItems())
        EXPECT_TRUE(main.isMenuItemAvailable(d.name)) << d.name.toStdString();
    // A second login adds nothing.
    login(main, QStringLiteral("fonok"), QStringLiteral("jelszo"));
    // The second login leaves the row count unchanged.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _menus WHERE userid = 'fonok'")), QString::number(captionedItems()));
}

TEST_F(MenuTest, MainWindowMadeBeforeTheConnectionWorksOnceConnected)
{
    // Start-up makes the main window before the data module connects.
    addUser(QStringLiteral("fonok"), QStringLiteral("jelszo"), 1);
    // late is created and handed to the main window before StartData connects it, so building the
    // window must not need a live connection.
    TDMData late(session);
    TFormPropMan main(session, late);
    ASSERT_TRUE(late.StartData(settings()));
    TLoginForm &form = main.loginForm();
    form.EditUserId()->setEditText(QStringLiteral("fonok"));
    form.EditPass()->setText(QStringLiteral("jelszo"));
    ASSERT_TRUE(form.Belepes());
    EXPECT_TRUE(main.isMenuItemAvailable(QStringLiteral("Szerzds1")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _menus WHERE userid = 'fonok'")), QString::number(captionedItems()));
}

TEST_F(MenuTest, RightsValues)
{
    addUser(QStringLiteral("kata"), QStringLiteral("x"));
    exec(QStringLiteral("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES "
                        "('kata', 'Szerzds1', 1), ('kata', 'Forgalom1', 0), ('kata', 'Mentestreszabsa1', 0), ('kata', 'Utcatrzs1', -1)"));
    // GetMenuVisible maps stored values to states: a stored 1 or 0 gives 0, and a stored -1 or a
    // missing row gives -1. Mentestreszabsa1 gives -2 even though its stored value is 0, and
    // Kilps1 and Fjl1 give 3 with no rows at all.
    MenuRights rights(db());
    EXPECT_EQ(rights.GetMenuVisible(QStringLiteral("kata"), QStringLiteral("Szerzds1")).value(), 0);   // 1 counts as shown
    EXPECT_EQ(rights.GetMenuVisible(QStringLiteral("kata"), QStringLiteral("Forgalom1")).value(), 0);
    EXPECT_EQ(rights.GetMenuVisible(QStringLiteral("kata"), QStringLiteral("Utcatrzs1")).value(), -1);
    EXPECT_EQ(rights.GetMenuVisible(QStringLiteral("kata"), QStringLiteral("Partnertrzs1")).value(), -1);
    EXPECT_EQ(rights.GetMenuVisible(QStringLiteral("kata"), QStringLiteral("Mentestreszabsa1")).value(), -2);
    EXPECT_EQ(rights.GetMenuVisible(QStringLiteral("kata"), QStringLiteral("Kilps1")).value(), 3);
    EXPECT_EQ(rights.GetMenuVisible(QStringLiteral("kata"), QStringLiteral("Fjl1")).value(), 3);
}

TEST(MenuTreeRules, HidingASubmenuHidesItsItemsAndShowingAnItemShowsItsParents)
{
    // The callback picks each node's starting state: File and Exit always shown, the customise
    // item disabled, and everything else shown.
    MenuTree tree = MenuTree::build([](const MenuItemDef &d) {
        if (d.name == kMenuExit || d.name == kMenuFile)
            return int(MenuAlways);
        return d.name == kMenuCustomize ? int(MenuDisabled) : int(MenuShown);
    });
    const int alap = tree.indexOf(QStringLiteral("Trzsek1"));
    // commandText adds, in brackets, the action a toggle would take next; "[ELREJT]" appears on a
    // shown node.
    EXPECT_EQ(tree.commandText(alap), QStringLiteral("Alaptörzsek [ELREJT]"));
    // Hiding a submenu hides every direct child of it, as the loop on the next line checks.
    EXPECT_EQ(tree.toggle(alap), MenuTree::Toggle::Hidden);
    for (const MenuItemDef *d : MenuChildren(QStringLiteral("Trzsek1")))
        EXPECT_EQ(tree.stateOf(d->name), MenuHidden) << d->name.toStdString();
    EXPECT_EQ(tree.stateOf(QStringLiteral("Trzsek2")), MenuShown);   // Törzsek still has shown items
    EXPECT_EQ(tree.commandText(alap), QStringLiteral("Alaptörzsek [MEGJELENÍT]"));

    // Hiding the last shown items of Törzsek hides Törzsek itself.
    for (const char *n : {"N4", "Vllalattrzs1", "N6", "Partnertrzs1", "Ingatlantrzs1"})
        tree.toggle(tree.indexOf(QString::fromLatin1(n)));
    // Once the last shown items of Trzsek2 are hidden, Trzsek2 becomes hidden as well.
    EXPECT_EQ(tree.stateOf(QStringLiteral("Trzsek2")), MenuHidden);

    // Showing one item shows the way up to it, not its siblings.
    EXPECT_EQ(tree.toggle(tree.indexOf(QStringLiteral("Utcatrzs1"))), MenuTree::Toggle::Shown);
    EXPECT_EQ(tree.stateOf(QStringLiteral("Trzsek1")), MenuShown);
    EXPECT_EQ(tree.stateOf(QStringLiteral("Trzsek2")), MenuShown);
    EXPECT_EQ(tree.stateOf(QStringLiteral("Irnytszmok1")), MenuHidden);

    // Disabled and always-shown nodes refuse, and a disabled child is not switched on.
    EXPECT_EQ(tree.toggle(tree.indexOf(kMenuCustomize)), MenuTree::Toggle::RefusedDisabled);
    EXPECT_EQ(tree.toggle(tree.indexOf(kMenuExit)), MenuTree::Toggle::RefusedAlways);
    EXPECT_EQ(tree.toggle(tree.indexOf(kMenuFile)), MenuTree::Toggle::RefusedAlways);
    EXPECT_EQ(tree.commandText(tree.indexOf(kMenuCustomize)), QStringLiteral("Menü testreszabása [LETILTVA]"));
}

TEST_F(MenuTest, MenuManagerSavesAUsersMenuAndRefusesAnAdministrator)
{
    addUser(QStringLiteral("fonok"), QStringLiteral("jelszo"), 1);
    addUser(QStringLiteral("kata"), QStringLiteral("jelszo"));
    TFormPropMan main(session, *data);
    login(main, QStringLiteral("fonok"), QStringLiteral("jelszo"));
    // The administrator opens the manager, then selectUser and LoadStructure load kata's stored
    // rights into the tree.
    TMenuManagerForm &mm = main.menuManagerForm();
    mm.prepare();
    mm.selectUser(QStringLiteral("kata"));
    ASSERT_TRUE(mm.LoadStructure());
    // Nothing is visible for her yet; show the contracts item (and so its menu).
    EXPECT_EQ(mm.tree().stateOf(QStringLiteral("Szerzds1")), MenuHidden);
    EXPECT_EQ(mm.contextText(QStringLiteral("Szerzds1")), QStringLiteral("Szerződések [MEGJELENÍT]"));
    // Toggling marks the tree as changed, which enables the save button.
    mm.toggleItem(QStringLiteral("Szerzds1"));
    EXPECT_TRUE(mm.saveButton()->isEnabled());
    ASSERT_TRUE(mm.SaveStructure());
    // Saving writes one row for each captioned item, not only for the items that were changed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _menus WHERE userid = 'kata'")), QString::number(captionedItems()));
    // In the saved rows, 0 means shown and -1 means hidden, matching how GetMenuVisible reads them
    // in RightsValues.
    EXPECT_EQ(scalar(QStringLiteral("SELECT menuitemvisible FROM _menus WHERE userid = 'kata' AND menuitem = 'Forgalom1'")),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT menuitemvisible FROM _menus WHERE userid = 'kata' AND menuitem = 'Elszmlakszts1'")),
              QStringLiteral("-1"));

    // An administrator's menu is not saved: the information and a reload instead.
    mm.selectUser(QStringLiteral("fonok"));
    // For an administrator, SaveStructure returns false and shows one information message. The
    // tree is then reloaded, so Szerzds1 is back to shown, and no stored row of fonok becomes
    // non-zero.
    ASSERT_TRUE(mm.LoadStructure());
    mm.toggleItem(QStringLiteral("Szerzds1"));
    ModalAnswer answer;
    EXPECT_FALSE(mm.SaveStructure());
    ASSERT_EQ(answer.captions.size(), 1);
    EXPECT_EQ(answer.captions[0], QStringLiteral("Információ az adminisztrátor jogosultságról"));
    EXPECT_EQ(mm.tree().stateOf(QStringLiteral("Szerzds1")), MenuShown);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _menus WHERE userid = 'fonok' AND menuitemvisible <> 0")), QStringLiteral("0"));

    // She now reaches the contracts, and nothing the administrator left hidden.
    login(main, QStringLiteral("kata"), QStringLiteral("jelszo"));
    // At her next login kata reaches only what was saved: Szerzds1 yes; the hidden items, Trzsek2
    // and the customise item no.
    EXPECT_TRUE(main.isMenuItemAvailable(QStringLiteral("Szerzds1")));
    EXPECT_FALSE(main.isMenuItemAvailable(QStringLiteral("Elszmlakszts1")));
    EXPECT_FALSE(main.isMenuItemAvailable(QStringLiteral("Trzsek2")));
    EXPECT_FALSE(main.isMenuItemAvailable(kMenuCustomize));
}

TEST_F(MenuTest, QuickButtonsLoadDropMissingItemsAndSave)
{
    addUser(QStringLiteral("kata"), QStringLiteral("jelszo"));
    // Her rows show only Segtsg1 and Verzilers1. Her buttons are: a separator stored with 'nil', a
    // button for an item that does not exist, and a button with an empty caption bound to
    // Szerzds1.
    exec(QStringLiteral("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('kata', 'Segtsg1', 0), ('kata', 'Verzilers1', 0)"));
    exec(QStringLiteral("INSERT INTO _buttons (userid, button, caption, iconno, menuobject) VALUES "
                        "('kata', 0, 'Verzió', 10, 'Verzilers1'), ('kata', 1, '|', 0, 'nil'), "
                        "('kata', 2, 'Régi', 11, 'NincsIlyenMenu1'), ('kata', 3, '', 12, 'Szerzds1')"));
    TFormPropMan main(session, *data);
    login(main, QStringLiteral("kata"), QStringLiteral("jelszo"));
    // On load, the button for the missing item is dropped, 'nil' is read as an empty object and an
    // empty caption becomes "-". The Szerzds1 button is kept even though kata cannot see that
    // item.
    const QList<QuickButton> expected = {{QStringLiteral("Verzió"), 10, QStringLiteral("Verzilers1")},
                                         {QStringLiteral("|"), 0, QString()},
                                         {QStringLiteral("-"), 12, QStringLiteral("Szerzds1")}};
    EXPECT_EQ(main.quickButtons(), expected);
    // A button runs its item only while the item is visible to the user.
    auto *verzio = main.quickButtonBar()->findChild<QToolButton *>(QStringLiteral("QuickButton_Verzilers1"));
    auto *szerzodes = main.quickButtonBar()->findChild<QToolButton *>(QStringLiteral("QuickButton_Szerzds1"));
    ASSERT_TRUE(verzio && szerzodes);
    EXPECT_TRUE(verzio->isEnabled());
    // The Szerzds1 button is disabled because kata has no visible row for that item.
    EXPECT_FALSE(szerzodes->isEnabled());

    // The manager: a new button from a menu item takes 10 characters of its text and a
    // picture of 4..72; menus and disabled items cannot be bound.
    TBMForm &bm = main.bmForm();
    bm.prepare();
    ModalAnswer answer;
    // A submenu is refused as NotLeaf, and the exit item as Disabled; each refusal shows one
    // message, in that order.
    EXPECT_EQ(bm.addButtonFor(QStringLiteral("Segtsg1")), TBMForm::AddResult::NotLeaf);
    EXPECT_EQ(bm.addButtonFor(kMenuExit), TBMForm::AddResult::Disabled);
    EXPECT_EQ(answer.texts, (QStringList{QStringLiteral("Menü nem, csak menüpont kapcsolható gombhoz!"),
                                         QStringLiteral("Letiltott menüpont nem kapcsolható gombhoz!")}));
    // With button 0 selected, the new button goes in at index 1, which gives four buttons.
    bm.setSelectedButton(0);
    ASSERT_EQ(bm.addButtonFor(QStringLiteral("Verzilers1")), TBMForm::AddResult::Added);
    ASSERT_EQ(bm.buttons().size(), 4);
    // The new caption is the first 10 characters of the item's text.
    EXPECT_EQ(bm.buttons()[1].caption, QStringLiteral("Verzió leí"));
    EXPECT_GE(bm.buttons()[1].iconno, 4);
    EXPECT_LE(bm.buttons()[1].iconno, 72);
    EXPECT_TRUE(bm.changed());
    // Mentes renumbers the buttons 0 to 3 and writes a separator back as '|' with 'nil' as its
    // object; the main window's list then holds four buttons too.
    ASSERT_TRUE(bm.Mentes());
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(button || ':' || caption || ':' || menuobject, ',' ORDER BY button) "
                                    "FROM _buttons WHERE userid = 'kata'")),
              QStringLiteral("0:Verzió:Verzilers1,1:Verzió leí:Verzilers1,2:|:nil,3:-:Szerzds1"));
    EXPECT_EQ(main.quickButtons().size(), 4);
}

TEST(QuickButtonRules, DefaultsAndCaptions)
{
    EXPECT_EQ(ResolveQuickButtons({}, [](const QString &) { return true; }), DefaultQuickButtons());
    const QList<QuickButton> d = DefaultQuickButtons();
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[0], (QuickButton{QStringLiteral("Kilép"), 2, QStringLiteral("Kilps1")}));
    EXPECT_EQ(d[1], (QuickButton{QStringLiteral("Segítség"), 3, QStringLiteral("Segtsgaprogramhasznlathoz1")}));
    EXPECT_TRUE(d[2].isSeparator());
    // Only rows whose item is gone: the defaults again.
    EXPECT_EQ(ResolveQuickButtons({{0, QStringLiteral("x"), 5, QStringLiteral("Torolt1")}}, [](const QString &) { return false; }),
              DefaultQuickButtons());
    // NewButtonCaption drops the '&' marker and keeps the first 10 characters: "Szolgáltatási
    // tétel törzs" becomes "Szolgáltat", and "&Kilépés" becomes "Kilépés", which is only 7.
    EXPECT_EQ(NewButtonCaption(QStringLiteral("Szolgáltatási tétel törzs")), QStringLiteral("Szolgáltat"));
    EXPECT_EQ(NewButtonCaption(QStringLiteral("&Kilépés")), QStringLiteral("Kilépés"));
}

TEST_F(MenuTest, ItemsOfLaterWindowsSayTheyAreNotAvailableYet)
{
    TFormPropMan main(session, *data);
    ModalAnswer answer;
    // No login is needed here. An item with no registered handler shows one message that contains
    // the item's caption.
    main.runMenuItem(QStringLiteral("Partnertrzs1"));
    ASSERT_EQ(answer.texts.size(), 1);
    EXPECT_TRUE(answer.texts[0].contains(QStringLiteral("Partner törzs")));
    // A registered handler replaces the message.
    bool ran = false;
    // After menuDispatch().set, runMenuItem calls the handler instead of showing a message, so the
    // message count stays at 1.
    main.menuDispatch().set(QStringLiteral("Partnertrzs1"), [&ran] { ran = true; });
    main.runMenuItem(QStringLiteral("Partnertrzs1"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(answer.texts.size(), 1);
}

} // namespace
} // namespace tovrin::test
