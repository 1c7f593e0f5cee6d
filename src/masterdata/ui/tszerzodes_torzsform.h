#pragma once
// "Szerződés törzs": the contract browser with its filters (address, name, key, validity,
// classes, frequency), the two-page editor with the notes page, the five lookups, the
// contract's items, and the links to the contract's documents, account card, printed list,
// template documents and events.
#include "browse/ui/tbrowserform.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace tovrin {

class PageControl;
class SzerzodesBrowse;
class SzerzodesTetelBrowse;

class Tszerzodes_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tszerzodes_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
    SzerzodesBrowse *contracts() const;
    SzerzodesTetelBrowse *items() const { return m_items; }

    // Filters beyond the declared boxes.
    QLineEdit *Edit_Kod = nullptr;
    QCheckBox *CheckBox_Aktiv = nullptr;
    DateBox *DateEdit_Aktiv = nullptr;
    QComboBox *ComboBox_Idoszak = nullptr;
    QListWidget *CheckListBox_Besorolas = nullptr;

    tovrin::PageControl *PageControl = nullptr;
    QCheckBox *DBCheckBox_masodbiz = nullptr;
    QTableView *DBGridTetel = nullptr;
    QCheckBox *CheckBox_NemTargyevi = nullptr;
    QPushButton *Button_UjTetel = nullptr;
    QPushButton *Button_TorolTetel = nullptr;
    QPushButton *Button_RogzitTetel = nullptr;
    QPushButton *Button_MegseTetel = nullptr;

    QAction *Bizonylatok = nullptr;
    QAction *Karton = nullptr;
    QAction *Karton_nyitott = nullptr;
    QAction *Nyomtat = nullptr;
    QAction *NyomtatvanyKeszites = nullptr;
    QAction *EsemenyTabla = nullptr;

    void pickPartner();
    void pickProperty();
    void pickClass();
    void pickBank();
    void pickPaymentMethod();
    void pickServiceItem();

    void newItem();
    void deleteItem();
    bool postItem();
    void cancelItem();

protected:
    void syncFilterControls() override;
    void currentRowChanged() override;
    bool keyExtras(QKeyEvent *event) override;
    bool pendingExtras() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void cancelExtras() override;

private:
    void buildFilters();
    void buildHeaderPage(QWidget *page);
    void buildItemsPage(QWidget *page);
    void buildNotesPage(QWidget *page);
    void fillClassList();
    void classesChanged();
    void pageChanged(int index);
    void showCard(bool openYear);
    int contractKodForItems() const;

    SzerzodesTetelBrowse *m_items = nullptr;
    FieldBinder *m_itemBinder = nullptr;
    bool m_fillingClasses = false;
    bool m_syncingItems = false;
};

} // namespace tovrin
