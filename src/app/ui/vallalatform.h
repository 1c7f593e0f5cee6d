#pragma once
// The company record window ("Vállalat törzs"): the company's data and, on a second page,
// the online invoice service's settings. The service password and keys are never shown;
// typing a new value replaces the stored (sealed) one.
#include "app/ui/dialogcontext.h"
#include <QDialog>
#include <QHash>
#include <QList>
#include <QSqlRecord>

class QLineEdit;
class QPushButton;
class QToolButton;
class QSpinBox;
class QTabWidget;
class QGridLayout;

namespace tovrin {

class DateBox;

class TVallalatForm : public QDialog {
    Q_OBJECT
public:
    explicit TVallalatForm(const DialogContext &context);

    // Loads the rows and shows the first (what showing the window does).
    void open();
    bool editing() const { return m_editing; }
    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_index; }
    QSqlRecord currentRecord() const;

    // The edit of a column (text columns), nullptr when the column has none.
    QLineEdit *edit(const QString &column) const { return m_edits.value(column); }
    // A user change of a field (what typing does): starts the edit and logs the change.
    void userChanged(const QString &column);

    // Actions.
    bool Rogzites();
    void Visszavonas();
    void Kilepes();
    void Uj();
    bool Torles();
    void Elozo();
    void Kovetkezo();

    QPushButton *RogzitesButton() const { return m_rogzites; }
    QPushButton *VisszavonasButton() const { return m_visszavonas; }
    QPushButton *KilepesButton() const { return m_kilepes; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void buildUi();
    QLineEdit *addText(QWidget *page, QGridLayout *grid, int row, const QString &column, const QString &label,
                       int maxLength, bool secret = false);
    void showRecord();
    void beginEdit();
    void endEdit();
    void updateActions();
    QString controlText(const QString &column) const;
    bool fillRecord(QSqlRecord &record, QString *error) const;
    void logChange(const QString &column, const QString &value);
    bool confirmCloseWhileEditing();

    DialogContext m_main;
    QList<QSqlRecord> m_rows;
    QSqlRecord m_blank;
    QSqlRecord m_work;
    int m_index = -1;
    bool m_editing = false;
    bool m_inserting = false;
    bool m_loading = false;
    QHash<QString, QString> m_lastValues;
    QHash<QString, QLineEdit *> m_edits;
    QSpinBox *m_repeatTimer = nullptr;
    QSpinBox *m_afaHatar = nullptr;
    QSpinBox *m_environment = nullptr;
    DateBox *m_kezdoDatum = nullptr;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_rogzites = nullptr;
    QPushButton *m_visszavonas = nullptr;
    QPushButton *m_kilepes = nullptr;
    QToolButton *m_navInsert = nullptr;
    QToolButton *m_navDelete = nullptr;
    QToolButton *m_navPrior = nullptr;
    QToolButton *m_navNext = nullptr;
    QToolButton *m_navPost = nullptr;
    QToolButton *m_navCancel = nullptr;
};

} // namespace tovrin
