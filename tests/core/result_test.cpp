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
    EXPECT_EQ(bad.valueOr(7), 7);
    EXPECT_EQ(bad.error(), QStringLiteral("Hiba"));
    EXPECT_FALSE(bad.status().ok());

    Result<int> fromStatus(Status::failure(QStringLiteral("x")));
    EXPECT_FALSE(fromStatus.ok());
}
