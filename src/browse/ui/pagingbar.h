#pragma once
// The paging group of a list window's filter bar: "Első lap", "Előző lap", the page number,
// "Következő lap", "Utolsó lap", and the record-limit label (a click on it asks to switch
// the limit off). It shows a PagingState and reports the clicks; the window pages.
#include "core/result.h"
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace tovrin {

class PagedQuery;
class PagingState;

class PagingBar : public QWidget {
    Q_OBJECT
public:
    explicit PagingBar(QWidget *parent = nullptr);

    QToolButton *SpeedButton_Of_First = nullptr;
    QToolButton *SpeedButton_Of_Prior = nullptr;
    QToolButton *SpeedButton_Of_Next = nullptr;
    QToolButton *SpeedButton_Of_Last = nullptr;
    QLabel *Label_Of_No = nullptr;
    QLabel *Label_limit = nullptr;

    void showState(const PagingState &state);
    // Pages a document list: the buttons page it, a click on the limit label asks before the
    // limit goes off, every load is shown and a failed one reported.
    void attach(PagedQuery &list, std::function<bool()> askLimitOff, std::function<void(const Status &)> report);

signals:
    void firstClicked();
    void priorClicked();
    void nextClicked();
    void lastClicked();
    void limitClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tovrin
