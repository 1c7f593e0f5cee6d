// The group-collection file byte by byte: positions of the header, data and closing records,
// the transaction and record codes, skipped zero items, totals and the name field.
#include "banking/debitfile.h"
#include "core/encoding.h"
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// A nine-character sender code, a three-character code, a dashed account and an accented name,
// used by the position tests below.
DebitSender Sender()
{
    return {QStringLiteral("A12345678"), QStringLiteral("117"), QStringLiteral("11773016-99887766-00000000"),
            QStringLiteral("Lakásszövetkezet Őrház Kft.")};
}

// The amount's sign decides the record kind. Zero, or anything that rounds to zero, is skipped.
DebitItem Item(int partner, double amount, const QString &name = QStringLiteral("Kiss Anna"),
               const QString &account = QStringLiteral("11773016-01234567"))
{
    return {partner, name, QStringLiteral("Fő utca 1."), account, amount};
}

// Both dates appear as YYYYMMDD in the header, at positions 22–29 and 50–57.
const QDate kCreated(2024, 3, 5);
const QDate kDue(2024, 3, 20);

// The records of a file without their CR LF; fails the test when a record is not exactly
// 178 bytes and CR LF.
QList<QByteArray> Records(const QByteArray &bytes)
{
    QList<QByteArray> out;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", pos);
        // Checked before the break, so a trailing record without CR LF (end of -1) is reported as
        // a wrong length and the loop stops.
        EXPECT_EQ(end - pos, kDebitRecordLength) << "record " << out.size() + 1;
        if (end < 0)
            break;
        out << bytes.mid(pos, end - pos);
        // Skips the two CR LF bytes.
        pos = end + 2;
    }
    return out;
}

// Positions as the bank counts them: from 1, both ends included.
QByteArray At(const QByteArray &record, int from, int to) { return record.mid(from - 1, to - from + 1); }

} // namespace

// Mixed signs give header 80103, 88100 for credits and 88200 for debits. The closing record counts
// 2 debits totalling 15000 and 1 credit of 5000.
TEST(DebitFile, MixedItemsGiveCreditAndDebitRecordsAndClosingTotals)
{
    auto file = BuildDebitFile(Sender(), {Item(1, -5000), Item(2, 12000), Item(3, 3000)}, kCreated, kDue);
    ASSERT_TRUE(file.ok()) << file.error().toStdString();
    const QList<QByteArray> r = Records(file.value().bytes);
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(At(r[0], 1, 5), "80103");
    const QList<QPair<QByteArray, QByteArray>> data = {
        {"88100", "00000000005000000"}, {"88200", "00000000012000000"}, {"88200", "00000000003000000"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(r[i + 1], 1, 5), data[i].first) << i;
        EXPECT_EQ(At(r[i + 1], 6, 12), QByteArray::number(i + 1).rightJustified(7, '0')) << i;
        // 5000 appears as 5000000 padded to 17 digits.
        EXPECT_EQ(At(r[i + 1], 13, 29), data[i].second) << i;
        EXPECT_EQ(At(r[i + 1], 30, 42), "HUF          ") << i;
    }
    const QByteArray &z = r[4];
    EXPECT_EQ(At(z, 1, 5), "88888");
    EXPECT_EQ(At(z, 6, 21), "A12345678       ");
    EXPECT_EQ(At(z, 22, 49), "2024030501          00000000");
    EXPECT_EQ(At(z, 50, 56), "0000002");
    EXPECT_EQ(At(z, 57, 73), "00000000015000000");
    EXPECT_EQ(At(z, 74, 80), "0000001");
    EXPECT_EQ(At(z, 81, 97), "00000000005000000");
    // Unused tail positions are blanks up to 178.
    EXPECT_EQ(At(z, 98, 178), QByteArray(81, ' '));
    EXPECT_EQ(file.value().totals.terheltOsszeg, 15000);
    EXPECT_EQ(file.value().totals.jovairtOsszeg, 5000);
    EXPECT_TRUE(file.value().bytes.endsWith("\r\n"));
}

