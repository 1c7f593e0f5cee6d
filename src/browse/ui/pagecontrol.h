#pragma once
// An editor's tab pages, as tall as the tallest page whichever is shown, so that switching
// pages does not shift the window's layout.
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
