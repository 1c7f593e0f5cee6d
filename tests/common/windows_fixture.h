#pragma once
// The billing windows on a test database: a connected data module, the windows with hooks
// that record every message and answer every question, and a helper that works a modal
// dialog when it comes up.
#include "billing/billingperiod.h"
#include "billing/preinvoiceengine.h"
#include "billing/ui/billingwindows.h"
#include "billing_fixture.h"
#include "core/session.h"
#include "db/tdmdata.h"
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace tovrin::test {

struct Message {
    QString caption;
    QString text;
};

class BillingWindowsTest : public BillingTest {
protected:
    void SetUp() override
    {
        BillingTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        session.userId = QStringLiteral("clerk");
        session.openYear = QDate::currentDate().year();
        session.openYearStart = QDate(session.openYear, 1, 1);
        session.dataRecLimit = 50;
        session.config.Copy = 3;
        data = std::make_unique<TDMData>(session);
        ASSERT_TRUE(data->StartData(settings())) << data->lastError().toStdString();
        WindowHooks hooks;
        hooks.ask = [this](QWidget *, const QString &caption, const QString &text) {
            questions << Message{caption, text};
            return answer;
        };
        hooks.tell = [this](QWidget *, const QString &caption, const QString &text) {
            messages << Message{caption, text};
        };
        hooks.lookup = [this](QWidget *, const QString &form, int preset) {
            lookups << form + QLatin1Char(':') + QString::number(preset);
            return lookupAnswer;
        };
        windows = std::make_unique<BillingWindows>(*data, nullptr, std::move(hooks));
    }
    void TearDown() override
    {
        windows.reset();
        data.reset();
        BillingTest::TearDown();
    }

    // Pre-invoices of today's month for every listed contract, made today.
    QList<int> generateThisMonth()
    {
        ContractSelection s;
        s.period = IdoszakFeloldasa(0, IdoszakCimke(0, QDate::currentDate())).value();
        s.besorolasok = {classA, classB};
        GenerationOptions o;
        auto r = PreInvoiceEngine(db()).run(s, o);
        EXPECT_TRUE(r.ok() && r.value().error.isEmpty());
        return r.ok() ? r.value().madeKeys : QList<int>();
    }
    int docOf(int contract)
    {
        return scalar(QStringLiteral("select kod from szamla where szamla_szerzodeskod = %1 order by kod desc limit 1")
                          .arg(contract))
            .toInt();
    }
    QStringList messageTexts() const
    {
        QStringList out;
        for (const Message &m : messages)
            out << m.caption + QStringLiteral(" | ") + m.text;
        return out;
    }

    // Runs handler on the next modal dialog of type T that comes up (it must close it).
    template <typename T>
    void onModal(std::function<void(T *)> handler)
    {
        auto *timer = new QTimer(qApp);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, handler] {
            if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                QPointer<T> guard(d);
                handler(guard);
            }
        });
        timer->start();
    }

    Session session;
    std::unique_ptr<TDMData> data;
    std::unique_ptr<BillingWindows> windows;
    QList<Message> messages;
    QList<Message> questions;
    bool answer = true;
    QStringList lookups;
    QString lookupAnswer;
};

} // namespace tovrin::test
