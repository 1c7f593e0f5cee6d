/*
 * Table-driven checks of the string helpers RightStr, ReplaceAll, StripAccents, IfThenStr and
 * JoinList, covering empty, negative, oversized and non-ASCII inputs.
 */
#include "core/text.h"
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

TEST(RightStr, TakesTheLastCharacters)
{
    EXPECT_EQ(RightStr(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    EXPECT_EQ(RightStr(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    EXPECT_EQ(RightStr(QStringLiteral("ab"), 0), QString());
    // A count of zero or below gives an empty string. A count larger than the length gives the
    // whole string.
    EXPECT_EQ(RightStr(QStringLiteral("ab"), -1), QString());
    // The count is in characters, not in UTF-8 bytes, so the accented letter counts as one.
    EXPECT_EQ(RightStr(QString::fromUtf8("árvíz"), 3), QString::fromUtf8("víz"));
}

TEST(ReplaceAll, ReplacesEveryOccurrence)
{
    // An empty search text leaves the input as it is. The replacement is not scanned again, so
    // "aaa" becomes exactly six letters rather than looping.
    const struct { const char *text, *before, *after, *out; } cases[] = {
        {"-", "x", "y", ""},          // a lone dash is an empty value
        {"-", "-", "+", ""},
        {"--", "-", "", ""},
        {"a-b-c", "-", "", "abc"},
        {"aaa", "a", "aa", "aaaaaa"}, // the replacement may contain the searched text
        {"abc", "", "x", "abc"},
        {"Aa", "a", "b", "Ab"},       // letter case counts
        {"", "a", "b", ""},
        {"x'y", "'", "''", "x''y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceAll(QString::fromUtf8(c.text), QString::fromUtf8(c.before), QString::fromUtf8(c.after)),
                  QString::fromUtf8(c.out))
            << c.text;
}

TEST(StripAccents, ReplacesHungarianLettersOnly)
{
    // Both cases of all nine accented Hungarian vowels map to their plain letters.
    EXPECT_EQ(StripAccents(QString::fromUtf8("árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP")),
              QStringLiteral("arvizturo tukorfurogep ARVIZTURO TUKORFUROGEP"));
    EXPECT_EQ(StripAccents(QString::fromUtf8("ÓÖŐ óöő ÚÜŰ úüű")), QStringLiteral("OOO ooo UUU uuu"));
    // Letters of other languages stay as they are.
    EXPECT_EQ(StripAccents(QString::fromUtf8("Ä ß ç ô Õ Û 12,-")), QString::fromUtf8("Ä ß ç ô Õ Û 12,-"));
    EXPECT_EQ(StripAccents(QString()), QString());
}

TEST(TextHelpers, IfThenStrAndJoinList)
{
    EXPECT_EQ(IfThenStr(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
    EXPECT_EQ(IfThenStr(false, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(JoinList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral(", ")),
              QStringLiteral("a, b, c"));
    EXPECT_EQ(JoinList({QStringLiteral("a")}, QStringLiteral("\r\n")), QStringLiteral("a"));
    // An empty list gives an empty string, and a single item is returned without a separator.
    EXPECT_EQ(JoinList({}, QStringLiteral(",")), QString());
}

} // namespace
