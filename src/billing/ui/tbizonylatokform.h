#pragma once
// "Bizonylatok": the documents of one contract dated in a range, and the lines of the current
// document. Opened from the contract window with the contract's key, the property line and
// the payer (name and address).
#include <QDialog>

class QAction;
class QLabel;
class QSqlQueryModel;
class QTableView;

namespace tovrin {

class DateBox;

class BillingWindows;
class GridLayoutController;

class TBizonylatokForm : public QDialog {
    Q_OBJECT
public:
    TBizonylatokForm(BillingWindows &windows, QWidget *parent = nullptr);
    ~TBizonylatokForm() override;

    // Sets the contract and the labels, the dates to 1 January of this year and today, and
    // opens the list.
    void prepare(int szerzodesKod, const QString &ingatlan, const QString &fizeto);

    QLabel *Label_ingatlan = nullptr;
    QLabel *Label_fizeto = nullptr;
    DateBox *DateEdit1 = nullptr;
    DateBox *DateEdit2 = nullptr;
    QTableView *DBGridSzamla = nullptr;
    QTableView *DBGridTetel = nullptr;

    QAction *EloszamlaTorles = nullptr;
    QAction *Karbantartas = nullptr;
    QAction *BizonylatMegjelenites = nullptr;
    QAction *Frissit = nullptr;
    QAction *OszlopKarbantartas = nullptr;
    QAction *OszlopMentes = nullptr;
    QAction *TetelOszlopKarbantartas = nullptr;
    QAction *TetelOszlopMentes = nullptr;
    QAction *Kilepes = nullptr;

    QSqlQueryModel *documents() const { return m_documents; }
    QSqlQueryModel *lines() const { return m_items; }
    int currentKod() const;
    QString currentNumber() const;
    void setCurrentKod(int kod);

    void refresh();                 // "Frissit"
    void deletePreInvoice();        // "Előszámla törlés"
    void maintain();                // "Karbantartás"
    void viewDocument();            // "Bizonylat megjelenítés"

private:
    void buildUi();
    void loadItems();

    BillingWindows &m_windows;
    QSqlQueryModel *m_documents = nullptr;
    QSqlQueryModel *m_items = nullptr;
    GridLayoutController *m_layout = nullptr;
    GridLayoutController *m_itemLayout = nullptr;
    int m_szerzodes = 0;
    bool m_preparing = false;
};

} // namespace tovrin
