// Contract events: numbering from 2, the newest row current, log lines with date and name.
#include "masterdata_fixture.h"
#include "masterdata/esemenybrowse.h"

using namespace tovrin;

class EsemenyBrowseTest : public test::MasterDataTest {};

TEST_F(EsemenyBrowseTest, NumberingListAndLog)
{
    exec(QStringLiteral("insert into szerzodes (kod) values (5), (6)"));
    // Contract 5 has no event rows yet, so its numbering starts at 2.
    EXPECT_EQ(NextEventNumber(*data, 5).value(), 2);
    exec(QStringLiteral("insert into esemeny (e_kod, msorsz, mesem) values (6, 0, 'nulla')"));
    // A row numbered 0 does not move the next number; contract 6 still gets 2.
    EXPECT_EQ(NextEventNumber(*data, 6).value(), 2);
    exec(QStringLiteral("insert into esemeny (e_kod, msorsz, mesem) values (6, 2147483647, 'túl nagy')"));
    // A row at the largest int value, 2147483647, also leaves the answer at 2, so that row is not
    // taken as the top number to add one to.
    EXPECT_EQ(NextEventNumber(*data, 6).value(), 2);

    EsemenyBrowse b(*data);
    b.szerzodesKod = 5;
    b.prepareShow();
    ASSERT_TRUE(b.open().ok());
    // The browse is limited to contract 5, so the rows of contract 6 inserted above are not
    // listed.
    EXPECT_EQ(b.model()->rowCount(), 0);

    for (const char *name : {"Felszólítás", "Megállapodás"}) {
        // Each new row comes prefilled with the chosen contract in e_kod and today's date in mdat.
        ASSERT_TRUE(b.beginInsert().ok());
        EXPECT_EQ(b.value(QStringLiteral("e_kod")).toInt(), 5);
        EXPECT_EQ(b.value(QStringLiteral("mdat")).toDate(), QDate::currentDate());
        // With mesem empty the post is refused, and the row stays in insert mode, so the loop can
        // fill it and post again.
        PostOutcome refused = b.post();
        EXPECT_EQ(refused.message.text, QStringLiteral("Az esemény mező nem maradhat üresen!"));
        b.setValue(QStringLiteral("mesem"), QString::fromUtf8(name));
        b.setValue(QStringLiteral("mdat"), QDate(2012, 3, 4));
        ASSERT_TRUE(b.post().ok);
    }
    // The two events get 2 and 3: numbering goes on from this contract's last event.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(msorsz::text, ',' order by msorsz) from esemeny where e_kod = 5")), QStringLiteral("2,3"));
    EXPECT_EQ(b.currentRow(), 1) << "the newest event is current";
    EXPECT_EQ(b.text(QStringLiteral("mesem")), QStringLiteral("Megállapodás"));
    ASSERT_TRUE(b.titleClick(QStringLiteral("msorsz")).ok());   // opened ascending by number: now descending
    EXPECT_TRUE(b.lastStatement().text().contains(QStringLiteral("order by esemeny.msorsz DESC, esemeny.mdat DESC")));

    EXPECT_FALSE(b.hasDocument());
    // The document goes to the current row, the newest event; document() hands back the same
    // bytes.
    ASSERT_TRUE(b.storeDocument(QByteArrayLiteral("PK\x03\x04odt")).ok());
    EXPECT_TRUE(b.hasDocument());
    EXPECT_EQ(b.document().value(), QByteArrayLiteral("PK\x03\x04odt"));

    b.setCurrentRow(0);
    // The name of row 0 is read before the delete because the log line checked below ends with it.
    const QString name = b.text(QStringLiteral("mesem"));
    EXPECT_EQ(b.deleteCurrent().kind, DeleteOutcome::Deleted);
    const QStringList log = logLines();
    // Each log line is the section, a bar, the action, then the date as yyyy.MM.dd and the event
    // text.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0], QStringLiteral("ESEMÉNYEK|Új tétel rögzítve: 2012.03.04; Felszólítás"));
    EXPECT_EQ(log[3], QStringLiteral("ESEMÉNYEK|Törölve: 2012.03.04; ") + name);
}
