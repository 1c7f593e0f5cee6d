#pragma once
// The small dialogs' layout: a themed header line over a themed panel holding a form.
#include <QFormLayout>
#include <QFrame>
#include <QLabel>

namespace tovrin {

struct HeadedForm {
    QLabel *head;
    QFrame *body;
    QFormLayout *form;
};

inline HeadedForm MakeHeadedForm(QWidget *dialog, const QString &title, int verticalSpacing)
{
    auto *head = new QLabel(title, dialog);
    head->setObjectName(QStringLiteral("PanelFej"));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(44);
    auto *body = new QFrame(dialog);
    body->setObjectName(QStringLiteral("Panel_hatter1"));
    auto *form = new QFormLayout(body);
    form->setContentsMargins(18, 14, 18, 8);
    form->setVerticalSpacing(verticalSpacing);
    return {head, body, form};
}

} // namespace tovrin
