#pragma once
// The strip beside the partner and property grids: one small panel per contract with its
// heading (property line or payer) and its dates.
#include "masterdata/contractstrip.h"
#include <QScrollArea>

class QVBoxLayout;

namespace tovrin {

class ContractStripWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit ContractStripWidget(QWidget *parent = nullptr);
    void setItems(const QList<ContractStripItem> &items);
    int itemCount() const { return m_count; }

private:
    QWidget *m_body;
    QVBoxLayout *m_layout;
    int m_count = 0;
};

} // namespace tovrin
