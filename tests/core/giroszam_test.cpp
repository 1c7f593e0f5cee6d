/*
 * Tests CheckGiroszam on account numbers of two or three 8-digit blocks, written joined or
 * separated by hyphens or a space. Each block must carry its own check digit. A changed last digit
 * in any block, a wrong digit count, a slash separator, a letter or empty text makes the number
 * invalid.
 */
#include "core/giroszam.h"
#include <gtest/gtest.h>

using namespace tovrin;

TEST(CheckGiroszam, EveryBlockCarriesItsCheckDigit)
{
    const struct { const char *text; bool valid; } cases[] = {
        {"11773016-12345676", true},
        {"1177301612345676", true},
        {"11773016 12345676", true},
        {"11773016-12345676-00000000", true},
        {"11773017-12345676", false},            // first block's check digit
        {"11773016-12345677", false},            // second block's
        {"11773016-12345676-00000001", false},   // third block's
        {"11773016-1234567", false},             // 15 digits
        {"11773016-12345676-0000", false},       // 20 digits
        {"11773016/12345676", false},
        {"1177301a-12345676", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckGiroszam(QString::fromLatin1(c.text)), c.valid) << c.text;
}
