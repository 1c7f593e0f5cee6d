#pragma once
// Per-user menu customisation ("Felhasználónkénti menü testreszabása"): an administrator
// hides and shows menu items of a user in a tree and saves them.
#include "app/menutree.h"
#include <QDialog>
#include <QTimer>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tovrin {

class TFormPropMan;

class TMenuManagerForm : public QDialog {
    Q_OBJECT
public:
    explicit TMenuManagerForm(TFormPropMan &main);

    // Fills the user selector, presets the current user and loads his structure 100 ms
    // later (what showing does).
    void prepare();
    // "Struktúra betöltése" for the chosen user; false when the user kept his changes.
    bool LoadStructure();
    // "Struktura elmentése".
    bool SaveStructure();
    // The context-menu command on the node of an item.
    void toggleItem(const QString &name);
    void selectUser(const QString &userId);

    QString chosenUser() const;
    const MenuTree &tree() const { return m_tree; }
    bool changed() const { return m_changed; }
    QTreeWidget *treeWidget() const { return m_treeWidget; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *loadButton() const { return m_load; }
    // The context menu's first item for a node.
    QString contextText(const QString &name) const;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    void done(int r) override;

private:
    void fillTree();
    void paintNode(QTreeWidgetItem *item, int state);
    void refreshColours();
    void userChanged();
    void contextMenu(const QPoint &pos);

    TFormPropMan &m_main;
    MenuTree m_tree;
    QString m_treeUser;
    bool m_changed = false;
    bool m_reapplyCurrent = false;
    QComboBox *m_users;
    QLabel *m_userLabel;
    QTreeWidget *m_treeWidget;
    QPushButton *m_load;
    QPushButton *m_save;
    QList<QTreeWidgetItem *> m_items;
    QTimer m_loadTimer;
};

} // namespace tovrin
