// The macro file: its byte layout, the round trip, and the files the check refuses.
#include "common/macro_file.hpp"
#include "common/macro_store.hpp"
#include "common/shipped_configuration.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {
std::vector<uint8_t> file_of(const MacroBuffer& buffer) {
    std::vector<uint8_t> bytes(MACRO_FILE_SIZE);
    macro_file_bytes(buffer, bytes.data());
    return bytes;
}

bool same(const MacroBuffer& a, const MacroBuffer& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// An empty store holding key 5's macro {'a', 300} in records 0 and 1.
MacroBuffer two_stroke_store() {
    MacroBuffer buffer{};
    clear_macro_store(buffer);
    buffer.first_stroke[5] = 0;
    buffer.stroke[0] = {'a', 1};
    buffer.stroke[1] = {300, END_OF_CHAIN};
    return buffer;
}
} // namespace

TEST(MacroFile, BytesAreTheHeadsThenTheRecordsAsLittleEndianWords) {
    std::vector<uint8_t> bytes = file_of(two_stroke_store());
    ASSERT_EQ(bytes.size(), 4608u);
    const std::vector<uint8_t> head_of_key_5 = {0x00, 0x00};
    const std::vector<uint8_t> no_macro = {0x01, 0x04}; // 1025
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 10, bytes.begin() + 12), head_of_key_5);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 14), no_macro);
    const std::vector<uint8_t> records = {
        'a',  0x00, 0x01, 0x00, // record 0: 'a', next 1
        0x2c, 0x01, 0xff, 0xff, // record 1: 300, end of chain
        0x01, 0x01, 0x01, 0x04, // record 2: free {257, 1025}
    };
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 512, bytes.begin() + 524), records);
}

TEST(MacroFile, TheShippedStorePassesAndSurvivesLoadAndSave) {
    const ConfigurationArea shipped = shipped_configuration();
    ASSERT_TRUE(macro_store_valid(shipped.macros));
    std::vector<uint8_t> bytes = file_of(shipped.macros);
    MacroBuffer loaded{};
    ASSERT_TRUE(read_macro_file(bytes.data(), bytes.size(), loaded));
    EXPECT_EQ(
        std::memcmp(loaded.first_stroke, shipped.macros.first_stroke, sizeof loaded.first_stroke),
        0);
    EXPECT_EQ(file_of(loaded), bytes);
}

TEST(MacroFile, RefusedFilesLeaveTheStoreAsItWas) {
    struct Case {
        const char* what;
        size_t size;
        std::function<void(MacroBuffer&)> damage;
    };
    const std::vector<Case> cases = {
        {"empty file", 0, nullptr},
        {"one byte short", 4607, nullptr},
        {"one byte long", 4609, nullptr},
        {"head past the records", 4608, [](MacroBuffer& b) { b.first_stroke[9] = 1024; }},
        {"negative head", 4608, [](MacroBuffer& b) { b.first_stroke[9] = -1; }},
        {"next out of range", 4608, [](MacroBuffer& b) { b.stroke[1].next = 2000; }},
        {"next of a record outside every chain", 4608,
         [](MacroBuffer& b) {
             b.stroke[700] = {'q', -7};
         }},
        {"cycle", 4608, [](MacroBuffer& b) { b.stroke[1].next = 0; }},
        {"two chains sharing a record", 4608, [](MacroBuffer& b) { b.first_stroke[6] = 1; }},
        {"chain through a free record", 4608, [](MacroBuffer& b) { b.stroke[1].next = 2; }},
        {"head on a free record", 4608, [](MacroBuffer& b) { b.first_stroke[6] = 3; }},
        {"KeyCode 600", 4608, [](MacroBuffer& b) { b.stroke[1].keycode = 600; }},
        {"placeholder inside a chain", 4608, [](MacroBuffer& b) { b.stroke[1].keycode = -1; }},
        {"placeholder shared", 4608,
         [](MacroBuffer& b) {
             b.stroke[9] = {-1, END_OF_CHAIN};
             b.first_stroke[7] = 9;
             b.first_stroke[8] = 9;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MacroBuffer bad = two_stroke_store();
        if (c.damage)
            c.damage(bad);
        std::vector<uint8_t> bytes = file_of(bad);
        bytes.resize(c.size, 0);
        MacroBuffer live = shipped_configuration().macros;
        const MacroBuffer before = live;
        EXPECT_FALSE(read_macro_file(bytes.data(), bytes.size(), live));
        EXPECT_TRUE(same(live, before));
    }
}

TEST(MacroFile, HarmlessOddRecordsAreAccepted) {
    const std::vector<std::function<void(MacroBuffer&)>> oddities = {
        [](MacroBuffer& b) { b.stroke[40].keycode = 9999; }, // a free record's KeyCode
        [](MacroBuffer& b) {
            b.stroke[41] = {'z', END_OF_CHAIN};
        }, // in use, in no chain
        [](MacroBuffer& b) {
            b.stroke[42] = {'z', 41};
        },
        [](MacroBuffer& b) { // a save during a recording: the bare placeholder
            b.stroke[43] = {-1, END_OF_CHAIN};
            b.first_stroke[200] = 43;
        },
    };
    for (size_t i = 0; i < oddities.size(); ++i) {
        SCOPED_TRACE(i);
        MacroBuffer odd = two_stroke_store();
        oddities[i](odd);
        std::vector<uint8_t> bytes = file_of(odd);
        MacroBuffer loaded{};
        clear_macro_store(loaded);
        ASSERT_TRUE(read_macro_file(bytes.data(), bytes.size(), loaded));
        EXPECT_EQ(file_of(loaded), bytes);
    }
}
