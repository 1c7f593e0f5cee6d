#pragma once
// "Befizetés karbantartás": the payment register on the browser pattern. Typing a number
// while inserting finds the document (42 finds 00000042) and offers its open amount; a "-"
// payment takes its partner from a contract chosen in the contract window; the pop-up
// items open the account card of the payment's contract.
#include "browse/ui/tbrowserform.h"

namespace tovrin {

class BefizBrowse;

class TbefizetesekForm : public TBrowserForm {
    Q_OBJECT
public:
    TbefizetesekForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
    BefizBrowse *payments() const;

    // The open-document search of the billing windows: the chosen number, or an empty text.
    std::function<QString(QWidget *parent)> searchDocument;
    // The deposit usage window ("Automatikus letétfelhasználás").
    std::function<void(QWidget *parent)> openDeposits;

    QLineEdit *Edit_Nev = nullptr;
    DateBox *DateEdit_Tol = nullptr;
    DateBox *DateEdit_Ig = nullptr;
    QLineEdit *DBEdit_Szamlasz = nullptr;
    QAction *Nyomtatas = nullptr;
    QAction *Karton = nullptr;
    QAction *Karton_nyitott = nullptr;
    QAction *Letetfelhasznalas = nullptr;

    void pickDocument();
    void pickContract();
    void pickPaymentMethod();
    void showCard(bool openYear);

protected:
    void syncFilterControls() override;
    void currentRowChanged() override;
    void stateChangedExtras() override;
    bool keyExtras(QKeyEvent *event) override;
    QWidget *firstFilterBox() const override;

private:
    QToolButton *m_contractButton = nullptr;
};

} // namespace tovrin
