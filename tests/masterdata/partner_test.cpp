// Partners: the tax-number warnings, the active-contract and company filters, the new
// partner's issuing company and the bank lookup's result.
#include "masterdata_fixture.h"
#include "core/dates.h"
#include "masterdata/adoszamwarning.h"
#include "masterdata/contractstrip.h"
#include "masterdata/partnerbrowse.h"

using namespace tovrin;

// Each case gives the tax number, the caption expected and the opening of the warning text. A null
// caption means no warning may come back; an empty caption still expects a warning, just one
// without a caption. The first and fourth inputs differ only in the eighth digit, and that change
// alone draws the "Adószám hiba" warning. The hyphenated and plain eleven-digit forms are both
// accepted silently, and so is an empty field.
TEST(AdoszamWarning, TheThreeWarningsAndTheSilentCases)
{
    struct Case { const char *text; const char *caption; const char *start; };
    const Case cases[] = {
        {"12345676-2-41", nullptr, nullptr},
        {"12345676241", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"12345674-2-41", "Adószám hiba", "A megadott adószám hibás, a magyarországi"},
        {"12345676-5-41", "Adószám rossz helyen", "A megadott adószám csoportos közös adószám, ezt a \"Csoportos közös adószám:\""},
        {"1234567624", "", "A megadott adószám hossza hibás"},
        {"12345676-2-411", "", "A megadott adószám hossza hibás"},
    };
    for (const Case &c : cases) {
        const auto w = AdoszamWarning(QString::fromUtf8(c.text));
        // No caption expected: only the absence of a warning is checked, so the text comparison
        // below is skipped.
        if (!c.caption) {
            EXPECT_FALSE(w.has_value()) << c.text;
            continue;
        }
        // ASSERT rather than EXPECT, so the w-> accesses below are never reached on an empty
        // optional.
        ASSERT_TRUE(w.has_value()) << c.text;
        EXPECT_EQ(w->caption, QString::fromUtf8(c.caption)) << c.text;
        // Only the opening of the text is compared, so the rest of the message can be reworded
        // without breaking the test.
        EXPECT_TRUE(w->text.startsWith(QString::fromUtf8(c.start))) << c.text << ": " << w->text.toStdString();
    }
}

// Every test gets a PartnerBrowse built on the fixture's database connection.
class PartnerBrowseTest : public test::MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // An ASSERT failing in the base SetUp only returns from that call, so this check keeps a
        // browse from being built over a database that failed to set up.
        ASSERT_FALSE(HasFatalFailure());
        browse = std::make_unique<PartnerBrowse>(*data);
    }
    void TearDown() override
    {
        // The browse was built on *data, so it is released before the base class tears its state
        // down.
        browse.reset();
        MasterDataTest::TearDown();
    }
    // Collects f_nev from every row of the browse's model, in the model's row order.
    QStringList names()
    {
        QStringList out;
        for (int r = 0; r < browse->model()->rowCount(); ++r)
            out << browse->model()->value(r, QStringLiteral("f_nev")).toString();
        return out;
    }
    // prepareShow runs before open; the lookup-mode cases below rely on it resetting the filters
    // for the current mode.
    void show()
    {
        browse->prepareShow();
        const Status s = browse->open();
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
    }
    std::unique_ptr<PartnerBrowse> browse;
};

