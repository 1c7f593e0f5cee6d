#pragma once
// The one date box of every window. What the clerk types is read by the program's one input
// parser (ParseDateInput), so every window takes the same texts; an impossible date such as
// "2026.02.30" stays in the box as typed and is refused with "Hibás dátum" when the window
// uses it, never turned into another date. The calendar button (or Alt+Down) picks a day.
#include "core/result.h"
#include <QDate>
#include <QLineEdit>
#include <QPointer>

namespace tovrin {

class DateBox : public QLineEdit {
    Q_OBJECT
public:
    // fieldName: what a refusal calls the box ("Számla kelte").
    explicit DateBox(const QString &fieldName, QWidget *parent = nullptr);

    const QString &fieldName() const { return m_fieldName; }
    // An empty box reads as no date (otherwise an empty box is refused too).
    void setOptional(bool optional) { m_optional = optional; }
    bool optional() const { return m_optional; }

    // Shows the date ("2026.02.15"); a null date empties the box.
    void setDate(const QDate &date);
    // The typed date, or the refusal ("Hibás dátum: Számla kelte ("2026.02.30")"). An empty
    // optional box is a null date.
    Result<QDate> read() const;
    // The date the text reads as; a null date when it does not read (check with read() or
    // CheckDateBoxes before a run).
    QDate date() const;

    // This box starts a range that `end` closes: CheckDateBoxes refuses a start after the end.
    void setRangeEnd(DateBox *end) { m_rangeEnd = end; }
    DateBox *rangeEnd() const { return m_rangeEnd; }

    // The calendar of the box (Alt+Down, or the button at its end).
    void openCalendar();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The clerk changed the text (typing or the calendar), whatever it reads as.
    void edited();
    // The clerk finished with a changed box (left it, pressed Enter, picked a day), whatever
    // it reads as: a window that runs on it reads the box then, and refuses what does not read.
    void committed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_fieldName;
    bool m_optional = false;
    QPointer<DateBox> m_rangeEnd;
};

// Reads every enabled date box inside `window` (ranges included) before a run starts: the
// first box that does not read, or the start of a range later than its end, is refused and
// takes the focus. The refusal's text is for the clerk.
Status CheckDateBoxes(QWidget *window);
// The same for the given boxes only (a range when `to` is given).
Status CheckDateRange(DateBox *from, DateBox *to = nullptr);

} // namespace tovrin
