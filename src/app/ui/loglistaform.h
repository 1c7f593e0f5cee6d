#pragma once
// The event list ("Esemény listázás"): the change log filtered by date, user, operation and
// a description fragment; a child window of the main window, freed when closed.
#include "app/ui/dialogcontext.h"
#include "db/changelog.h"
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace tovrin {

class DateBox;

class TLogListaForm : public QWidget {
    Q_OBJECT
public:
    explicit TLogListaForm(const DialogContext &context, QWidget *parent = nullptr);

    static inline const QString kName = QStringLiteral("LogListaForm");

    // Presets the dates, opens the list and the drop-downs (what showing does).
    void open();
    // "Aktualizálás": reopens the list with the filters.
    void Aktualizalas();
    // "Esemény tábla törlése" without the question (after it was answered Yes).
    void clearLog();
    void askClearLog();

    LogFilter filter() const;
    int rowCount() const;
    QString leiras(int row) const;

    DateBox *fromEdit() const { return m_from; }
    DateBox *toEdit() const { return m_to; }
    QComboBox *userBox() const { return m_user; }
    QComboBox *operationBox() const { return m_operation; }
    QLineEdit *descriptionEdit() const { return m_description; }
    QPushButton *refreshButton() const { return m_refresh; }
    QTableView *grid() const { return m_grid; }
    QPlainTextEdit *memo() const { return m_memo; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload();
    void loadChoices();
    void filterChanged();
    void currentChanged();

    DialogContext m_main;
    DateBox *m_from;
    DateBox *m_to;
    QComboBox *m_user;
    QComboBox *m_operation;
    QLineEdit *m_description;
    QPushButton *m_refresh;
    QTableView *m_grid;
    QPlainTextEdit *m_memo;
    QSqlQueryModel *m_model;
    bool m_opening = false;
};

} // namespace tovrin
