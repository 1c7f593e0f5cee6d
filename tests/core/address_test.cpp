/*
 * Table tests for the address helpers. AddressLine joins postal code, town and street into one
 * line, TownAndLine puts a town in front of a description, and IsPostalCode accepts or refuses a
 * code.
 */
#include "core/address.h"
#include <gtest/gtest.h>

using namespace tovrin;

TEST(AddressLine, PartsJoinedOnceEach)
{
    // Each row gives postal code, town, street and the expected line. An empty part drops its
    // separator, surrounding spaces are trimmed, and a street that already holds the full address
    // comes back only once.
    const struct { const char *irsz, *town, *street, *line; } cases[] = {
        {"1052", "Budapest", "Váci utca 12.", "1052 Budapest, Váci utca 12."},
        {"", "Budapest", "Váci utca 12.", "Budapest, Váci utca 12."},
        {"1052", "", "Váci utca 12.", "1052, Váci utca 12."},
        {"1052", "Budapest", "", "1052 Budapest"},
        {" 7621 ", " Pécs ", " Király utca 5. ", "7621 Pécs, Király utca 5."},
        // the whole address typed into the street field is not doubled
        {"", "Budapest", "1052 Budapest, Váci utca 12.", "1052 Budapest, Váci utca 12."},
        {"1052", "Budapest", "1052 Budapest, Váci utca 12.", "1052 Budapest, Váci utca 12."},
        {"", "Budapest", "Budapest, Váci utca 12.", "Budapest, Váci utca 12."},
        // a street named after a town is a street
        {"7300", "Komló", "Pécsi út 3.", "7300 Komló, Pécsi út 3."},
        {"", "", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddressLine(QString::fromUtf8(c.irsz), QString::fromUtf8(c.town), QString::fromUtf8(c.street)),
                  QString::fromUtf8(c.line)) << c.street;
}

TEST(AddressLine, TownBeforeADescriptionOnlyWhenMissing)
{
    // The cases expect the town to be left off only when the line already begins with it and a
    // comma. A line whose first word merely starts with the town name, such as Pécsváradi, still
    // gets the town in front.
    const struct { const char *town, *line, *result; } cases[] = {
        {"Pécs", "Pécs, Király utca 5. 2. em. 3. ajtó", "Pécs, Király utca 5. 2. em. 3. ajtó"},
        {"Pécs", "Király utca 5.", "Pécs, Király utca 5."},
        {"Pécs", "Pécsváradi út 1.", "Pécs, Pécsváradi út 1."},
        {"", "Király utca 5.", "Király utca 5."},
        {"Pécs", "", "Pécs"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TownAndLine(QString::fromUtf8(c.town), QString::fromUtf8(c.line)), QString::fromUtf8(c.result)) << c.line;
}

TEST(AddressLine, PostalCodeIsFourDigits)
{
    // Exactly four digits are accepted with no trimming, so a space on either side is refused.
    for (const char *good : {"1052", "9999", "0000"})
        EXPECT_TRUE(IsPostalCode(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", "105", "10520", "Buda", "10a2", " 105", "1052 "})
        EXPECT_FALSE(IsPostalCode(QString::fromLatin1(bad))) << bad;
}
