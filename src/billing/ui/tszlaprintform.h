#pragma once
// "Számlák eredeti példányainak elkészítése": the first issue of the numbered invoices of a
// date and number range, every configured copy of each on the invoice printer.
#include "core/result.h"
#include "browse/ui/windowhooks.h"
#include <QDialog>
#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace tovrin {

class TDMData;

class TszlaprintForm : public QDialog {
    Q_OBJECT
public:
    TszlaprintForm(TDMData &data, const WindowHooks &hooks, QWidget *parent = nullptr);

    // One copy of one document (copy 1-based of copies); by default on the invoice printer.
    using CopyPrinter = std::function<Status(int szamlaKod, int copy, int copies)>;
    void setCopyPrinter(CopyPrinter printer) { m_printCopy = std::move(printer); }

    void refresh();
    // "Nyomtatás": every listed document's copies; a stop request is honoured between
    // documents.
    void printAll();
    // "Megszakítás": stops a running print, or closes the window when nothing runs.
    void stopOrClose();
    int rowCount() const;

    QDateEdit *DateEdit_tol = nullptr;
    QDateEdit *DateEdit_ig = nullptr;
    QLineEdit *Edit_szam1 = nullptr;
    QLineEdit *Edit_szam2 = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *Button_Frissites = nullptr;
    QPushButton *Button_Nyomtatas = nullptr;
    QPushButton *Button_Megszakitas = nullptr;
    QPushButton *Button_Kilepes = nullptr;

private:
    TDMData &m_data;
    const WindowHooks &m_hooks;
    QSqlQueryModel *m_model = nullptr;
    CopyPrinter m_printCopy;
    bool m_running = false;
    bool m_stop = false;
};

} // namespace tovrin
