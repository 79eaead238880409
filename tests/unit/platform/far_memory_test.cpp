// Far memory: the null-for-zero rule, the byte budget, shared blocks and records.
#include "platform/far_memory.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

TEST(FarMemory, ZeroSizeIsNullAndNoFailure) {
    int16_t status = 0;
    EXPECT_EQ(far_alloc(0, status), nullptr);
    EXPECT_EQ(status, 0);
}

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
    far_set_budget(0);
    EXPECT_FALSE(far_budget_set());
}

TEST(FarMemory, BlocksOfEverySizeStayApartAndAreReused) {
    std::vector<std::pair<char*, size_t>> blocks;
    int16_t status = 0;
    for (size_t size : {1u, 7u, 8u, 9u, 32u, 33u, 100u, 1039u, 1040u, 2048u, 2049u, 70000u})
        for (int i = 0; i < 300; ++i) {
            auto* p = static_cast<char*>(far_alloc(size, status));
            ASSERT_NE(p, nullptr);
            std::memset(p, static_cast<int>(blocks.size() & 0x7F), size);
            blocks.emplace_back(p, size);
        }
    EXPECT_EQ(status, 0);
    for (size_t i = 0; i < blocks.size(); ++i) {
        auto [p, size] = blocks[i];
        ASSERT_EQ(std::string(p, size), std::string(size, static_cast<char>(i & 0x7F))) << size;
    }
    // A 32-byte block is aligned for a LineNode.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[4 * 300].first) % alignof(void*), 0u);
    for (auto [p, size] : blocks)
        far_free(p);
    void* again = far_alloc(1, status);
    EXPECT_NE(again, nullptr);
    far_free(again);
}

TEST(FarMemory, BudgetCountsEachBlockOnce) {
    far_set_budget(1000);
    int16_t status = 0;
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(far_alloc(100, status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(far_budget_left(), 0u);
    EXPECT_EQ(far_alloc(1, status), nullptr);
    EXPECT_EQ(status, -1);
    for (void* p : blocks)
        far_free(p);
    EXPECT_EQ(far_budget_left(), 1000u);
    far_set_budget(0);
}

TEST(FarMemory, ASharedBlockGoesWithItsLastPartAndChargesItsPartsOnly) {
    far_set_budget(1000);
    int16_t status = 0;
    char* block = far_alloc_shared(600, status);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(far_budget_left(), 1000u) << "the block itself costs nothing yet";
    // Parts cost what far_alloc would charge for blocks of their size (8 at the least).
    ASSERT_TRUE(far_charge_part(block, 300));
    ASSERT_TRUE(far_charge_part(block, 3));
    EXPECT_EQ(far_budget_left(), 1000u - 300 - 8);
    EXPECT_FALSE(far_charge_part(block, 900)) << "no room: the part is refused";
    far_share(block, 2);
    std::memset(block, 'x', 600); // the whole block is the caller's
    far_free(block + 300);        // any address inside a part gives that part back
    EXPECT_EQ(far_budget_left(), 1000u - 308) << "the block stays while a part is out";
    far_free(block);
    EXPECT_EQ(far_budget_left(), 1000u);
    // A block bigger than the budget left is not made; an ordinary block is untouched by
    // shared blocks around it.
    EXPECT_EQ(far_alloc_shared(2000, status), nullptr);
    EXPECT_EQ(status, -1);
    status = 0;
    void* plain = far_alloc(50, status);
    char* other = far_alloc_shared(100, status);
    ASSERT_NE(other, nullptr);
    far_share(other, 0); // no part handed out: gone at once
    far_free(plain);
    EXPECT_EQ(far_budget_left(), 1000u);
    far_set_budget(0);
}

TEST(FarMemory, RecordsGoBackAsRunsAndComeAgainZeroedEachOnce) {
    far_set_budget(size_t{1} << 30);
    const size_t before = far_budget_left();
    // A run long enough for its whole pages to go back to the system, then one record alone.
    const size_t count = 300000;
    auto* first = static_cast<char*>(far_take_records(count));
    ASSERT_NE(first, nullptr);
    far_charge(count * RECORD_SIZE);
    std::memset(first, 0x5a, count * RECORD_SIZE);
    int16_t status = 0;
    auto* alone = static_cast<char*>(far_alloc_record(status));
    ASSERT_NE(alone, nullptr);
    std::memset(alone, 0x5a, RECORD_SIZE);
    {
        FarRelease release;
        for (size_t i = 0; i < count; ++i)
            release.record(first + i * RECORD_SIZE);
        release.record(alone);
        release.text(nullptr);
    }
    EXPECT_EQ(far_budget_left(), before);
    std::set<char*> seen;
    for (size_t i = 0; i <= count; ++i) {
        auto* record = static_cast<char*>(far_alloc_record(status));
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(record == alone || (record >= first && record < first + count * RECORD_SIZE))
            << i;
        ASSERT_EQ(std::string(record, RECORD_SIZE), std::string(RECORD_SIZE, '\0')) << i;
        ASSERT_TRUE(seen.insert(record).second) << i;
    }
    for (char* record : seen)
        far_free(record);
    EXPECT_EQ(far_budget_left(), before);
    far_set_budget(0);
}
