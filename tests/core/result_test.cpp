/*
 * Checks Result<T> and Status. A Result holds either a value or an error message, and a failure
 * Status can carry a SQLSTATE code and a table name; both survive conversion between Status and
 * Result.
 */
#include "core/result.h"
#include <gtest/gtest.h>

using tovrin::Result;
using tovrin::Status;

TEST(Result, CarriesValueOrError)
{
    Result<int> good(5);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.value(), 5);

    auto bad = Result<int>::failure(QStringLiteral("Hiba"));
    EXPECT_FALSE(bad.ok());
    // On failure, valueOr returns its fallback instead of a value.
    EXPECT_EQ(bad.valueOr(7), 7);
    EXPECT_EQ(bad.error(), QStringLiteral("Hiba"));
    EXPECT_FALSE(bad.status().ok());

    Result<int> fromStatus(Status::failure(QStringLiteral("x")));
    EXPECT_FALSE(fromStatus.ok());
}

TEST(Result, FailureNeverWithoutMessageAndCarriesItsCode)
{
    // A success handed over as if it were a failure still tells the user something.
    Result<int> fromSuccess(Status::success());
    // A success Status given to Result's constructor still produces a failure, and that failure
    // has a non-empty message.
    EXPECT_FALSE(fromSuccess.ok());
    EXPECT_FALSE(fromSuccess.error().isEmpty());
    EXPECT_FALSE(fromSuccess.status().ok());

    const Status clash = Status::failure(QStringLiteral("x"), QStringLiteral("23505"), QStringLiteral("szszb"));
    // 23505 is the standard SQLSTATE for a unique violation. is() compares only the code, so the
    // foreign-key code does not match.
    EXPECT_TRUE(clash.is(tovrin::sqlstate::UniqueViolation));
    EXPECT_FALSE(clash.is(tovrin::sqlstate::ForeignKeyViolation));
    EXPECT_FALSE(clash.isTransient());
    EXPECT_EQ(clash.table(), QStringLiteral("szszb"));
    // The deadlock code 40P01 and the serialization failure code 40001 are the ones treated as
    // transient here. A unique violation is not.
    EXPECT_TRUE(Status::failure(QStringLiteral("x"), QStringLiteral("40P01")).isTransient());
    EXPECT_TRUE(Status::failure(QStringLiteral("x"), QStringLiteral("40001")).isTransient());
    EXPECT_FALSE(Status::success().is(tovrin::sqlstate::UniqueViolation));

    // The code survives the way through a Result and back.
    const Result<int> carried(clash);
    EXPECT_TRUE(carried.is(tovrin::sqlstate::UniqueViolation));
    // The SQLSTATE is kept through Result's constructor and back out through status().
    EXPECT_EQ(carried.status().sqlState(), QStringLiteral("23505"));
}
