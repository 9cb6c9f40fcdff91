/*
 * Checks that FAILED accepts E_FAIL and rejects S_OK.
 */
#include <gtest/gtest.h>
#include "platform/Result.h"

TEST(Result, FailedIsNegative) {
    EXPECT_TRUE(FAILED(E_FAIL));
    EXPECT_FALSE(FAILED(S_OK));
}
