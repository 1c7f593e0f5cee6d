/*
 * Shows a scrollable column of framed panels, one per contract item, each with a bold heading over
 * its dates; setItems rebuilds the whole column on every call.
 */
#include "masterdata/ui/contractstripwidget.h"
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tovrin {

ContractStripWidget::ContractStripWidget(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ScrollBox_Szerzodesek"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    m_body = new QWidget(this);
    m_layout = new QVBoxLayout(m_body);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(3);
    // This stretch stays last, so the panels pack at the top and setItems can insert new panels
    // before it.
    m_layout->addStretch(1);
    setWidget(m_body);
}

void ContractStripWidget::setItems(const QList<ContractStripItem> &items)
{
    // Removes every panel but keeps the final stretch, deleting each panel together with its
    // labels.
    while (m_layout->count() > 1) {
        QLayoutItem *item = m_layout->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const ContractStripItem &it : items) {
        auto *panel = new QFrame(m_body);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setProperty("tag", -1);
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        // Items with an end date get a grey panel, open ones a pale yellow one.
        p.setColor(QPalette::Window, it.vege.isValid() ? QColor(235, 235, 235) : QColor(255, 255, 240));
        panel->setPalette(p);
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(4, 2, 4, 2);
        v->setSpacing(0);
        auto *heading = new QLabel(it.heading, panel);
        heading->setWordWrap(true);
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
        auto *dates = new QLabel(it.datesText(), panel);
        v->addWidget(heading);
        v->addWidget(dates);
        m_layout->insertWidget(at++, panel);
    }
    m_count = int(items.size());
}

} // namespace tovrin
