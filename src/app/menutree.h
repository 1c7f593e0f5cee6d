#pragma once
// The menu tree the menu manager edits: one node per captioned menu item with its state
// (MenuState), and the rules that hide or show a node with its subtree and ancestors.
#include "app/menurights.h"
#include <QList>
#include <QString>
#include <functional>

namespace tovrin {

struct MenuNode {
    QString name;
    QString caption;
    int state = MenuShown;
    int parent = -1;          // index of the parent node, -1 for a top-level item
    QList<int> children;
};

class MenuTree {
public:
    // One node per item of the main menu whose caption without "&" is not empty, in menu
    // order; stateOf gives each node's state.
    static MenuTree build(const std::function<int(const MenuItemDef &)> &stateOf);

    enum class Toggle { Hidden, Shown, RefusedDisabled, RefusedAlways };
    // The context-menu command on a node: a shown node is hidden with its subtree (and
    // ancestors left without a shown child are hidden); a hidden node is shown with its
    // subtree and all its ancestors. Disabled and always-shown nodes are refused.
    Toggle toggle(int index);

    const QList<MenuNode> &nodes() const { return m_nodes; }
    int indexOf(const QString &name) const;
    int stateOf(const QString &name) const;
    // (item name, state) of every node in tree order: the rows the manager saves.
    QList<QPair<QString, int>> states() const;

    // The context-menu text of a node: caption + " [ELREJT]" / " [MEGJELENÍT]" / " [LETILTVA]".
    QString commandText(int index) const;

    static inline const QString kRefusedTitle = QStringLiteral("Menüpont karbantartási hiba");
    static inline const QString kRefusedDisabled =
        QStringLiteral("Letiltott menüpont, magasabb jogosultsági szintet igényel - nem aktiválható!");
    static inline const QString kRefusedAlways = QStringLiteral("Fontos menüpont, minden esetben aktív - nem rejthető el!");

private:
    void setSubtree(int index, int state);
    bool fixed(int index) const;
    QList<MenuNode> m_nodes;
};

} // namespace tovrin
