// The demo data billed as a clerk bills it: every current period of every frequency makes
// documents that all have items, and the counts the demo reports match its contracts.
#include "billing/billingperiod.h"
#include "billing/invoicing.h"
#include "billing/preinvoiceengine.h"
#include "db/demo/demodata.h"
#include "db_fixture.h"
#include <QSqlQuery>

namespace tovrin::test {
namespace {

class DemoBilling : public DbTest {};

TEST_F(DemoBilling, EveryDocumentOfTheDemoMonthHasItems)
{
    const QDate today(2026, 1, 20);
    {
        DemoOptions opt;
        opt.contracts = 400;
        opt.seed = 7;
        opt.today = today;
        auto made = DemoDataGenerator().generate(db(), opt);
        ASSERT_TRUE(made.ok()) << made.error().toStdString();
        EXPECT_EQ(made.value().masodbizSzerzodes,
                  scalar(QStringLiteral("select count(*) from szerzodes where masodbiz = 'I'")).toInt());

        QList<int> classes;
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(QStringLiteral("select kod from ingatlanbesorolastorzs")));
        while (q.next())
            classes << q.value(0).toInt();
        for (int gyakorisag : {0, 1, 2, 3, 4, 5, 6, 7}) {
            ContractSelection s;
            s.gyakorisag = gyakorisag;
            s.period = IdoszakFeloldasa(gyakorisag, IdoszakCimke(gyakorisag, today)).value();
            s.besorolasok = classes;
            GenerationOptions o;
            o.today = today;
            auto r = PreInvoiceEngine(db()).run(s, o);
            ASSERT_TRUE(r.ok() && r.value().error.isEmpty()) << gyakorisag;
        }
        ASSERT_GT(scalar(QStringLiteral("select count(*) from szamla")).toInt(), 100);
        // Contracts starting next month, items ended this month, subsidies: none leaves a
        // document without items behind.
        EXPECT_EQ(scalar(QStringLiteral("select coalesce(string_agg(s.szamla_partnernev || ' ' || s.szamla_idoszak1, '; '), '')"
                                        " from szamla s where not exists (select 1 from tetel t where t.tetel_szamla_kod = s.kod)"))
                      .toStdString(),
                  "");
    }
}

} // namespace
} // namespace tovrin::test
