#pragma once
// An editor's tab pages, as tall as the page shown (not as the tallest page), so that the
// grid above keeps the room.
#include <QTabWidget>

namespace tovrin {

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace tovrin