TEST(DebitFile, HeaderPositionsKeepTheCompanyNameWithAccents)
{
    auto file = BuildDebitFile(Sender(), {Item(1, 100)}, kCreated, kDue);
    ASSERT_TRUE(file.ok());
    const QByteArray h = Records(file.value().bytes).value(0);
    EXPECT_EQ(At(h, 1, 5), "80102");
    EXPECT_EQ(At(h, 6, 21), "A12345678       ");
    EXPECT_EQ(At(h, 22, 29), "20240305");
    EXPECT_EQ(At(h, 30, 31), "01");
    EXPECT_EQ(At(h, 32, 41), QByteArray(10, ' '));
    EXPECT_EQ(At(h, 42, 49), "00000000");
    EXPECT_EQ(At(h, 50, 57), "20240320");
    EXPECT_EQ(At(h, 58, 65), "00000000");
    EXPECT_EQ(At(h, 66, 91), QByteArray(26, ' '));
    // Account digits without dashes fill 24 characters.
    EXPECT_EQ(At(h, 92, 115), "117730169988776600000000");
    EXPECT_EQ(At(h, 116, 118), "117");
    EXPECT_EQ(fromWindows1250(At(h, 119, 150)), QStringLiteral("Lakásszövetkezet Őrház Kft.     "));
    EXPECT_EQ(At(h, 151, 178), QByteArray(28, ' '));
    // Single-byte encoding makes byte position equal character position: "Ő" is the 18th character
    // of the name, so 119 + 17 = 136.
    EXPECT_EQ(quint8(At(h, 136, 136).at(0)), 0xD5) << "Ő in Windows-1250";
    // A three-character code is not flagged.
    EXPECT_FALSE(file.value().pintKodHibas);
}

TEST(DebitFile, DataRecordFields)
{
    auto file = BuildDebitFile(Sender(), {Item(123, 2500.5, QStringLiteral("Őze Tűnde"))}, kCreated, kDue);
    ASSERT_TRUE(file.ok());
    const QByteArray d = Records(file.value().bytes).value(1);
    EXPECT_EQ(At(d, 1, 5), "88000");
    // The amount rounds half to even: 2500.5 becomes 2500.
    EXPECT_EQ(At(d, 13, 29), "00000000002500000") << "2500.5 rounds to the even 2500";
    // The partner number is zero-padded to 8 digits, then blanks fill the field to 20.
    EXPECT_EQ(At(d, 43, 62), "00000123            ");
    EXPECT_EQ(At(d, 63, 86), "1177301601234567        ");
    // Name and address are joined by a blank, accents are reduced to plain letters, and the result
    // is padded to 32.
    EXPECT_EQ(At(d, 87, 118), "Oze Tunde Fo utca 1.            ");
    EXPECT_EQ(At(d, 119, 126), QByteArray(8, ' '));
    EXPECT_EQ(At(d, 127, 129), "000");
    EXPECT_EQ(At(d, 130, 178), QByteArray(49, ' '));
}

TEST(DebitFile, TransactionCodesAndRecordCodes)
{
    struct Case {
        QList<double> amounts;
        const char *header;
        const char *record;
    };
    const QList<Case> cases = {
        {{-100, -200}, "80101", "88000"},
        {{100, 0, 200}, "80102", "88000"},
        {{0.4, -0.4, 100}, "80102", "88000"},   // rounding to 0 counts as neither
        {{-0.6, 100}, "80103", "88100"},
    };
    for (const Case &c : cases) {
        QList<DebitItem> items;
        for (double a : c.amounts)
            items << Item(1, a);
        auto file = BuildDebitFile(Sender(), items, kCreated, kDue);
        ASSERT_TRUE(file.ok());
        const QList<QByteArray> r = Records(file.value().bytes);
        EXPECT_EQ(At(r[0], 1, 5), c.header);
        EXPECT_EQ(At(r[1], 1, 5), c.record);
    }
}

