#pragma once
// "Bizonylatok keresése": the numbered documents with an amount still open, for a window
// that needs an invoice number (the payment register). "Kiválasztás" (or a double click)
// hands the current row's number back and closes; an empty result means nothing was chosen.
#include "billing/documentregister.h"
#include <QDialog>

class QAction;
class QLineEdit;
class QTableView;
class QToolButton;

namespace tovrin {

class DateBox;

class BillingWindows;
class GridLayoutController;
class PagedQuery;
class PagingBar;

class TSzamla_keresesForm : public QDialog {
    Q_OBJECT
public:
    TSzamla_keresesForm(BillingWindows &windows, QWidget *parent = nullptr);
    ~TSzamla_keresesForm() override;

    // What a showing does: the open year's dates, an empty partner filter with the focus,
    // the number order, nothing chosen, the list.
    void prepareShow();
    // The chosen number, empty when none.
    QString selected() const { return m_selected; }

    DateBox *DateEdit1 = nullptr;
    DateBox *DateEdit2 = nullptr;
    QLineEdit *Edit_partner = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    PagingBar *Paging = nullptr;
    QTableView *DBGridMAIN = nullptr;

    QAction *Kivalasztas = nullptr;
    QAction *BizonylatMegjelenites = nullptr;
    QAction *Frissit = nullptr;
    QAction *OszlopKarbantartas = nullptr;
    QAction *OszlopMentes = nullptr;
    QAction *Kilepes = nullptr;

    PagedQuery *list() const { return m_list; }
    SearchQuery query() const;

    void refresh(bool resetPage = false);
    void choose();              // "Kiválasztás"
    void clearFilters();        // "Szűrési feltételek törlése"
    void viewDocument();        // "Bizonylat megjelenítés"
    void titleClicked(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();

    BillingWindows &m_windows;
    PagedQuery *m_list = nullptr;
    GridLayoutController *m_layout = nullptr;
    QString m_order = QStringLiteral("szamla_bizonylatszam");
    bool m_descending = false;
    QString m_selected;
};

} // namespace tovrin
