// Finding the configuration area in a file, and the in-memory image kwecfg commits.
#include "common/shipped_configuration.hpp"
#include "config/area_finder.hpp"
#include "config/executable_image.hpp"
#include "tests/support/scratch_dir.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {
const ConfigurationArea SHIPPED = shipped_configuration();

std::string area_bytes() {
    return std::string(reinterpret_cast<const char*>(&SHIPPED), sizeof SHIPPED);
}

// A stand-in executable: the area between other bytes.
std::string executable(std::size_t before = 1000, std::size_t after = 333) {
    return std::string(before, '\x7f') + area_bytes() + std::string(after, 'E');
}

long find(const std::string& bytes) {
    return find_area(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
} // namespace

TEST(AreaFinder, FindsTheOnePlaceWhereEveryMarkerStands) {
    std::string damaged_mark = executable();
    damaged_mark[1000 + MARK_OFFSET + 23] = 'x'; // the mark's NUL
    std::string damaged_keys = executable();
    damaged_keys[1000 + KEYS_OFFSET + 2] = '_';
    std::string lone_markers = std::string(MODES_MARKER) + std::string(20000, ' ') +
                               std::string(COLORS_MARKER) + std::string(MACROS_MARKER);
    const struct {
        const char* what;
        std::string bytes;
        long expected;
    } cases[] = {
        {"area in the middle", executable(), 1000},
        {"area at the very start", executable(0, 0), 0},
        {"area ends at the end", executable(7, 0), 7},
        {"cut one byte short", executable(7, 0).substr(0, 7 + sizeof SHIPPED - 1), -1},
        {"two areas", executable() + executable(), -1},
        {"a mark without its NUL", damaged_mark, -1},
        {"a damaged marker", damaged_keys, -1},
        {"markers not at their distances", lone_markers, -1},
        {"empty", std::string(), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(c.bytes), c.expected) << c.what;
}

TEST(ExecutableImage, CommitsChangedBlocksOnlyAndKeepsTheMode) {
    ScratchDir dir;
    const std::string original = executable();
    write_file("kwe", original);
    ::chmod("kwe", 0751);
    struct stat before;
    ::stat("kwe", &before);

    ExecutableImage image;
    ASSERT_EQ(image.open("kwe"), ImageOpen::OK);
    EXPECT_EQ(image.area_offset(), 1000);
    ModeSettings modes;
    ASSERT_TRUE(image.read_block(MODES_OFFSET, &modes, sizeof modes));
    EXPECT_EQ(modes.RightMargin, SHIPPED.modes.RightMargin);

    // Written back unchanged: nothing is rewritten.
    ASSERT_TRUE(image.write_block(MODES_OFFSET, &modes, sizeof modes));
    EXPECT_FALSE(image.changed());
    ASSERT_TRUE(image.commit());
    struct stat same;
    ::stat("kwe", &same);
    EXPECT_EQ(same.st_ino, before.st_ino) << "an unchanged image replaces nothing";

    modes.InsertMode = 0;
    ASSERT_TRUE(image.write_block(MODES_OFFSET, &modes, sizeof modes));
    ASSERT_TRUE(image.commit());
    std::string expected = original;
    expected[1000 + MODES_OFFSET + offsetof(ModeSettings, InsertMode)] = 0;
    EXPECT_EQ(read_file("kwe"), expected);
    struct stat after;
    ::stat("kwe", &after);
    EXPECT_EQ(after.st_mode & 07777, 0751u);
    EXPECT_EQ(directory_listing(), "kwe") << "no temporary is left";

    // Ranges that leave the area are refused whole.
    char byte = 0;
    EXPECT_FALSE(image.read_block(sizeof(ConfigurationArea), &byte, 1));
    EXPECT_FALSE(image.write_block(sizeof(ConfigurationArea) - 1, "ab", 2));
    EXPECT_FALSE(image.changed());
}

TEST(ExecutableImage, ASymbolicLinkStaysALinkToTheReplacedFile) {
    ScratchDir dir;
    write_file("kwe", executable());
    ASSERT_EQ(::symlink("kwe", "link"), 0);
    ExecutableImage image;
    ASSERT_EQ(image.open("link"), ImageOpen::OK);
    const char off = 0;
    ASSERT_TRUE(image.write_block(MODES_OFFSET + offsetof(ModeSettings, Ruler), &off, 1));
    ASSERT_TRUE(image.commit());
    struct stat link;
    ASSERT_EQ(::lstat("link", &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(read_file("kwe")[1000 + MODES_OFFSET + offsetof(ModeSettings, Ruler)], 0);
    EXPECT_EQ(directory_listing(), "kwe link") << "no temporary is left";
}

TEST(ExecutableImage, RefusesWhatItCannotCommit) {
    ScratchDir dir;
    write_file("kwe", executable());
    write_file("text", "just text\n");
    write_file("readonly", executable());
    ::chmod("readonly", 0555);
    ::mkdir("folder", 0755);
    const struct {
        const char* name;
        ImageOpen expected;
    } cases[] = {
        {"kwe", ImageOpen::OK},
        {"missing", ImageOpen::NOT_FOUND},
        {"kwe/x", ImageOpen::NOT_FOUND},
        {"folder", ImageOpen::CANNOT_OPEN},
        {"readonly", ImageOpen::CANNOT_OPEN},
        {"text", ImageOpen::NOT_KWE},
    };
    for (const auto& c : cases) {
        ExecutableImage image;
        EXPECT_EQ(image.open(c.name), c.expected) << c.name;
    }
}

TEST(ExecutableImage, FailedCommitLeavesFileAndImageAsTheyWere) {
    ScratchDir dir;
    const std::string original = executable();
    write_file("kwe", original);
    ExecutableImage image;
    ASSERT_EQ(image.open("kwe"), ImageOpen::OK);
    // The file turns read-only behind kwecfg's back: the commit cannot replace it.
    ::chmod("kwe", 0444);
    KeyTable keys;
    ASSERT_TRUE(image.read_block(KEYS_OFFSET, &keys, sizeof keys));
    keys.function[59] = 0;
    ASSERT_TRUE(image.write_block(KEYS_OFFSET, &keys, sizeof keys));
    EXPECT_FALSE(image.commit());
    EXPECT_EQ(read_file("kwe"), original);
    EXPECT_EQ(directory_listing(), "kwe");
    KeyTable now;
    ASSERT_TRUE(image.read_block(KEYS_OFFSET, &now, sizeof now));
    EXPECT_EQ(std::memcmp(&now, &SHIPPED.keys, sizeof now), 0) << "the image is rolled back";
    EXPECT_FALSE(image.changed());
}