TEST(DebitFile, ZeroItemsAreSkippedWithoutSequenceNumber)
{
    // Items 2 and 3 round to 0 and are skipped. Item 4 gets sequence 2 but keeps its own partner
    // number 4, and the closing count is 2.
    auto file = BuildDebitFile(Sender(), {Item(1, 1000), Item(2, 0), Item(3, 0.49), Item(4, 2000)}, kCreated, kDue);
    ASSERT_TRUE(file.ok());
    const QList<QByteArray> r = Records(file.value().bytes);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(At(r[1], 6, 12), "0000001");
    EXPECT_EQ(At(r[2], 6, 12), "0000002");
    EXPECT_EQ(At(r[2], 43, 50), "00000004");
    EXPECT_EQ(At(r[3], 50, 56), "0000002");
}

TEST(DebitFile, NothingToCollectIsRefused)
{
    EXPECT_FALSE(BuildDebitFile(Sender(), {}, kCreated, kDue).ok());
    // When every amount rounds to zero nothing is left to collect, so the build fails.
    EXPECT_FALSE(BuildDebitFile(Sender(), {Item(1, 0), Item(2, -0.2)}, kCreated, kDue).ok());
}

TEST(DebitFile, TextThatCouldBreakTheLayoutKeepsEveryRecordWhole)
{
    DebitSender s = Sender();
    // A two-character code is flagged in pintKodHibas and padded to three with a blank.
    s.pintKod = QStringLiteral("11");
    s.nev = QStringLiteral("Név 😀 túl hosszú cégnév, amely nem fér el a mezőben");
    s.feladoKod = QStringLiteral("ABCDEFGHIJKLMNOPQRSTU");
    // A line break pasted into a name, a decomposed accent, a dash-only account.
    auto file = BuildDebitFile(s, {Item(123456789, 10, QStringLiteral("Kovács\r\nBéla O\u030B"), QStringLiteral("-"))},
                               kCreated, kDue);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(file.value().pintKodHibas);
    const QList<QByteArray> r = Records(file.value().bytes);
    ASSERT_EQ(r.size(), 3);
    // The sender code is cut to 16 characters.
    EXPECT_EQ(At(r[0], 6, 21), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(At(r[0], 116, 118), "11 ");
    EXPECT_EQ(At(r[1], 43, 50), "23456789") << "a longer number keeps its last digits";
    // A dash-only account has no digits, so the field is all blanks.
    EXPECT_EQ(At(r[1], 63, 86), QByteArray(24, ' '));
    // CR and LF each become a blank, giving two blanks, and the combining mark after O is dropped.
    EXPECT_EQ(At(r[1], 87, 104), "Kovacs  Bela O Fo ");
}

TEST(DebitFile, NamesAndMessage)
{
    // The document kind picks the file name. An empty or other value gives the LBR form.
    EXPECT_EQ(DebitFileName(QStringLiteral("ÉRTESÍTŐ")), QStringLiteral("CSOPBESZ-KTS.178"));
    EXPECT_EQ(DebitFileName(QStringLiteral("ELŐÍRÁS")), QStringLiteral("CSOPBESZ-LBR.178"));
    EXPECT_EQ(DebitFileName(QString()), QStringLiteral("CSOPBESZ-LBR.178"));
    // Debit count and amount come first, then credit count and amount. Amounts are grouped by
    // thousands with blanks.
    DebitTotals t{2, 1234567, 1, 5000};
    EXPECT_EQ(DebitSavedMessage(t), QStringLiteral("A mentésifolyamat sikeresen lezárult!\n\nElkészült fájl adatai:\n\n"
                                                   "TERHELT: 2 db 1 234 567,- Ft\n\nJÓVÁÍRT: 1 db 5 000,- Ft"));
}
