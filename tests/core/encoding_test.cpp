/*
 * Tests conversion between QString and two single-byte code pages, Windows-1250 and IBM 852. The
 * strict EncodeText returns a Result that fails with a message naming a character the code page
 * lacks. EncodeTextLossy writes '?' in that character's place instead. DecodeText and the to/from
 * helpers convert in the other direction. A pangram of the accented letters must survive a round
 * trip through both code pages at one byte per letter.
 */
#include "core/encoding.h"
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Holds every accented vowel in both cases, so a code page missing any of them fails the round
// trip.
const QString kPangram = QString::fromUtf8("árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP");

TEST(Encoding, CodePagesAreAvailable)
{
    EXPECT_TRUE(codePageAvailable(CodePage::Windows1250));
    EXPECT_TRUE(codePageAvailable(CodePage::Ibm852));
}

TEST(Encoding, HungarianLettersRoundTrip)
{
    for (CodePage cp : {CodePage::Windows1250, CodePage::Ibm852}) {
        const Result<QByteArray> bytes = EncodeText(kPangram, cp);
        ASSERT_TRUE(bytes.ok()) << codePageName(cp);
        // kPangram has no surrogate pairs, so its QString size equals its letter count, which must
        // also equal the byte count.
        EXPECT_EQ(bytes.value().size(), kPangram.size()) << codePageName(cp); // one byte per letter
        EXPECT_EQ(DecodeText(bytes.value(), cp), kPangram) << codePageName(cp);
        EXPECT_EQ(EncodeTextLossy(kPangram, cp), bytes.value());
    }
    EXPECT_EQ(fromWindows1250(toWindows1250(kPangram)), kPangram);
    EXPECT_EQ(fromCp852(toCp852(kPangram)), kPangram);
}

TEST(Encoding, BytesOfTheDoubleAcuteLetters)
{
    // ő ű Ő Ű á are where Latin-1 tools go wrong.
    const QString letters = QString::fromUtf8("őűŐŰá");
    EXPECT_EQ(toWindows1250(letters), QByteArray::fromHex("f5fbd5dbe1"));
    EXPECT_EQ(toCp852(letters), QByteArray::fromHex("8bfb8aeba0"));
    EXPECT_EQ(fromWindows1250(QByteArray::fromHex("f5fbd5dbe1")), letters);
    EXPECT_EQ(fromCp852(QByteArray::fromHex("8bfb8aeba0")), letters);
}

TEST(Encoding, MissingCharacters)
{
    // Holds a euro sign, a CJK character and an emoji. The emoji is a surrogate pair, two QString
    // code units, yet it is replaced by a single '?'.
    const QString text = QString::fromUtf8("a€b中c😀d");
    const Result<QByteArray> strict = EncodeText(text, CodePage::Ibm852);
    ASSERT_FALSE(strict.ok());
    EXPECT_TRUE(strict.error().contains(QString::fromUtf8("€")));

    // Each missing character, a surrogate pair included, takes one position.
    EXPECT_EQ(EncodeTextLossy(text, CodePage::Ibm852), QByteArray("a?b?c?d"));
    // Windows-1250 has the euro sign as byte 0x80, so only the other two characters are replaced.
    // The literal is split so that b is not read as part of the \x80 escape.
    EXPECT_EQ(EncodeTextLossy(text, CodePage::Windows1250), QByteArray("a\x80" "b?c?d"));
    EXPECT_FALSE(EncodeText(text, CodePage::Windows1250).ok());
    EXPECT_TRUE(EncodeText(QString::fromUtf8("€"), CodePage::Windows1250).ok());
}

TEST(Encoding, EveryByteDecodesToOneCharacter)
{
    QByteArray all;
    // All 256 byte values. Each must decode to exactly one QChar, so no byte is dropped or
    // expanded.
    for (int i = 0; i < 256; ++i)
        all += char(i);
    EXPECT_EQ(DecodeText(all, CodePage::Windows1250).size(), 256);
    EXPECT_EQ(DecodeText(all, CodePage::Ibm852).size(), 256);
    // Plain ASCII with CR LF comes back unchanged.
    EXPECT_EQ(DecodeText(QByteArray("CSOPBESZ 178\r\n"), CodePage::Windows1250), QStringLiteral("CSOPBESZ 178\r\n"));
}

} // namespace
