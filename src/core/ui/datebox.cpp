/*
 * A date line edit that limits typing to digits, dots, hyphens and blanks and reads its text
 * through the shared date parser. A calendar popup opens from a trailing action or Alt+Down. A
 * picked day is written back as text and then reported through both edited and committed, as
 * typing and leaving the box would be. CheckDateRange reads single boxes and compares a range's
 * two ends. CheckDateBoxes applies it to every enabled box in a window, pairs each box with its
 * enabled range end, and stops at the first refusal.
 */
#include "core/ui/datebox.h"
#include "core/input.h"
#include "core/ui/focuspage.h"
#include <QAction>
#include <QCalendarWidget>
#include <QIcon>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace tovrin {

namespace {

// What a date may be typed with: digits, the separators ParseDateInput reads and blanks.
const QRegularExpression kDateCharacters(QStringLiteral("[0-9. \\-]{0,12}"));

} // namespace

DateBox::DateBox(const QString &fieldName, QWidget *parent) : QLineEdit(parent), m_fieldName(fieldName)
{
    setValidator(new QRegularExpressionValidator(kDateCharacters, this));
    setPlaceholderText(QStringLiteral("éééé.hh.nn"));
    setToolTip(fieldName);
    QIcon icon = QIcon::fromTheme(QStringLiteral("x-office-calendar"));
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    QAction *calendar = addAction(icon, QLineEdit::TrailingPosition);
    calendar->setObjectName(QStringLiteral("Naptar"));
    calendar->setToolTip(QStringLiteral("Naptár (Alt+Le)"));
    connect(calendar, &QAction::triggered, this, &DateBox::openCalendar);
    connect(this, &QLineEdit::textEdited, this, &DateBox::edited);
    connect(this, &QLineEdit::editingFinished, this, &DateBox::committed);
}

void DateBox::setDate(const QDate &date) { setText(DateInputText(date)); }

Result<QDate> DateBox::read() const
{
    // Only an optional box treats blank input as no date; a required blank box goes to the parser
    // and gets its refusal.
    if (m_optional && IsBlankInput(text()))
        return QDate();
    return ParseDateInput(text(), m_fieldName);
}

QDate DateBox::date() const
{
    const auto d = read();
    // A text that does not read collapses to a null date here, so callers that need the reason
    // must use read().
    return d ? d.value() : QDate();
}

void DateBox::openCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    auto *popup = new QCalendarWidget(this);
    popup->setWindowFlags(Qt::Popup);
    // Closing the popup deletes it, so each opening builds a fresh calendar.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFirstDayOfWeek(Qt::Monday);
    popup->setGridVisible(true);
    const QDate current = date();
    // A box without a valid date opens the calendar on today.
    popup->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    connect(popup, &QCalendarWidget::clicked, this, [this, popup](const QDate &d) {
        setDate(d);
        popup->close();
        setFocus();
        emit edited();
        emit committed();
    });
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    popup->setFocus();
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        openCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QSize DateBox::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    // Room for "2026.12.31." and the calendar button.
    s.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00.")) + 46);
    return s;
}

QSize DateBox::minimumSizeHint() const { return sizeHint(); }

Status CheckDateRange(DateBox *from, DateBox *to)
{
    for (DateBox *box : {from, to}) {
        if (!box)
            continue;
        // Each given box is read before the comparison, so an unreadable end date is reported
        // ahead of any range error.
        if (const auto d = box->read(); !d) {
            FocusOnItsPage(box);
            box->selectAll();
            return d.status();
        }
    }
    if (from && to) {
        const QDate a = from->date();
        const QDate b = to->date();
        // Example: a start of 2026.03.01 with an end of 2026.02.01 gives a > b, so the start box
        // takes the focus and the message names both dates; the null date of an empty optional box
        // skips the comparison.
        if (a.isValid() && b.isValid() && a > b) {
            FocusOnItsPage(from);
            from->selectAll();
            return Status::failure(QStringLiteral("Hibás időszak: a kezdő dátum (%1) későbbi a záró dátumnál (%2).")
                                       .arg(DateInputText(a), DateInputText(b)));
        }
    }
    return Status::success();
}

Status CheckDateBoxes(QWidget *window)
{
    const QList<DateBox *> boxes = window->findChildren<DateBox *>();
    for (DateBox *box : boxes) {
        if (!box->isEnabled())
            continue;
        DateBox *end = box->rangeEnd();
        // A disabled range end is passed as null, so the start box is read on its own and no range
        // is compared.
        if (Status s = CheckDateRange(box, end && end->isEnabled() ? end : nullptr); !s)
            return s;
    }
    return Status::success();
}

} // namespace tovrin
