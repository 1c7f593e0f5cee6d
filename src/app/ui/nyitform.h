#pragma once
// The year change ("Év váltás"): the open year of this workstation.
#include "app/ui/dialogcontext.h"
#include <QDialog>

class QSpinBox;

namespace tovrin {

class DateBox;

class TNyit_Form : public QDialog {
    Q_OBJECT
public:
    explicit TNyit_Form(const DialogContext &context);
    QSpinBox *yearBox() const { return m_year; }
    // Puts the open year into the box (what showing does).
    void load();
    // "Rögzít": stores the year and writes the configuration; closes with OK.
    void Rogzit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    DialogContext m_main;
    QSpinBox *m_year;
};

// The accounting period dialog ("Elszámolási időszak"): a date range, preset to the open year.
class TElszamolasi_idoszakForm : public QDialog {
    Q_OBJECT
public:
    explicit TElszamolasi_idoszakForm(const DialogContext &context);
    void load();
    QDate from() const;
    QDate to() const;
    // "Rögzít": refused while a date does not read or the period ends before it starts.
    void accept() override;
    DateBox *fromEdit() const { return m_from; }
    DateBox *toEdit() const { return m_to; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    DialogContext m_main;
    DateBox *m_from;
    DateBox *m_to;
};

} // namespace tovrin
