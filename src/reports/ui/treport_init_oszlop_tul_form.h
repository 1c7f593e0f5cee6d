#pragma once
// "Oszlop tulajdonságok": the least and greatest width of one column of the print panel.
#include <QDialog>

class QLabel;
class QSpinBox;

namespace tovrin {

class TReport_Init_oszlop_tul_Form : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Init_oszlop_tul_Form(QWidget *parent = nullptr);

    void setColumn(const QString &caption, int sizeMin, int sizeMax);
    int sizeMin() const;
    int sizeMax() const;

private:
    QSpinBox *m_min = nullptr;
    QSpinBox *m_max = nullptr;
    QLabel *m_caption = nullptr;
};

} // namespace tovrin
