#pragma once
// "Előszámla karbantartás": hand correction of one pre-invoice before it is numbered. The
// header is edited in place and stored with "Rögzítés"; each item line is stored on its own
// (the navigator's store, leaving the line, or "Rögzítés"), and after every stored or deleted
// line the header totals are recomputed from the stored lines. A change of the subsidy, the
// compensation or the payment method recomputes the totals at once.
#include "billing/explanation.h"
#include "billing/preinvoiceedit.h"
#include <QDialog>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

namespace tovrin {

class BillingWindows;

class TEloszamlaEditForm : public QDialog {
    Q_OBJECT
public:
    void reject() override;
    TEloszamlaEditForm(BillingWindows &windows, QWidget *parent = nullptr);
    ~TEloszamlaEditForm() override;

    // Reads the document and its lines; a numbered or missing document is refused.
    Status open(int szamlaKod);

    enum class ItemState { Browse, Insert, Edit };

    // Header controls.
    QLineEdit *Edit_nev = nullptr;
    QLineEdit *Edit_iszam = nullptr;
    QLineEdit *Edit_telepules = nullptr;
    QLineEdit *Edit_utca = nullptr;
    QLineEdit *Edit_adoszam = nullptr;
    QLineEdit *Edit_banksz = nullptr;
    QLineEdit *Edit_fizmod = nullptr;
    QToolButton *Button_fizmod = nullptr;
    QLineEdit *Edit_penzint = nullptr;
    QToolButton *Button_penzint = nullptr;
    QLineEdit *Edit_hatarnap = nullptr;
    QLineEdit *Edit_tamogatas = nullptr;
    QLineEdit *Edit_karterites = nullptr;
    QLineEdit *Edit_ingatlan = nullptr;
    QLineEdit *Edit_fizetocim = nullptr;
    QPlainTextEdit *Memo_megjegyzes = nullptr;
    QPlainTextEdit *Memo_melleklet = nullptr;
    // How the current item and the header were computed (read-only).
    QPlainTextEdit *Memo_levezetes = nullptr;
    QLabel *Label_masodbiz = nullptr;
    QLabel *Label_osszeg = nullptr;
    QLabel *Label_afa = nullptr;
    QLabel *Label_vegosszeg = nullptr;
    QLabel *Label_kerekites = nullptr;
    QLabel *Label_fizvegosszeg = nullptr;

    // Items: columns service item (read-only), name (read-only), unit price, quantity,
    // remark, unit, gross (read-only).
    QTableWidget *DBCtrlGrid = nullptr;
    QToolButton *Nav_insert = nullptr;
    QToolButton *Nav_delete = nullptr;
    QToolButton *Nav_post = nullptr;
    QToolButton *Nav_cancel = nullptr;

    QAction *Ujtetel = nullptr;
    QAction *TetelTorles = nullptr;
    QAction *Rogzites = nullptr;
    QAction *Visszavonas = nullptr;
    QAction *Kilepes = nullptr;

    static constexpr int kColSzolgTetel = 0;
    static constexpr int kColNev = 1;
    static constexpr int kColEgysegar = 2;
    static constexpr int kColMennyiseg = 3;
    static constexpr int kColMegjegyzes = 4;
    static constexpr int kColMee = 5;
    static constexpr int kColBrutto = 6;

    // State, for the openers and tests.
    const PreInvoiceHeader &header() const { return m_header; }
    const QList<PreInvoiceItem> &items() const { return m_items; }
    bool headerEditing() const { return m_headerEditing; }
    ItemState itemState() const { return m_itemState; }
    int currentItemRow() const;

    // The actions, as the buttons run them.
    void newItem();                  // "Újtétel" / navigator insert
    void deleteItem();               // "Tétel törlés" / navigator delete
    bool postItem();                 // navigator store
    void cancelItem();               // navigator cancel
    bool post();                     // "Rögzítés"
    void cancelAll();                // "Visszavonás"
    void pickPaymentMethod();
    void pickBank();
    void pickServiceItem();          // double click on the service item of a line

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PreInvoiceEditService service() const;
    void buildUi();
    void showHeader();
    void showTotals();
    void showItems();
    void showItemRow(int row, const PreInvoiceItem &item);
    void headerEdited();
    bool commitHeaderFields();
    void recompute();
    void itemCellChanged(int row, int column);
    void currentItemChanged(int row, int previousRow);
    void updateActions();
    bool closeGuard();
    void showExplanation();

    BillingWindows &m_windows;
    PreInvoiceHeader m_header;        // as edited
    PreInvoiceHeader m_saved;         // as stored
    QList<PreInvoiceItem> m_items;    // as stored
    bool m_headerEditing = false;
    bool m_itemsChanged = false;      // lines stored since the header was last stored
    ItemState m_itemState = ItemState::Browse;
    int m_itemRow = -1;
    PreInvoiceItem m_itemWork;
    bool m_loading = false;
    bool m_closing = false;
    std::optional<DocumentExplanationReport> m_explanation;   // of the document as opened
};

} // namespace tovrin
