/*
 * A modal choice dialog with a read-only message above one row of equally wide buttons, one per
 * option. setup() rebuilds the buttons, sizes and centres the dialog and marks the default button.
 * A click records the index of the option whose text matches the button's caption and accepts.
 * done() drops the choice on any other result. An event filter on each button turns its caption
 * red while it has the focus and black otherwise. ChooseButton runs the whole sequence on a dialog
 * on the stack and returns the stored choice.
 */
#include "core/ui/choosebutton.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tovrin {

namespace {
constexpr int kSpacing = 4;
constexpr int kMargin = 15;

QFont buttonFont()
{
    QFont f(ThemeFontFamily());
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

void setCaptionColor(QPushButton *b, const QColor &c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, c);
    b->setPalette(p);
}
} // namespace

TDialogForm::TDialogForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogForm"));
    setWindowTitle(DialogCaption());
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setFocusPolicy(Qt::NoFocus);
    m_memo->setFont(ThemeFont(10));
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("GridPanel1"));
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(kSpacing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, 10, kMargin, 10);
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_row);
}

void TDialogForm::setup(const QString &message, const QStringList &options, int defaultIndex)
{
    // Old buttons are deleted and the choice cleared first, so a second setup call leaves only the
    // new options and no stale answer.
    clearButtons();
    m_choice.reset();
    m_options = options;
    m_default = defaultIndex;
    m_memo->setPlainText(message);

    const QFont font = buttonFont();
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString &o : options)
        widest = qMax(widest, fm.horizontalAdvance(o));
    // An empty options list still counts as one, so the division below never divides by zero.
    const int count = qMax<int>(1, int(options.size()));
    // Example: three options with a widest caption of 60 pixels give (60 + 15) * 3 + 2 * 15 = 255;
    // each button then gets (255 - 30 - 4 * 2) / 3 = 72 pixels.
    int width = (widest + 15) * count + 2 * kMargin;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        width = qMin(width, screen->availableGeometry().width() - 50);
    // Every button gets the same width: the row is divided evenly, whatever the captions.
    m_buttonWidth = qMax(20, (width - 2 * kMargin - kSpacing * (count - 1)) / count);

    for (const QString &o : options) {
        auto *b = new QPushButton(o, m_row);
        b->setFont(font);
        b->setFixedWidth(m_buttonWidth);
        b->setMinimumHeight(fm.height() + 14);
        b->setAutoDefault(false);
        setCaptionColor(b, Qt::black);
        // The dialog watches each button's focus events to recolour its caption.
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, b] { clicked(b); });
        m_rowLayout->addWidget(b);
        m_buttons << b;
    }
    setFixedWidth(width);
    resize(width, qMax(160, sizeHint().height()));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.left() + (r.width() - this->width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    // An out-of-range default leaves no button focused and every caption black.
    if (defaultIndex >= 0 && defaultIndex < m_buttons.size()) {
        m_buttons[defaultIndex]->setFocus();
        setCaptionColor(m_buttons[defaultIndex], Qt::red);
    }
}

bool TDialogForm::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *b = qobject_cast<QPushButton *>(watched)) {
        if (event->type() == QEvent::FocusIn)
            setCaptionColor(b, Qt::red);
        else if (event->type() == QEvent::FocusOut)
            setCaptionColor(b, Qt::black);
    }
    return QDialog::eventFilter(watched, event);
}

void TDialogForm::clicked(QPushButton *button)
{
    // The option whose text equals the caption; the last one when several are equal.
    int found = -1;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i] == button->text())
            found = i;
    m_choice = found >= 0 ? std::optional<int>(found) : std::nullopt;
    accept();
}

void TDialogForm::done(int r)
{
    // Esc or closing the window gives a non-accepted result, which drops any choice so the caller
    // gets none.
    if (r != QDialog::Accepted)
        m_choice.reset();
    QDialog::done(r);
}

void TDialogForm::clearButtons()
{
    for (QPushButton *b : std::as_const(m_buttons))
        delete b;
    m_buttons.clear();
    m_options.clear();
    m_default = 0;
}

std::optional<int> ChooseButton(QWidget *parent, const QString &message, const QStringList &options, int defaultIndex)
{
    TDialogForm dialog(parent);
    dialog.setup(message, options, defaultIndex);
    dialog.exec();
    return dialog.choice();
}

} // namespace tovrin