TEST_F(PartnerBrowseTest, ActiveContractAndCompanyFilters)
{
    // The active date is 180 days back, so a contract that ended 200 days ago falls out while one
    // that ended 10 days ago stays. Traced: Anna has an open-ended contract and is in, Rudolf
    // ended 200 days ago and is out, Ferenc ended 10 days ago and is in, Nóra has no contract and
    // is out.
    const QString ended = SqlDateFormat(QDate::currentDate().addDays(-200));
    const QString endedLately = SqlDateFormat(QDate::currentDate().addDays(-10));
    // A second company, 4, with a bank group code and a bank name, so the company filter's text
    // below has all three parts.
    exec(QStringLiteral("insert into vallalat (kod, va_nev, va_banksz_csop, va_banksz_vez_int) values (4, 'Másik Kft.', '1177', 'OTP')"));
    exec(QStringLiteral("insert into partner (kod, f_nev, tulaj_kod) values (1, 'Aktív Anna', 3), (2, 'Régi Rudolf', 3),"
                        " (3, 'Friss Ferenc', 4), (4, 'Nincs Nóra', 3)"));
    exec(QStringLiteral("insert into szerzodes (partnerkod, jogviszony_vege) values (1, null), (2, '%1'), (3, '%2')").arg(ended, endedLately));

    show();
    EXPECT_TRUE(browse->aktivOnly);
    EXPECT_EQ(browse->aktivDatum, QDate::currentDate().addDays(-180));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Aktív Anna"), QStringLiteral("Friss Ferenc")}));
    // The active date reaches the query as the named parameter :aktivdatum.
    EXPECT_TRUE(browse->lastStatement().text().contains(QStringLiteral(":aktivdatum")));
    // No comma before the first filter; the date in the short Hungarian form.
    EXPECT_EQ(browse->printFilterText(), QStringLiteral("szűrő: Csak aktív szerződéssel rendelkezők %1 napon.")
                                             .arg(browse->aktivDatum.toString(QStringLiteral("yyyy.MM.dd."))));

    // Only Ferenc belongs to company 4. The filter text gains ", Kapcs.t.bank: name | group(
    // bank)" after the active-contract part.
    browse->tulajKod = 4;
    ASSERT_TRUE(browse->refresh(true).ok());
    EXPECT_EQ(names(), QStringList{QStringLiteral("Friss Ferenc")});
    EXPECT_TRUE(browse->printFilterText().endsWith(QStringLiteral(" napon., Kapcs.t.bank: Másik Kft. | 1177( OTP)")));
    // With the active filter off, the company part becomes the first filter and loses its leading
    // comma.
    browse->aktivOnly = false;
    EXPECT_EQ(browse->printFilterText(), QStringLiteral("szűrő: Kapcs.t.bank: Másik Kft. | 1177( OTP)"));
    browse->aktivOnly = true;

    // clearFilters drops both the company filter and the active filter, since Rudolf and Nóra come
    // back and all four rows show.
    browse->clearFilters();
    ASSERT_TRUE(browse->refresh(true).ok());
    EXPECT_EQ(names().size(), 4);

    // In lookup mode the active filter starts cleared: every partner is listed.
    browse->close();
    browse->SelectMode = true;
    show();
    EXPECT_FALSE(browse->aktivOnly);
    EXPECT_EQ(names().size(), 4);

    // With a preset key only that partner.
    browse->PresetKod = 2;
    show();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Régi Rudolf")});

    // Contracts strip: open-ended first.
    exec(QStringLiteral("insert into szerzodes (partnerkod, jogviszony_kezdete, jogviszony_vege) values (1, '2010-01-01', '2011-06-30')"));
    auto strip = PartnerContracts(*data, 1);
    ASSERT_TRUE(strip.ok()) << strip.error().toStdString();
    ASSERT_EQ(strip.value().size(), 2);
    EXPECT_FALSE(strip.value()[0].vege.isValid());
    EXPECT_EQ(strip.value()[1].datesText(), QStringLiteral("2010.01.01 - 2011.06.30"));
}

TEST_F(PartnerBrowseTest, NewPartnerCompanyAndBank)
{
    show();
    // With no partner rows yet, the new row's company defaults to 3.
    ASSERT_TRUE(browse->beginInsert().ok());
    EXPECT_EQ(browse->value(QStringLiteral("tulaj_kod")).toInt(), 3) << "empty table: company 3";
    // The post is refused while f_nev is empty, and the exact message is checked.
    PostOutcome refused = browse->post();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message.text, QStringLiteral("A név mező nem maradhat üresen!"));

    browse->setValue(QStringLiteral("f_nev"), QStringLiteral("Kovács János"));
    browse->setValue(QStringLiteral("f_telepules"), QStringLiteral("Budapest"));
    browse->setValue(QStringLiteral("f_azon"), QStringLiteral("12345674-2-41"));   // warned about, stored all the same
    // The bank row must exist before setBank, which looks it up and fills the display field
    // f_penzint_nev.
    exec(QStringLiteral("insert into penzintezet (kod, penzintezet) values (7, 'OTP Bank')"));
    EXPECT_TRUE(browse->setBank(7));
    EXPECT_EQ(browse->text(QStringLiteral("f_penzint_nev")), QStringLiteral("OTP Bank"));
    ASSERT_TRUE(browse->post().ok);
    // The stored row keeps the warned-about tax number as typed, the bank key 7 and the default
    // company 3.
    EXPECT_EQ(scalar(QStringLiteral("select f_azon || '/' || f_penzint || '/' || tulaj_kod from partner")), QStringLiteral("12345674-2-41/7/3"));
    // The looked-up bank name is still shown after the post.
    EXPECT_EQ(browse->text(QStringLiteral("f_penzint_nev")), QStringLiteral("OTP Bank"));

    // The only partner moves to company 4, so the next new row's default follows it.
    exec(QStringLiteral("update partner set tulaj_kod = 4"));
    ASSERT_TRUE(browse->beginInsert().ok());
    EXPECT_EQ(browse->value(QStringLiteral("tulaj_kod")).toInt(), 4) << "the oldest partner's company";
    // Cancelling leaves no second row, so the log below holds a single line.
    browse->cancel();

    // Only the posted insert is logged, as the form title, "|", and then the name and settlement
    // joined by "; ".
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("PARTNER TÖRZS|Új tétel rögzítve: Kovács János; Budapest")});
}
