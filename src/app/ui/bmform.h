#pragma once
// Quick-button customisation ("Gyorsindító gombok testreszabása ..."): the user's buttons
// on the left, the menu items he can bind on the right.
#include "app/quickbuttons.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tovrin {

class TFormPropMan;
class ButtonPictures;

// The button dialog ("Gomb tulajdonság ablak"): text and picture of one button.
class TButtonManager_DialogForm : public QDialog {
    Q_OBJECT
public:
    TButtonManager_DialogForm(const ButtonPictures &pictures, QWidget *parent = nullptr);
    void setup(const QString &heading, const QString &text, int picture);
    QString text() const;
    int picture() const;
    QLineEdit *textEdit() const { return m_text; }
    QListWidget *pictureList() const { return m_pictures; }
    QToolButton *preview() const { return m_preview; }

private:
    const ButtonPictures &m_icons;
    QLabel *m_heading;
    QLineEdit *m_text;
    QToolButton *m_preview;
    QListWidget *m_pictures;
};

class TBMForm : public QDialog {
    Q_OBJECT
public:
    explicit TBMForm(TFormPropMan &main);

    // Lists the current buttons and builds the menu tree (what showing does).
    void prepare();

    enum class AddResult { Added, NotLeaf, Disabled, NoSelection };
    // "Új gomb beszúrása" for the tree node of an item.
    AddResult addButtonFor(const QString &menuItem);
    // "Új vonal beszúrása"
    void addSeparator();
    // "Gomb vagy vonal törlése"
    void removeSelected();
    // "Gombok elmentése": stores the list, rebuilds the main window's bar and closes.
    bool Mentes();

    const QList<QuickButton> &buttons() const { return m_buttons; }
    void setSelectedButton(int row);
    int selectedButton() const;
    bool changed() const { return m_changed; }
    QTreeWidget *tree() const { return m_tree; }
    QListWidget *list() const { return m_list; }
    // The state of an item's tree node (0, -2), or -1 when the item is not in the tree.
    int treeState(const QString &menuItem) const;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void refreshList(int select);
    void markChanged();
    void properties();
    void addButtonClicked();

    TFormPropMan &m_main;
    QList<QuickButton> m_buttons;
    bool m_changed = false;
    QListWidget *m_list;
    QTreeWidget *m_tree;
    QPushButton *m_save;
    QPushButton *m_quit;
    TButtonManager_DialogForm *m_dialog;
};

} // namespace tovrin
