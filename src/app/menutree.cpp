/*
 * Turns the main menu table into a flat list of nodes whose parents and children are linked by
 * index. Hide and show changes spread down a node's subtree and up its ancestors, but disabled
 * (-2) and always (3) nodes never change. The menu manager builds the tree, toggles nodes, then
 * saves the result of states().
 */
#include "app/menutree.h"
#include <QHash>
#include <QSet>

namespace tovrin {

MenuTree MenuTree::build(const std::function<int(const MenuItemDef &)> &stateOf)
{
    MenuTree t;
    QHash<QString, int> index;
    QSet<QString> skipped;
    for (const MenuItemDef &d : MainMenuItems()) {
        // An item without caption is left out together with its children.
        if (PlainCaption(d.caption).isEmpty() || skipped.contains(d.parent)) {
            skipped.insert(d.name);
            continue;
        }
        MenuNode n;
        n.name = d.name;
        n.caption = d.caption;
        n.state = stateOf(d);
        // A parent that was never indexed gives -1, and the node becomes top-level.
        n.parent = d.parent.isEmpty() ? -1 : index.value(d.parent, -1);
        const int at = int(t.m_nodes.size());
        t.m_nodes.append(n);
        index.insert(d.name, at);
        if (n.parent >= 0)
            t.m_nodes[n.parent].children.append(at);
    }
    return t;
}

int MenuTree::indexOf(const QString &name) const
{
    for (int i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].name == name)
            return i;
    return -1;
}

int MenuTree::stateOf(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? MenuHidden : m_nodes[i].state;
}

// A fixed node keeps its own state, but setSubtree still walks into its children.
bool MenuTree::fixed(int index) const
{
    const int s = m_nodes[index].state;
    return s == MenuDisabled || s == MenuAlways;
}

void MenuTree::setSubtree(int index, int state)
{
    if (!fixed(index))
        m_nodes[index].state = state;
    for (int c : m_nodes[index].children)
        setSubtree(c, state);
}

MenuTree::Toggle MenuTree::toggle(int index)
{
    // An index out of range is reported as RefusedDisabled.
    if (index < 0 || index >= m_nodes.size())
        return Toggle::RefusedDisabled;
    const int state = m_nodes[index].state;
    if (state == MenuDisabled)
        return Toggle::RefusedDisabled;
    if (state == MenuAlways)
        return Toggle::RefusedAlways;
    // Only -1 counts as hidden here. Any other state that is not fixed, such as 0 or a stored 1,
    // goes to the hide branch below.
    if (state == MenuHidden) {
        setSubtree(index, MenuShown);
        for (int p = m_nodes[index].parent; p >= 0; p = m_nodes[p].parent)
            if (!fixed(p))
                m_nodes[p].state = MenuShown;
        return Toggle::Shown;
    }
    setSubtree(index, MenuHidden);
    // Each ancestor is hidden only when none of its children is exactly MenuShown, and children at
    // 3 or 1 do not count as shown. Hiding the last shown item of "Trzsek1" hides "Trzsek1", and
    // then "Trzsek2" too if none of its other children is shown.
    for (int p = m_nodes[index].parent; p >= 0; p = m_nodes[p].parent) {
        bool anyShown = false;
        for (int c : m_nodes[p].children)
            anyShown = anyShown || m_nodes[c].state == MenuShown;
        if (!anyShown && !fixed(p))
            m_nodes[p].state = MenuHidden;
    }
    return Toggle::Hidden;
}

QList<QPair<QString, int>> MenuTree::states() const
{
    QList<QPair<QString, int>> out;
    for (const MenuNode &n : m_nodes)
        out.append({n.name, n.state});
    return out;
}

QString MenuTree::commandText(int index) const
{
    if (index < 0 || index >= m_nodes.size())
        return {};
    const MenuNode &n = m_nodes[index];
    const QString text = PlainCaption(n.caption);
    // The text names what the command would do: a hidden node offers showing, a disabled node says
    // it is locked, and any other state offers hiding.
    switch (n.state) {
    case MenuHidden:
        return text + QStringLiteral(" [MEGJELENÍT]");
    case MenuDisabled:
        return text + QStringLiteral(" [LETILTVA]");
    default:
        return text + QStringLiteral(" [ELREJT]");
    }
}

} // namespace tovrin
