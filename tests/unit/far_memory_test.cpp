// Far memory: the null-for-zero rule and the byte budget.
#include "platform/far_memory.hpp"

#include <gtest/gtest.h>

TEST(FarMemory, ZeroSizeIsNullAndNoFailure) {
    int16_t status = 0;
    EXPECT_EQ(far_alloc(0, status), nullptr);
    EXPECT_EQ(status, 0);
}

// The first 60 bytes fit into 100, the second 60 would make 120 and fail with status -1. Freeing
// gives the bytes back.
TEST(FarMemory, BudgetMakesAllocationsFail) {
    far_set_budget(100);
    int16_t status = 0;
    void* a = far_alloc(60, status);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(far_alloc(60, status), nullptr);
    EXPECT_EQ(status, -1);
    far_free(a);
    status = 0;
    void* b = far_alloc(60, status);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(status, 0);
    far_free(b);
    // The budget is global; 0 removes it for later tests.
    far_set_budget(0);
    EXPECT_FALSE(far_budget_set());
}
