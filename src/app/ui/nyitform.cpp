/*
 * Builds two small modal dialogs on the same pattern of a header label, a body frame and a button
 * row. TNyit_Form lets the user pick the open year. load copies the session's openYear into the
 * spin box, and Rogzit writes the chosen year back into the session and its configuration, then
 * saves the settings. TElszamolasi_idoszakForm asks for a date range, which load presets to the
 * whole open year. Its accept override keeps the dialog open until CheckDateRange passes, and
 * callers then read the range through from and to.
 */
#include "app/ui/nyitform.h"
#include "app/ui/buttonpictures.h"
#include "app/appsettings.h"
#include "core/session.h"
#include "db/tdmdata.h"
#include "core/maintable.h"
#include "core/ui/datebox.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tovrin {

namespace {
// Returns the frame and hands back both new buttons through the reference parameters so callers
// can connect them. The stretch added first pushes the buttons to the right edge.
QFrame *buttonPanel(QWidget *parent, QPushButton *&ok, const QString &okText, QPushButton *&cancel, const QString &cancelText)
{
    auto *buttons = new QFrame(parent);
    buttons->setObjectName(QStringLiteral("PanelGomb"));
    auto *row = new QHBoxLayout(buttons);
    row->addStretch(1);
    ok = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("document-save")), okText, buttons);
    cancel = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("application-exit")), cancelText, buttons);
    for (QPushButton *b : {ok, cancel}) {
        // Turned off so that a focused button does not become the dialog's default and get pressed
        // by Enter.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return buttons;
}

QLabel *header(const QString &text, QWidget *parent)
{
    auto *head = new QLabel(text, parent);
    head->setObjectName(QStringLiteral("PanelFej"));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(44);
    return head;
}
} // namespace

TNyit_Form::TNyit_Form(const DialogContext &context) : QDialog(context.parent()), m_main(context)
{
    setObjectName(QStringLiteral("Nyit_Form"));
    setWindowTitle(QStringLiteral("Év váltás"));
    setModal(true);
    auto *body = new QFrame(this);
    body->setObjectName(QStringLiteral("Panel_hatter1"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(24, 18, 24, 18);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Év:"), body));
    m_year = new QSpinBox(body);
    m_year->setObjectName(QStringLiteral("SpinEdit_ev"));
    // setValue clamps to this range, so an open year outside 2000–2500 shows as the nearest bound,
    // and Rogzit would then store that bound.
    m_year->setRange(2000, 2500);
    m_year->setMinimumWidth(90);
    row->addWidget(m_year);
    row->addStretch(1);
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QFrame *buttons = buttonPanel(this, ok, QStringLiteral("Rögzít"), cancel, QStringLiteral("Kilép"));
    // OK goes through Rogzit, which accepts the dialog itself; Cancel only rejects and leaves the
    // session untouched.
    connect(ok, &QPushButton::clicked, this, &TNyit_Form::Rogzit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header(QStringLiteral("Év váltás"), this));
    layout->addWidget(body);
    layout->addWidget(buttons);
    setFixedSize(300, 170);
    EnterMovesFocus(this);
}

void TNyit_Form::showEvent(QShowEvent *event)
{
    // The base handler runs first, then ApplyTheme runs on every showing, not only once at
    // construction.
    QDialog::showEvent(event);
    ApplyTheme(this, m_main.session());
}

void TNyit_Form::load() { m_year->setValue(m_main.session().openYear); }

// The same value goes to the session's openYear for the running program and to config.NyitottEv,
// which WriteIniSettings saves under programDir; the dialog closes with OK after the write.
void TNyit_Form::Rogzit()
{
    Session &s = m_main.session();
    s.config.NyitottEv = m_year->value();
    s.openYear = m_year->value();
    (void)WriteIniSettings(s.config, s.programDir);
    accept();
}

TElszamolasi_idoszakForm::TElszamolasi_idoszakForm(const DialogContext &context) : QDialog(context.parent()), m_main(context)
{
    setObjectName(QStringLiteral("Elszamolasi_idoszakForm"));
    setWindowTitle(QStringLiteral("Elszámolási időszak"));
    setModal(true);
    auto *body = new QFrame(this);
    body->setObjectName(QStringLiteral("Panel_hatter1"));
    body->setToolTip(QStringLiteral("Egyenleg készítés időszaka"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(18, 18, 18, 18);
    row->addWidget(new QLabel(QStringLiteral("Elszámolás időszak:"), body));
    m_from = new DateBox(QStringLiteral("Kezdő dátum"), body);
    m_to = new DateBox(QStringLiteral("Záró dátum"), body);
    m_from->setRangeEnd(m_to);
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("-"), body));
    row->addWidget(m_to);
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QFrame *buttons = buttonPanel(this, ok, QStringLiteral("Rögzít"), cancel, QStringLiteral("Kilépés"));
    // accept is virtual, so this connection reaches the override below and its range check instead
    // of closing at once.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header(QStringLiteral("Elszámolási időszak"), this));
    layout->addWidget(body);
    layout->addWidget(buttons);
    setFixedSize(430, 170);
    EnterMovesFocus(this);
}

void TElszamolasi_idoszakForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyTheme(this, m_main.session());
}

void TElszamolasi_idoszakForm::load()
{
    // For open year y, the range runs from 1 January to 31 December of y.
    const int y = m_main.session().openYear;
    m_from->setDate(QDate(y, 1, 1));
    m_to->setDate(QDate(y, 12, 31));
}

void TElszamolasi_idoszakForm::accept()
{
    // On a failed check, the warning shows CheckDateRange's message and the early return keeps the
    // dialog open; only a passing range reaches QDialog::accept.
    if (Status dates = CheckDateRange(m_from, m_to); !dates) {
        ShowMessage(this, InputErrorCaption(), dates.error(), QMessageBox::Warning);
        return;
    }
    QDialog::accept();
}

// Meant to be read after the dialog was accepted; before that they return whatever the boxes hold.
QDate TElszamolasi_idoszakForm::from() const { return m_from->date(); }
QDate TElszamolasi_idoszakForm::to() const { return m_to->date(); }

} // namespace tovrin
