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

INSTANTIATE_TEST_SUITE_P(Cases, AmountToWordsTest, ::testing::Values(
    WordsCase{0, "nulla forint"},
    WordsCase{1, "egy forint"},
    WordsCase{10, "tiz forint"},
    WordsCase{11, "tizenegy forint"},
    WordsCase{12, "tizenkettő forint"},
    WordsCase{20, "husz forint"},
    WordsCase{21, "huszonegy forint"},
    WordsCase{99, "kilencvenkilenc forint"},
    WordsCase{110, "egyszáztiz forint"},
    WordsCase{1000, "egyezer- forint"},
    WordsCase{2015, "kettőezer-tizenöt forint"},
    WordsCase{5000, "ötezer- forint"},
    WordsCase{100000, "egyszázezer forint"},
    WordsCase{100500, "egyszázezerötszáz forint"},
    WordsCase{120000, "egyszázhuszezer- forint"},
    WordsCase{1000000, "egymillió forint"},
    WordsCase{1234567, "egymilliókettőszázharmincnégyezer-ötszázhatvanhét forint"},
    WordsCase{25000001, "huszonötmillióegy forint"},
    // The millions word follows a lone hundred-millions digit as well.
    WordsCase{100000000, "egyszázmillió forint"},
    WordsCase{200500000, "kettőszázmillióötszázezer forint"},
    WordsCase{999999999, "kilencszázkilencvenkilencmillió"
                         "kilencszázkilencvenkilencezer-kilencszázkilencvenkilenc forint"},
    WordsCase{1000000000, "egymilliárd forint"},
    WordsCase{2000000005, "kettőmilliárdöt forint"},
    WordsCase{-1, "mínusz egy forint"},
    WordsCase{-30, "mínusz harminc forint"},
    WordsCase{std::numeric_limits<qint64>::min(),
              "mínusz kilenctrillió"
              "kettőszázhuszonhárombilliárd"
              "háromszázhetvenkettőbillió"
              "harminchatmilliárd"
              "nyolcszázötvennégymillió"
              "hétszázhetvenötezer-"
              "nyolcszáznyolc forint"}));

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

INSTANTIATE_TEST_SUITE_P(Cases, AmountToWordsAltTest, ::testing::Values(
    AltCase{2500, true, "kettő ezer ötszáz forint"},
    AltCase{2500, false, "kettő ezer ötszáz"},
    AltCase{0, true, ""},
    AltCase{0, false, ""},
    AltCase{21, false, "huszonegy"},
    AltCase{5000, true, "öt ezer forint"},
    AltCase{2015, false, "kettő ezer tizenöt"},
    AltCase{1000000, false, "egymillió-"},
    AltCase{1002003, true, "egymillió-kettő ezer három forint"},
    AltCase{-2500, true, "mínusz kettő ezer ötszáz forint"}));

} // namespace
