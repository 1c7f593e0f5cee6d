#include "billing/invoicing.h"
#include "billing/ui/contractlistmodel.h"
#include "billing/ui/teloszamlaeditform.h"
#include "billing/ui/teloszamlaform.h"
#include "windows_fixture.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

using namespace tovrin;
using namespace tovrin::test;

// "Státusz" orders the pre-invoice window's list by the contracts' state in the period, and
// the title shows the same marker as every other grid: upward for an ascending list (Qt
// draws its DescendingOrder indicator as the upward arrow).
TEST_F(BillingWindowsTest, StatusTitleReordersAndMarkerPointsUpForAscending)
{
    const int none = contract(QStringLiteral("Cecil"));
    item(none, rent, 1, 1000);
    const int pre = contract(QStringLiteral("Aladár"));
    item(pre, rent, 1, 1000);
    const int inv = contract(QStringLiteral("Béla"));
    item(inv, rent, 1, 1000);
    generateThisMonth();
    exec(QStringLiteral("delete from szamla where szamla_szerzodeskod = %1").arg(none));
    InvoicingParams p;
    p.kelte = QDate::currentDate();
    ASSERT_TRUE(InvoicingService(db()).invoice({docOf(inv)}, p).ok());

    TEloszamlaForm *w = windows->eloszamla();
    w->prepareShow();
    auto names = [w] {
        QStringList out;
        const int col = ContractListModel::columnOf(QStringLiteral("fizeto_neve"));
        for (int r = 0; r < w->contracts()->rowCount(); ++r)
            out << w->contracts()->data(w->contracts()->index(r, col)).toString();
        return out;
    };
    QHeaderView *header = w->DBGridMAIN->horizontalHeader();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Aladár"), QStringLiteral("Béla"), QStringLiteral("Cecil")}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder) << "ascending by name: upward marker";

    const int status = ContractListModel::columnOf(QStringLiteral("statusz"));
    w->titleClicked(status);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Cecil"), QStringLiteral("Aladár"), QStringLiteral("Béla")}));
    EXPECT_EQ(header->sortIndicatorSection(), status);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    w->titleClicked(status);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Béla"), QStringLiteral("Aladár"), QStringLiteral("Cecil")}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder) << "descending: downward marker";
}

// The pre-invoice editor reads its amount boxes like every window: grouped amounts are shown
// and read back, a text that is not a number is refused by name and nothing changes.
TEST_F(BillingWindowsTest, EditWindowAmountBoxesAreGroupedAndRefuseBadNumbers)
{
    const int c = contract(QStringLiteral("Aladár"));
    item(c, rent, 1, 100000);
    generateThisMonth();
    const int d = docOf(c);
    exec(QStringLiteral("update szamla set szamla_tamogatas = -12500 where kod = %1").arg(d));
    TEloszamlaEditForm *e = windows->eloszamlaEdit();
    ASSERT_TRUE(e->open(d).ok());
    EXPECT_EQ(e->Edit_tamogatas->text(), QStringLiteral("-12 500"));

    struct Case { const char *typed; bool ok; double tamogatas; };
    const Case cases[] = {{"-1.500,5", true, -1500.5}, {"-2 000", true, -2000}, {"-12,5,0", false, -2000}, {"", true, 0}};
    for (const Case &k : cases) {
        messages.clear();
        e->Edit_tamogatas->setText(QString::fromUtf8(k.typed));
        e->Edit_tamogatas->setModified(true);
        emit e->Edit_tamogatas->editingFinished();
        EXPECT_EQ(messages.isEmpty(), k.ok) << k.typed;
        if (!k.ok) {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_EQ(messages.last().text, QStringLiteral("Hibás szám: Támogatás összege (\"-12,5,0\")"));
        }
        EXPECT_DOUBLE_EQ(e->header().tamogatas, k.tamogatas) << k.typed;
    }
    e->cancelAll();
}
