/*
 * Parameterized tests that pin the Hungarian words for forint amounts. Each case pairs an amount
 * with the exact expected text, both for AmountToWords and for the alternative spelling
 * AmountToWordsAlt, which can leave off the currency word.
 */
#include "core/amountwords.h"
#include <gtest/gtest.h>
#include <limits>

using namespace tovrin;

namespace {

struct WordsCase {
    qint64 amount;
    const char *words;
};

class AmountToWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(AmountToWordsTest, SpellsAmount)
{
    EXPECT_EQ(AmountToWords(GetParam().amount), QString::fromUtf8(GetParam().words));
}

// The cases pin where groups are joined. Up to 2000 the thousands run straight on, so 1999 is one
// word; above 2000, groups are separated by hyphens, as in 2001 and 1001000. A two in front of a
// group is spelled két, and a two standing alone is kettő. The lowest qint64 has no positive
// qint64 counterpart, and it is spelled through the trillió group.
INSTANTIATE_TEST_SUITE_P(Cases, AmountToWordsTest, ::testing::Values(
    WordsCase{0, "nulla forint"},
    WordsCase{1, "egy forint"},
    WordsCase{2, "kettő forint"},
    WordsCase{10, "tíz forint"},
    WordsCase{11, "tizenegy forint"},
    WordsCase{12, "tizenkettő forint"},
    WordsCase{20, "húsz forint"},
    WordsCase{21, "huszonegy forint"},
    WordsCase{22, "huszonkettő forint"},
    WordsCase{99, "kilencvenkilenc forint"},
    WordsCase{110, "egyszáztíz forint"},
    WordsCase{200, "kétszáz forint"},
    WordsCase{1000, "egyezer forint"},
    WordsCase{1500, "egyezerötszáz forint"},
    WordsCase{1999, "egyezerkilencszázkilencvenkilenc forint"},
    WordsCase{2000, "kétezer forint"},
    WordsCase{2001, "kétezer-egy forint"},
    WordsCase{2015, "kétezer-tizenöt forint"},
    WordsCase{5000, "ötezer forint"},
    WordsCase{12000, "tizenkétezer forint"},
    WordsCase{45000, "negyvenötezer forint"},
    WordsCase{100000, "egyszázezer forint"},
    WordsCase{100500, "egyszázezer-ötszáz forint"},
    WordsCase{120000, "egyszázhúszezer forint"},
    WordsCase{222222, "kétszázhuszonkétezer-kétszázhuszonkettő forint"},
    WordsCase{1000000, "egymillió forint"},
    WordsCase{1001000, "egymillió-egyezer forint"},
    WordsCase{1234567, "egymillió-kétszázharmincnégyezer-ötszázhatvanhét forint"},
    WordsCase{2000001, "kétmillió-egy forint"},
    WordsCase{25000001, "huszonötmillió-egy forint"},
    WordsCase{100000000, "egyszázmillió forint"},
    WordsCase{200500000, "kétszázmillió-ötszázezer forint"},
    WordsCase{999999999, "kilencszázkilencvenkilencmillió-"
                         "kilencszázkilencvenkilencezer-kilencszázkilencvenkilenc forint"},
    WordsCase{1000000000, "egymilliárd forint"},
    WordsCase{2000000005, "kétmilliárd-öt forint"},
    WordsCase{-1, "mínusz egy forint"},
    WordsCase{-30, "mínusz harminc forint"},
    WordsCase{-2000, "mínusz kétezer forint"},
    WordsCase{-12345, "mínusz tizenkétezer-háromszáznegyvenöt forint"},
    WordsCase{std::numeric_limits<qint64>::min(),
              "mínusz kilenctrillió-"
              "kétszázhuszonhárombilliárd-"
              "háromszázhetvenkétbillió-"
              "harminchatmilliárd-"
              "nyolcszázötvennégymillió-"
              "hétszázhetvenötezer-"
              "nyolcszáznyolc forint"}));

// withForint chooses whether the currency word ends the text.
struct AltCase {
    qint64 amount;
    bool withForint;
    const char *words;
};

class AmountToWordsAltTest : public ::testing::TestWithParam<AltCase> {};

TEST_P(AmountToWordsAltTest, SpellsAmount)
{
    EXPECT_EQ(AmountToWordsAlt(GetParam().amount, GetParam().withForint), QString::fromUtf8(GetParam().words));
}

// This spelling separates groups with spaces and keeps kettő before ezer. Zero gives an empty
// string with or without the currency word, and a negative amount gets the same mínusz prefix as
// in AmountToWords.
INSTANTIATE_TEST_SUITE_P(Cases, AmountToWordsAltTest, ::testing::Values(
    AltCase{2500, true, "kettő ezer ötszáz forint"},
    AltCase{2500, false, "kettő ezer ötszáz"},
    AltCase{0, true, ""},
    AltCase{0, false, ""},
    AltCase{21, false, "huszonegy"},
    AltCase{10, false, "tíz"},
    AltCase{20020, false, "húsz ezer húsz"},
    AltCase{5000, true, "öt ezer forint"},
    AltCase{2015, false, "kettő ezer tizenöt"},
    AltCase{1000000, false, "egymillió-"},
    AltCase{1002003, true, "egymillió-kettő ezer három forint"},
    AltCase{-2500, true, "mínusz kettő ezer ötszáz forint"}));

} // namespace
