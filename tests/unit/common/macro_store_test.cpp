// The next-fit rule and the chain operations of the MacroBuffer.
#include "common/macro_store.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {
MacroBuffer empty_buffer() {
    MacroBuffer buffer{};
    for (int16_t& head : buffer.first_stroke)
        head = NO_MACRO;
    for (StrokeRecord& record : buffer.stroke)
        record = {FREE_STROKE_KEYCODE, NO_MACRO};
    return buffer;
}

std::vector<int> chain(const MacroBuffer& buffer, int key_index) {
    std::vector<int> records;
    for (int r = buffer.first_stroke[key_index]; is_record(r); r = buffer.stroke[r].next)
        records.push_back(r);
    return records;
}
} // namespace

TEST(MacroStore, NextFitFillsThePlaceholderThenSearchesOnAndWrapsToZero) {
    MacroBuffer buffer = empty_buffer();
    // Records 0, 1 and 1021..1023 are in use: key 5 must start low and wrap.
    for (int used : {0, 1, 1021, 1022, 1023})
        buffer.stroke[used] = {65, END_OF_CHAIN};
    ASSERT_TRUE(begin_chain(buffer, 5));
    EXPECT_EQ(buffer.first_stroke[5], 2); // the lowest free record
    bool took = true;
    ASSERT_TRUE(append_stroke(buffer, 5, 'a', took));
    EXPECT_FALSE(took); // the placeholder itself took the stroke
    ASSERT_TRUE(append_stroke(buffer, 5, 'b', took));
    EXPECT_TRUE(took);
    EXPECT_EQ(chain(buffer, 5), (std::vector<int>{2, 3}));

    // A chain ending at 1020 searches 1021..1023 (all used), then wraps to 2.. (free from 4).
    MacroBuffer high = empty_buffer();
    high.stroke[1020] = {'x', END_OF_CHAIN};
    high.first_stroke[7] = 1020;
    for (int used : {0, 1, 2, 3, 1021, 1022, 1023})
        high.stroke[used] = {65, END_OF_CHAIN};
    ASSERT_TRUE(append_stroke(high, 7, 'y', took));
    EXPECT_EQ(chain(high, 7), (std::vector<int>{1020, 4}));
}

TEST(MacroStore, AFullBufferRefusesAndDamagedChainsEndTheWalk) {
    MacroBuffer buffer = empty_buffer();
    for (StrokeRecord& record : buffer.stroke)
        record = {65, END_OF_CHAIN};
    buffer.first_stroke[3] = 10;
    bool took = false;
    EXPECT_FALSE(append_stroke(buffer, 3, 'z', took));
    EXPECT_FALSE(begin_chain(buffer, 4));
    EXPECT_EQ(count_free_records(buffer), 0);

    MacroBuffer looped = empty_buffer();
    looped.first_stroke[1] = 8;
    looped.stroke[8] = {65, 9};
    looped.stroke[9] = {66, 8}; // a cycle: the walk gives up instead of looping
    EXPECT_EQ(last_record(looped, 1), -1);
    looped.stroke[9] = {66, 2000}; // out of range
    EXPECT_EQ(last_record(looped, 1), -1);
    EXPECT_EQ(last_record(looped, 2), -1); // no macro
}

TEST(MacroStore, FreeingAChainCountsItsRecordsAndUnlinksTheKey) {
    MacroBuffer buffer = empty_buffer();
    ASSERT_TRUE(begin_chain(buffer, 9));
    EXPECT_TRUE(is_bare_placeholder(buffer, 9));
    bool took = false;
    for (int16_t key : {'a', 'b', 'c'})
        ASSERT_TRUE(append_stroke(buffer, 9, key, took));
    EXPECT_FALSE(is_bare_placeholder(buffer, 9));
    EXPECT_EQ(count_free_records(buffer), MACRO_STROKES - 3);
    EXPECT_EQ(free_chain(buffer, 9), 3);
    EXPECT_EQ(buffer.first_stroke[9], NO_MACRO);
    EXPECT_EQ(count_free_records(buffer), MACRO_STROKES);
}
