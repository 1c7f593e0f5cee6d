/*
 * A grid search. A single accepted key opens a frameless dialog preloaded with that key, and every
 * edit moves the attached view to the first row whose column text begins with what was typed.
 * LocateRow fetches all pending rows and then scans from the top without regard to case;
 * IncrementalSearchApply selects that row and scrolls to it. The dialog remembers the view's
 * starting index and restores it on cancel, or clears the selection when there was none; losing
 * activation counts as a cancel. On accept the search runs once more and reports whether the found
 * cell equals the typed text exactly.
 */
#include "core/ui/incrementalsearch.h"
#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tovrin {

namespace {
// Windows-1250 0xC1..0xFC: the accented letters typed on a Hungarian keyboard. The code
// page's range up to 0xFB stops just before "ü" (0xFC); it belongs here as well.
const char16_t kAccented[] = u"ÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűü";
} // namespace

bool IsIncrementalSearchKey(const QString &keyText)
{
    // Only single-character texts qualify, so keys without text and multi-character input never
    // open the box.
    if (keyText.size() != 1)
        return false;
    const char16_t c = keyText.at(0).unicode();
    if (c >= u'0' && c <= u'9')
        return true;
    if (c >= 65 && c <= 122)
        return true;
    for (const char16_t *p = kAccented; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

int LocateRow(QAbstractItemModel *model, int column, const QString &text)
{
    if (!model)
        return -1;
    // All lazily loaded rows are fetched before the scan, so a match beyond the loaded part is
    // still found; on a large model this loads every row.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    const int rows = model->rowCount();
    for (int r = 0; r < rows; ++r) {
        const QString v = model->index(r, column).data(Qt::DisplayRole).toString();
        // An empty text matches the first row, since every string starts with the empty string.
        if (v.startsWith(text, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

TKeresesForm::TKeresesForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("KeresesForm"));
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameShape(QFrame::Box);
    auto *row = new QHBoxLayout(frame);
    auto *label = new QLabel(QStringLiteral("Keresés:"), frame);
    m_edit = new QLineEdit(frame);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setMinimumWidth(180);
    m_cancel = new QPushButton(QStringLiteral("Mégsem"), frame);
    m_cancel->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    row->addWidget(m_cancel);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(m_edit, &QLineEdit::textEdited, this, &TKeresesForm::textTyped);
    adjustSize();
}

void TKeresesForm::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Showing a dialog gives its focus widget a tab-style focus, on which a line edit selects
    // its whole text: the next key would then replace the first letter instead of following it.
    if (visible) {
        m_edit->deselect();
        m_edit->setCursorPosition(int(m_edit->text().size()));
    }
}

void TKeresesForm::follow(QAbstractItemView *view, int column)
{
    m_view = view;
    m_column = column;
    // The persistent index follows its row if the model changes while the box is open, so a cancel
    // can still return to it.
    m_start = view ? QPersistentModelIndex(view->currentIndex()) : QPersistentModelIndex();
    // Applying the text already in the edit moves the grid to the first key's match as soon as the
    // view is attached.
    if (view)
        textTyped(m_edit->text());
}

void TKeresesForm::textTyped(const QString &text)
{
    // An emptied edit leaves the grid where the last match put it.
    if (m_view && !text.isEmpty())
        IncrementalSearchApply(m_view, m_column, text);
}

void TKeresesForm::done(int result)
{
    if (result != QDialog::Accepted && m_view && m_view->model()) {
        if (m_start.isValid())
            m_view->setCurrentIndex(m_start);
        else if (m_view->selectionModel())
            m_view->selectionModel()->clear();
    }
    QDialog::done(result);
}

void TKeresesForm::prepare(const QString &firstKey, const QWidget *window)
{
    m_edit->setText(firstKey);
    m_edit->setCursorPosition(int(m_edit->text().size()));
    m_edit->setFocus();
    if (window) {
        const QRect g = window->frameGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
}

bool TKeresesForm::event(QEvent *e)
{
    // Clicking outside the frameless box deactivates it, which counts as a cancel and puts the
    // grid back.
    if (e->type() == QEvent::WindowDeactivate && isVisible())
        reject();
    return QDialog::event(e);
}

bool IncrementalSearchApply(QAbstractItemView *view, int column, const QString &text)
{
    if (!view || !view->model())
        return false;
    const int row = LocateRow(view->model(), column, text);
    if (row < 0)
        return false;
    const QModelIndex idx = view->model()->index(row, column);
    view->setCurrentIndex(idx);
    if (view->selectionModel())
        view->selectionModel()->select(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(idx);
    // Example: "kov" locates "Kovács" but returns false; only a text equal to the cell, letter
    // case included, gives true.
    return idx.data(Qt::DisplayRole).toString() == text;
}

bool IncrementalSearch(const QString &keyText, QWidget *window, QAbstractItemView *view, int column)
{
    if (!IsIncrementalSearchKey(keyText))
        return false;
    TKeresesForm box(window);
    box.prepare(keyText, window);
    box.follow(view, column);
    if (box.exec() != QDialog::Accepted)
        return false;
    return IncrementalSearchApply(view, column, box.edit()->text());
}

void IncrementalSearchLocate(const QString &keyText, QWidget *window, QAbstractItemView *view, int column)
{
    IncrementalSearch(keyText, window, view, column);
}

} // namespace tovrin
