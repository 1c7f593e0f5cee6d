#include "billing/ui/tszlaprintform.h"
#include "billing/invoiceprint.h"
#include "billing/ui/billingui.h"
#include "billing/ui/invoiceprintactions.h"
#include "core/dates.h"
#include "core/ui/messages.h"
#include "db/changelog.h"
#include "db/tdmdata.h"
#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tovrin {

TszlaprintForm::TszlaprintForm(TDMData &data, const WindowHooks &hooks, QWidget *parent)
    : QDialog(parent), m_data(data), m_hooks(hooks)
{
    setObjectName(QStringLiteral("TszlaprintForm"));
    setWindowTitle(QStringLiteral("Számlák eredeti példányainak elkészítése"));
    auto *layout = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    const auto date = [this](const QDate &d) {
        auto *e = new QDateEdit(d, this);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        return e;
    };
    DateEdit_tol = date(StartOfMonth(today));
    DateEdit_ig = date(EndOfMonth(today));
    Edit_szam1 = new QLineEdit(QStringLiteral("0"), this);
    Edit_szam2 = new QLineEdit(QStringLiteral("99999999"), this);
    auto *form1 = new QFormLayout;
    auto *d = new QHBoxLayout;
    d->addWidget(DateEdit_tol);
    d->addWidget(DateEdit_ig);
    form1->addRow(QStringLiteral("Számla kelte:"), d);
    auto *n = new QHBoxLayout;
    n->addWidget(Edit_szam1);
    n->addWidget(Edit_szam2);
    form1->addRow(QStringLiteral("Számlaszám:"), n);
    filters->addLayout(form1);
    layout->addLayout(filters);
    DBGrid = new QTableView(this);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new QSqlQueryModel(this);
    DBGrid->setModel(m_model);
    layout->addWidget(DBGrid);
    auto *buttons = new QHBoxLayout;
    Button_Frissites = new QPushButton(QStringLiteral("Frissítés"), this);
    Button_Nyomtatas = new QPushButton(QStringLiteral("Nyomtatás"), this);
    Button_Megszakitas = new QPushButton(QStringLiteral("Megszakítás"), this);
    Button_Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    for (QPushButton *b : {Button_Frissites, Button_Nyomtatas, Button_Megszakitas, Button_Kilepes}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(Button_Frissites, &QPushButton::clicked, this, &TszlaprintForm::refresh);
    connect(Button_Nyomtatas, &QPushButton::clicked, this, &TszlaprintForm::printAll);
    connect(Button_Megszakitas, &QPushButton::clicked, this, &TszlaprintForm::stopOrClose);
    connect(Button_Kilepes, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit *e : {Edit_szam1, Edit_szam2})
        connect(e, &QLineEdit::returnPressed, this, &TszlaprintForm::refresh);
    for (QDateEdit *e : {DateEdit_tol, DateEdit_ig})
        connect(e, &QDateEdit::editingFinished, this, [this] { if (!m_running) refresh(); });

    m_printCopy = [this](int kod, int copy, int copies) -> Status {
        const InvoicePrintSettings s = invoicePrintSettings(m_data);
        auto r = PrintSzamla(m_data.ZConnection(), s, kod, QStringLiteral("%1. / %2").arg(copy).arg(copies), kTitleSzamla,
                             copy == 1 ? s.firstBin : s.otherBin, s.printerName, PrintSzamlaMode::Print);
        return r.status();
    };
    resize(760, 460);
}

int TszlaprintForm::rowCount() const { return m_model->rowCount(); }

void TszlaprintForm::refresh()
{
    QSqlQuery q(m_data.ZConnection());
    originalPrintStatement(DateEdit_tol->date(), DateEdit_ig->date(), Edit_szam1->text(), Edit_szam2->text()).prepare(q);
    if (!q.exec())
        HookError(m_hooks, this, q.lastError().text());
    m_model->setQuery(std::move(q));
    while (m_model->canFetchMore())
        m_model->fetchMore();
    Button_Nyomtatas->setEnabled(m_model->rowCount() > 0);
}

void TszlaprintForm::printAll()
{
    if (m_running || m_model->rowCount() == 0)
        return;
    m_running = true;
    m_stop = false;
    Button_Nyomtatas->setEnabled(false);
    Button_Frissites->setEnabled(false);
    (void)AddLogItem(m_data, QStringLiteral("SZÁMLA NYOMTATÁS KEZDÉSE  "), QString());   // a note of the run; printing goes on without it
    int copies = m_data.session().config.Copy;
    if (copies <= 0)
        copies = 3;
    QList<int> keys;
    for (int r = 0; r < m_model->rowCount(); ++r)
        keys << m_model->index(r, 0).data().toInt();
    bool stopped = false;
    bool failed = false;
    for (int i = 0; i < keys.size() && !failed; ++i) {
        DBGrid->selectRow(i);
        QApplication::processEvents();
        if (m_stop) {
            stopped = true;
            break;
        }
        for (int c = 1; c <= copies; ++c) {
            if (Status s = m_printCopy(keys.at(i), c, copies); !s) {
                HookError(m_hooks, this, QStringLiteral("A(z) %1 számú bizonylat nyomtatása nem sikerült: %2")
                                             .arg(m_model->index(i, 1).data().toString(), s.error()));
                failed = true;
                break;
            }
        }
    }
    m_running = false;
    Button_Frissites->setEnabled(true);
    if (stopped) {
        HookTell(m_hooks, this, ApplicationTitle() + QStringLiteral(" dialog"), QStringLiteral("Felhasználói leállítás."));
        (void)AddLogItem(m_data, QStringLiteral("SZÁMLA NYOMTATÁS LEÁLLÍTÁS  "), QString());   // a note of the run, best effort
        refresh();
    }
    Button_Nyomtatas->setEnabled(m_model->rowCount() > 0);
}

void TszlaprintForm::stopOrClose()
{
    if (m_running)
        m_stop = true;
    else
        reject();
}

} // namespace tovrin
