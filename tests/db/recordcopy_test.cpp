/*
 * Tests CopyRecordFields(source, target, factor), which copies values between QSqlRecords whose
 * fields match by name regardless of case. Floating-point values are multiplied by the factor,
 * except for the unit price and VAT rate fields. Integer, date and text values are copied
 * unchanged, and the key is cleared. Fields found only in the target keep their value, and fields
 * found only in the source are not added. Records builds an invoice-like pair shared by the first
 * three tests, and the last two use their own small records for nulls and numeric text.
 */
#include "db/recordcopy.h"
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <cmath>

using namespace tovrin;

namespace {

// The value is set only when given, so an omitted value leaves the field null.
QSqlField field(const char *name, QMetaType::Type type, const QVariant &value = QVariant())
{
    QSqlField f(QString::fromLatin1(name), QMetaType(type));
    if (value.isValid())
        f.setValue(value);
    return f;
}

// A document header as the storno copies it: source from the invoice, target a new row.
struct Records {
    QSqlRecord source, target;
    Records()
    {
        source.append(field("kod", QMetaType::Int, 41));
        // Mixed-case source names against lower-case target names exercise name matching that
        // ignores case.
        source.append(field("SZAMLA_Osszeg", QMetaType::Double, 1000.5));
        source.append(field("szamla_afa", QMetaType::Double, 270.0));
        source.append(field("szamla_kerekites", QMetaType::Double, 0.0));
        source.append(field("szamla_tamogatas", QMetaType::Double)); // null
        source.append(field("tetel_egysegar", QMetaType::Double, 250.0));
        source.append(field("TETEL_AFAKULCS", QMetaType::Double, 27.0));
        source.append(field("tetel_mennyiseg", QMetaType::Int, 4));
        source.append(field("c_date", QMetaType::QDateTime, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12))));
        source.append(field("szamla_datum", QMetaType::QDate, QDate(2024, 3, 1)));
        source.append(field("megjegyzes", QMetaType::QString, QStringLiteral("Árvíztűrő")));
        source.append(field("csak_forrasban", QMetaType::QString, QStringLiteral("x")));

        QSqlField key = field("kod", QMetaType::Int);
        // The target key is Required before the copy; the test expects it null and Optional
        // afterwards.
        key.setRequiredStatus(QSqlField::Required);
        target.append(key);
        for (const char *name : {"szamla_osszeg", "szamla_afa", "szamla_kerekites", "szamla_tamogatas",
                                 "tetel_egysegar", "tetel_afakulcs"})
            target.append(field(name, QMetaType::Double));
        target.append(field("tetel_mennyiseg", QMetaType::Int));
        target.append(field("c_date", QMetaType::QDateTime));
        target.append(field("szamla_datum", QMetaType::QDate));
        target.append(field("megjegyzes", QMetaType::QString));
        target.append(field("csak_celban", QMetaType::QString, QStringLiteral("marad")));
    }
};

TEST(CopyRecordFields, StornoNegatesAmountsButNotPricesOrRates)
{
    Records r;
    CopyRecordFields(r.source, r.target, -1);

    // The key is cleared although the source holds 41.
    EXPECT_TRUE(r.target.isNull(QStringLiteral("kod")));
    EXPECT_EQ(r.target.field(QStringLiteral("kod")).requiredStatus(), QSqlField::Optional);

    EXPECT_EQ(r.target.value(QStringLiteral("szamla_osszeg")).toDouble(), -1000.5);
    EXPECT_EQ(r.target.value(QStringLiteral("szamla_afa")).toDouble(), -270.0);
    EXPECT_EQ(r.target.value(QStringLiteral("tetel_egysegar")).toDouble(), 250.0);
    EXPECT_EQ(r.target.value(QStringLiteral("tetel_afakulcs")).toDouble(), 27.0);
    // An integer field is not scaled even with a non-unit factor.
    EXPECT_EQ(r.target.value(QStringLiteral("tetel_mennyiseg")).toInt(), 4); // not floating: not scaled

    const double zero = r.target.value(QStringLiteral("szamla_kerekites")).toDouble();
    EXPECT_FALSE(r.target.isNull(QStringLiteral("szamla_kerekites")));
    EXPECT_EQ(zero, 0.0);
    // Scaling 0.0 by -1 would give -0.0; the copy must store a plain positive zero.
    EXPECT_FALSE(std::signbit(zero));
    // A null source value stays null rather than becoming zero.
    EXPECT_TRUE(r.target.isNull(QStringLiteral("szamla_tamogatas")));

    EXPECT_EQ(r.target.value(QStringLiteral("c_date")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
    EXPECT_EQ(r.target.value(QStringLiteral("szamla_datum")).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(r.target.value(QStringLiteral("megjegyzes")).toString(), QString::fromUtf8("Árvíztűrő"));
    EXPECT_EQ(r.target.value(QStringLiteral("csak_celban")).toString(), QStringLiteral("marad"));
    // A field present only in the source is not added to the target.
    EXPECT_EQ(r.target.indexOf(QStringLiteral("csak_forrasban")), -1);
}

TEST(CopyRecordFields, FactorOneCopiesAsIs)
{
    Records r;
    CopyRecordFields(r.source, r.target, 1);
    EXPECT_EQ(r.target.value(QStringLiteral("szamla_osszeg")).toDouble(), 1000.5);
    // With factor 1 the key is still cleared.
    EXPECT_TRUE(r.target.isNull(QStringLiteral("kod")));
}

TEST(CopyRecordFields, TargetHoldingTheSourceAmountStillGetsTheScaledOne)
{
    Records r;
    // The target already holds the unscaled source value; it must still be overwritten with the
    // scaled one.
    r.target.setValue(QStringLiteral("szamla_osszeg"), 1000.5);
    CopyRecordFields(r.source, r.target, -1);
    EXPECT_EQ(r.target.value(QStringLiteral("szamla_osszeg")).toDouble(), -1000.5);
}

TEST(CopyRecordFields, NullReplacesZeroAndZeroReplacesNull)
{
    QSqlRecord source, target;
    source.append(field("a", QMetaType::Int));
    source.append(field("b", QMetaType::Double, 0.0));
    target.append(field("a", QMetaType::Int, 0));
    target.append(field("b", QMetaType::Double));
    // Factor 2: the null Int replaces the target's 0, and the source's 0.0 replaces the target's
    // null, staying 0 after scaling.
    CopyRecordFields(source, target, 2);
    EXPECT_TRUE(target.isNull(QStringLiteral("a")));
    EXPECT_FALSE(target.isNull(QStringLiteral("b")));
    EXPECT_EQ(target.value(QStringLiteral("b")).toDouble(), 0.0);
}

TEST(CopyRecordFields, HighPrecisionNumericTextIsScaled)
{
    // With QSql::HighPrecision a numeric column arrives as text in a Double field.
    QSqlRecord source, target;
    // The Double field holds text, as high-precision numeric columns deliver it; it must be parsed
    // and scaled to -1270.
    source.append(field("szamla_brutto", QMetaType::Double, QStringLiteral("1270.00")));
    target.append(field("szamla_brutto", QMetaType::Double));
    CopyRecordFields(source, target, -1);
    EXPECT_EQ(target.value(QStringLiteral("szamla_brutto")).toDouble(), -1270.0);
}

} // namespace
