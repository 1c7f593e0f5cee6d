#pragma once
// "Automatikus letétfelhasználás": the list of deposits (money booked with the number "-"
// that no invoice has used up yet) and the run that pays the partners' open invoices from
// them, oldest first.
#include <QDialog>
#include <atomic>
#include <functional>

class QAction;
class QStandardItemModel;
class QTableView;

namespace tovrin {

class RunGuard;
class TDMData;

class TLettfelhasznlsForm : public QDialog {
    Q_OBJECT
public:
    explicit TLettfelhasznlsForm(TDMData &data, QWidget *parent = nullptr);

    // The closing message and errors; tests put their own call in (default: a message box).
    std::function<void(QWidget *parent, const QString &caption, const QString &text)> tell;

    QTableView *DBGrid1 = nullptr;
    QAction *Felhasznalas = nullptr;
    QAction *Kilepes = nullptr;

    // Loads the deposit list (also when the window is shown).
    void reload();
    void run();
    QStandardItemModel *model() const { return m_model; }
    // Closing during the run asks: stop it (the deposits used so far stay used) or keep the
    // window open. Tests answer through the guard.
    RunGuard *runGuard() const { return m_guard; }
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDMData &m_data;
    QStandardItemModel *m_model;
    RunGuard *m_guard = nullptr;
    std::atomic_bool m_stop{false};
};

} // namespace tovrin
