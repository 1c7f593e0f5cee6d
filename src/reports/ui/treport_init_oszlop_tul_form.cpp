/*
 * A modal dialog that edits the least and greatest width of one column. The caller fills it with
 * setColumn, runs it, and on acceptance reads sizeMin and sizeMax. "Mentés" accepts the dialog and
 * "Kilépés" rejects it, so the caller can tell from the result whether to keep the values.
 */
#include "reports/ui/treport_init_oszlop_tul_form.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tovrin {

TReport_Init_oszlop_tul_Form::TReport_Init_oszlop_tul_Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Report_Init_oszlop_tul_Form"));
    setWindowTitle(QStringLiteral("Oszlop tulajdonságok"));
    auto *layout = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    layout->addWidget(m_caption);
    auto *form = new QFormLayout;
    m_min = new QSpinBox(this);
    m_min->setObjectName(QStringLiteral("SpinEdit_min"));
    // Both widths are limited to 0..5000, and 0 stands for "no limit" as the hint label says.
    // Nothing here forces the minimum to be at most the maximum.
    m_min->setRange(0, 5000);
    m_max = new QSpinBox(this);
    m_max->setObjectName(QStringLiteral("SpinEdit_max"));
    m_max->setRange(0, 5000);
    form->addRow(QStringLiteral("Minimális szélesség:"), m_min);
    form->addRow(QStringLiteral("Maximális szélesség:"), m_max);
    layout->addLayout(form);
    auto *hint = new QLabel(QStringLiteral("0 = nincs korlát"), this);
    layout->addWidget(hint);
    auto *buttons = new QHBoxLayout;
    auto *save = new QPushButton(QStringLiteral("Mentés"), this);
    save->setObjectName(QStringLiteral("Button_Mentes"));
    // As the default button, Enter in either spin box saves.
    save->setDefault(true);
    auto *quit = new QPushButton(QStringLiteral("Kilépés"), this);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// Values outside 0..5000 are clamped by QSpinBox, so sizeMin and sizeMax may return something
// other than what was passed in.
void TReport_Init_oszlop_tul_Form::setColumn(const QString &caption, int sizeMin, int sizeMax)
{
    m_caption->setText(caption);
    m_min->setValue(sizeMin);
    m_max->setValue(sizeMax);
}

int TReport_Init_oszlop_tul_Form::sizeMin() const { return m_min->value(); }
int TReport_Init_oszlop_tul_Form::sizeMax() const { return m_max->value(); }

} // namespace tovrin
