#pragma once
// The main menu of the program as data: item names (the keys of per-user menu visibility),
// captions, the tree and shortcuts. The main window builds its menu from this table and
// the menu rights and the menu manager walk the same tree.
#include <QList>
#include <QString>

namespace tovrin {

struct MenuItemDef {
    QString name;
    QString caption;        // "-" for a separator
    QString parent;         // empty for a top-level item
    QString shortcut;       // portable key sequence text, e.g. "Ctrl+F1"
    bool isSeparator() const { return caption == QLatin1String("-"); }
};

// Every item in menu order (depth-first: a submenu is followed by its items).
const QList<MenuItemDef> &MainMenuItems();

// The definition of a named item; nullptr when there is none.
const MenuItemDef *FindMenuItem(const QString &name);

// The item's children in order.
QList<const MenuItemDef *> MenuChildren(const QString &parent);

// Whether the item has children (is a submenu).
bool IsSubmenu(const QString &name);

// The caption without the "&" accelerator marks.
QString PlainCaption(const QString &caption);

// Names used by the rights rules.
inline const QString kMenuFile = QStringLiteral("Fjl1");
inline const QString kMenuExit = QStringLiteral("Kilps1");
inline const QString kMenuCustomize = QStringLiteral("Mentestreszabsa1");
inline const QString kMenuHelpUse = QStringLiteral("Segtsgaprogramhasznlathoz1");

} // namespace tovrin
