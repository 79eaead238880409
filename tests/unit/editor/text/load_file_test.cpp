// Loading files: text lines and their line-end mode, binary records, partial and failed loads.
#include "editor/files/open_file.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/load_file.hpp"
#include "editor/text/load_in_parts.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"
#include "platform/workers.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sys/stat.h>

namespace {
struct Loaded {
    int16_t result;
    int16_t mode;
    std::vector<std::string> lines;
    int16_t encoding = -1;
};

Loaded load(const std::string& bytes, int16_t mode = TEXT_MODE, int16_t record_length = 0) {
    write_file("input", bytes);
    auto* file = new FileInfo{};
    Loaded loaded{};
    loaded.mode = mode;
    loaded.result = load_file("input", file, loaded.mode, record_length);
    loaded.encoding = file->encoding;
    if (loaded.result != -1) {
        loaded.lines = file_lines(file);
        EXPECT_EQ(file->line_count, static_cast<int32_t>(loaded.lines.size()));
        int64_t bytes = 0;
        for (const std::string& line : loaded.lines)
            bytes += static_cast<int64_t>(line.size());
        EXPECT_EQ(file->byte_count, bytes);
        EXPECT_EQ(file->undo_top, file->undo_bottom);
        EXPECT_TRUE(is_sentinel(file->last_line));
        for (LineNode* n = file->first_line; !is_sentinel(n); n = n->next()) {
            EXPECT_EQ(n->dirty(), 0);
            EXPECT_EQ(n->next()->prev(), n);
            if (n->length() == 0) {
                EXPECT_EQ(n->text(), nullptr);
            }
        }
    }
    free_file(file);
    return loaded;
}

// The lines a text file is cut into, walked byte by byte: a line ends at a line feed found
// within 1024 bytes (a CR before it dropped), else after 1023 characters, where a CR LF
// right there still ends it.
Loaded reference_split(const std::string& s) {
    Loaded want{0, EOL_LF, {}};
    size_t i = 0;
    size_t n = s.size();
    while (i < n) {
        size_t j = i;
        while (j < n && j - i < 1024 && s[j] != '\n')
            ++j;
        if (j < n && j - i < 1024 && s[j] == '\n') {
            size_t end = j;
            if (end > i && s[end - 1] == '\r') {
                --end;
                want.mode = EOL_CRLF;
            }
            want.lines.push_back(s.substr(i, end - i));
            i = j + 1;
        } else if (j - i == 1024) {
            want.lines.push_back(s.substr(i, 1023));
            if (s[i + 1023] == '\r' && i + 1024 < n && s[i + 1024] == '\n') {
                i += 1025;
                want.mode = EOL_CRLF;
            } else {
                i += 1023;
            }
        } else {
            want.lines.push_back(s.substr(i));
            i = n;
        }
    }
    return want;
}

// The lines load_in_parts makes of the file "input", and where it left the rest; false (no
// lines) when it did not do it.
bool loaded_in_parts(size_t size, size_t record, Loaded& got, size_t& rest) {
    auto* file = new FileInfo{};
    bool done = false;
    FileReader reader;
    int16_t status = 0;
    char* block = far_alloc_shared(size, status);
    LoadedParts parts;
    got.mode = EOL_LF;
    if (start_file_text(file) && reader.open("input") == 0 && block != nullptr &&
        load_in_parts(file, reader, block, size, record, got.mode, parts)) {
        done = true;
        got.lines = file_lines(file);
        rest = parts.rest;
        EXPECT_EQ(reader.read(block, 1), 0); // the file stands at its end
    } else {
        EXPECT_EQ(file->line_count, 0); // nothing changed
        EXPECT_EQ(file->first_line, file->last_line);
    }
    far_share(block, parts.texts);
    free_file(file);
    return done;
}
} // namespace

class LoadFile : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        ASSERT_TRUE(use_test_keys("\"" + std::string(40, ' ') + "\""));
    }
    ScratchDir dir;
};

TEST_F(LoadFile, TextCases) {
    struct Case {
        const char* name;
        std::string bytes;
        int16_t mode;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty file", "", EOL_LF, {}},
        {"CR LF, no final line end", "a\r\nb", EOL_CRLF, {"a", "b"}},
        {"LF", "a\nb\n", EOL_LF, {"a", "b"}},
        {"mixed ends are CR LF", "a\nb\r\nc\n", EOL_CRLF, {"a", "b", "c"}},
        {"empty lines", "\n\r\n\n", EOL_CRLF, {"", "", ""}},
        {"final CR stays", "a\r\nb\r", EOL_CRLF, {"a", "b\r"}},
        {"lone CR is a character", "a\rb\n", EOL_LF, {"a\rb"}},
        {"Ctrl-Z kept", "end\r\n\x1a", EOL_CRLF, {"end", "\x1a"}},
        {"Ctrl-Z on the last line", "x\nend\x1a", EOL_LF, {"x", "end\x1a"}},
        {"NUL, tab, form feed", std::string("a\0b\t\f\n", 6), EOL_LF, {std::string("a\0b\t\f", 5)}},
        {"2,500 characters",
         std::string(2500, 'x'),
         EOL_LF,
         {std::string(1023, 'x'), std::string(1023, 'x'), std::string(454, 'x')}},
        {"1,023 characters and a line end",
         std::string(1023, 'x') + "\nz",
         EOL_LF,
         {std::string(1023, 'x'), "z"}},
        {"1,023 characters and CR LF",
         std::string(1023, 'x') + "\r\nz",
         EOL_CRLF,
         {std::string(1023, 'x'), "z"}},
        {"1,024 characters and a line end",
         std::string(1024, 'x') + "\n",
         EOL_LF,
         {std::string(1023, 'x'), "x"}},
    };
    for (const Case& c : cases) {
        Loaded got = load(c.bytes);
        EXPECT_EQ(got.result, 0) << c.name;
        EXPECT_EQ(got.mode, c.mode) << c.name;
        EXPECT_EQ(got.lines, c.lines) << c.name;
    }
}

TEST_F(LoadFile, CarriageReturnAcrossABlockBoundary) {
    // The CR lands on the last byte of one read and the LF on the first of the next, for
    // the reads of 1 KiB of old and for today's larger blocks.
    for (size_t cr : {1023u, 1024u, 4095u, 65535u, 262143u, 262144u, 1048575u}) {
        std::string bytes;
        std::vector<std::string> lines;
        while (bytes.size() + 64 <= cr) {
            bytes += std::string(63, 'a') + "\n";
            lines.push_back(std::string(63, 'a'));
        }
        lines.push_back(std::string(cr - bytes.size(), 'b'));
        bytes += lines.back() + "\r\ntail";
        lines.push_back("tail");
        ASSERT_EQ(bytes[cr], '\r');
        Loaded got = load(bytes);
        EXPECT_EQ(got.mode, EOL_CRLF) << cr;
        EXPECT_EQ(got.lines, lines) << cr;
    }
}

TEST_F(LoadFile, RandomFilesSplitLikeTheByteWalk) {
    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round) {
        std::string bytes;
        while (bytes.size() < 700000) {
            int kind = static_cast<int>(random() % 10);
            size_t length = kind == 0 ? 1000 + random() % 2200 : random() % 90;
            for (size_t i = 0; i < length; ++i)
                bytes += static_cast<char>(random() % 7 == 0 ? '\r' : 'a' + random() % 26);
            bytes += random() % 3 == 0 ? "\r\n" : "\n";
        }
        bytes.resize(bytes.size() - random() % 3);
        Loaded want = reference_split(bytes);
        Loaded got = load(bytes);
        EXPECT_EQ(got.mode, want.mode);
        ASSERT_EQ(got.lines.size(), want.lines.size()) << round;
        EXPECT_TRUE(got.lines == want.lines) << round;
    }
}

// A big file is loaded on several threads, each cutting lines from a part of it: the lines
// are those of the byte walk all the same, wherever a part begins (in a long line, between a
// CR and its LF), and whatever ends the file.
TEST_F(LoadFile, BigFilesLoadedInPartsSplitLikeTheByteWalk) {
    std::mt19937 random(11);
    for (int round = 0; round < 3; ++round) {
        std::string bytes;
        while (bytes.size() < LOAD_IN_PARTS_FROM + 3000000) {
            int kind = static_cast<int>(random() % 50);
            size_t length = kind == 0 ? 1000 + random() % 300000 : random() % 120;
            for (size_t i = 0; i < length; ++i)
                bytes += static_cast<char>(random() % 50 == 0 ? '\r' : 'a' + random() % 26);
            bytes += round == 1 || random() % 3 == 0 ? "\r\n" : "\n";
        }
        if (round == 2)
            bytes += std::string(5000, 'z'); // a last line without a line end, cut too
        Loaded want = reference_split(bytes);
        Loaded got = load(bytes);
        EXPECT_EQ(got.result, 0);
        EXPECT_EQ(got.mode, want.mode) << round;
        ASSERT_EQ(got.lines.size(), want.lines.size()) << round;
        EXPECT_TRUE(got.lines == want.lines) << round;
        // Each part on a thread of its own, where there are cores for it.
        Loaded parts{};
        size_t rest = 0;
        if (worker_count(2) == 2) {
            ASSERT_TRUE(loaded_in_parts(bytes.size(), 0, parts, rest)) << round;
            EXPECT_LE(bytes.size() - rest, 1025u);
            Loaded head = reference_split(bytes.substr(0, rest));
            EXPECT_EQ(parts.mode, head.mode) << round;
            EXPECT_TRUE(parts.lines == head.lines) << round;
        }
    }
    // Binary records, of a length that no part's size is a multiple of.
    std::string bytes(LOAD_IN_PARTS_FROM + 12345, 'r');
    for (size_t i = 0; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(i & 0xFF);
    Loaded got = load(bytes, BINARY_MODE, 1000);
    ASSERT_EQ(got.lines.size(), (bytes.size() + 999) / 1000);
    std::string joined;
    for (const std::string& line : got.lines)
        joined += line;
    EXPECT_TRUE(joined == bytes);
    Loaded parts{};
    size_t rest = 0;
    if (worker_count(2) == 2) {
        ASSERT_TRUE(loaded_in_parts(bytes.size(), 1000, parts, rest));
        EXPECT_EQ(rest, bytes.size() / 1000 * 1000);
        EXPECT_EQ(parts.lines.size(), bytes.size() / 1000);
        EXPECT_TRUE(std::equal(parts.lines.begin(), parts.lines.end(), got.lines.begin()));
    }
}

// A character beyond ASCII, or a byte that is no UTF-8, across the bounds where the loader
// cuts a big file: between the parts the threads check, and between the steps of a load one
// step at a time (a file not quite big enough for parts).
TEST_F(LoadFile, TheEncodingIsToldAcrossTheLoadersCuts) {
    set_default_encoding(ENCODING_CP437); // so that only a character beyond ASCII makes UTF-8
    std::string line = "a line of plain ASCII text\n";
    std::string big;
    while (big.size() < LOAD_IN_PARTS_FROM + 4096)
        big += line;
    size_t count = worker_count(8) * 4;
    size_t part_bound = big.size() / count * (count / 2);
    std::string stepped = big.substr(0, (4 << 20) + 4096);
    struct Case {
        const std::string* text;
        size_t at;
        const char* bytes;
        int16_t encoding;
    } cases[] = {
        {&big, part_bound - 1, "\xE2\x95\x94", ENCODING_UTF8},
        {&big, part_bound - 2, "\xE2\x95\x94", ENCODING_UTF8},
        {&big, part_bound - 1, "\xC3\xA9", ENCODING_UTF8},
        {&big, part_bound - 1, "\xE2\x95", ENCODING_CP437},
        {&big, part_bound, "\x95\x94", ENCODING_CP437},
        {&big, part_bound + 100, "\xC9", ENCODING_CP437},
        {&big, big.size() - 1, "\xC3", ENCODING_CP437},
        {&big, 0, "\x80", ENCODING_CP437},
        {&stepped, (4 << 20) - 1, "\xE2\x95\x94", ENCODING_UTF8},
        {&stepped, (4 << 20) - 1, "\xE2\x95", ENCODING_CP437},
    };
    for (const Case& c : cases) {
        std::string bytes = *c.text;
        bytes.replace(c.at, std::strlen(c.bytes), c.bytes);
        EXPECT_EQ(load(bytes).encoding, c.encoding) << c.at << " " << bytes.size();
    }
    EXPECT_EQ(load(big).encoding, ENCODING_CP437);
    set_default_encoding(ENCODING_UTF8);
    EXPECT_EQ(load(big).encoding, ENCODING_UTF8);
}

// Small files cut into many small parts: every way a part can begin (in a long line, in a
// cut line's CR LF, on a line end of its own) makes the lines the byte walk makes.
TEST_F(LoadFile, SmallPartsSplitLikeTheByteWalk) {
    if (worker_count(2) < 2)
        GTEST_SKIP() << "one core: nothing is loaded in parts";
    std::mt19937 random(5);
    const char alphabet[] = "ab\r\n\n\r";
    for (int round = 0; round < 300; ++round) {
        size_t size = 40 + random() % (round % 3 == 0 ? 5000 : 300);
        std::string bytes;
        int stretch = round % 4; // some files with long runs of one kind of byte
        while (bytes.size() < size) {
            char c = alphabet[random() % (sizeof alphabet - 1)];
            bytes.append(stretch == 0 ? 1 + random() % 1500 : 1, stretch == 0 ? 'x' : c);
            if (stretch == 0 && random() % 2 == 0)
                bytes += random() % 2 == 0 ? "\r\n" : "\n";
        }
        bytes.resize(size);
        write_file("input", bytes);
        Loaded parts{};
        size_t rest = 0;
        ASSERT_TRUE(loaded_in_parts(bytes.size(), 0, parts, rest)) << round;
        ASSERT_LE(bytes.size() - rest, 1025u) << round;
        Loaded head = reference_split(bytes.substr(0, rest));
        ASSERT_EQ(parts.lines, head.lines) << round;
        ASSERT_EQ(parts.mode, head.mode) << round;
        size_t record = 1 + random() % 40;
        ASSERT_TRUE(loaded_in_parts(bytes.size(), record, parts, rest)) << round;
        EXPECT_EQ(rest, bytes.size() / record * record) << round;
        ASSERT_EQ(parts.lines.size(), bytes.size() / record) << round;
        for (size_t i = 0; i < parts.lines.size(); ++i)
            ASSERT_EQ(parts.lines[i], bytes.substr(i * record, record)) << round;
    }
}

// Where the machine has the cores, the parts are loaded at once, the file left at its end;
// a budget too small for all the lines leaves it to the load one step at a time, which stops
// exactly where it runs out.
TEST_F(LoadFile, LoadingInPartsIsAllOrNothing) {
    std::string bytes;
    for (int i = 0; bytes.size() < LOAD_IN_PARTS_FROM; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    write_file("input", bytes);
    Loaded parts{};
    size_t rest = 0;
    if (worker_count(2) == 2) {
        ASSERT_TRUE(loaded_in_parts(bytes.size(), 0, parts, rest));
        EXPECT_EQ(rest, bytes.size());
        EXPECT_EQ(parts.lines.back(), "line " + std::to_string(parts.lines.size() - 1));
        // With a budget for the block but not for its lines, nothing is loaded in parts.
        far_set_budget(bytes.size() * 2);
        EXPECT_FALSE(loaded_in_parts(bytes.size(), 0, parts, rest));
        far_set_budget(0);
    }
    far_set_budget(bytes.size() * 2);
    Loaded got = load(bytes);
    far_set_budget(0);
    EXPECT_EQ(got.result, 1);
    ASSERT_GT(got.lines.size(), 1000u);
    for (size_t i = 0; i < got.lines.size(); ++i)
        ASSERT_EQ(got.lines[i], "line " + std::to_string(i));
}

TEST_F(LoadFile, BinaryRecords) {
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes += static_cast<char>(i % 3 == 0 ? '\n' : i);
    struct Case {
        int16_t record_length;
        std::vector<size_t> lengths;
    } cases[] = {
        {64, {64, 36}}, {10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
        {1024, {100}},  {1039, {64, 36}}, // above 1024: the default
        {-5, {64, 36}}, {0, {64, 36}},
    };
    for (const Case& c : cases) {
        mode_settings.TrimTrailingBlanks = 1;
        Loaded got = load(bytes, BINARY_MODE, c.record_length);
        EXPECT_EQ(got.result, 0);
        EXPECT_EQ(got.mode, EOL_BINARY);
        EXPECT_EQ(mode_settings.TrimTrailingBlanks, 0);
        std::string joined;
        std::vector<size_t> lengths;
        for (const std::string& line : got.lines) {
            lengths.push_back(line.size());
            joined += line;
        }
        EXPECT_EQ(lengths, c.lengths) << c.record_length;
        EXPECT_EQ(joined, bytes);
    }
}

TEST_F(LoadFile, BinaryRecordsAcrossBlocks) {
    std::string bytes(300001, 'r');
    for (size_t i = 0; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(i & 0xFF);
    Loaded got = load(bytes, BINARY_MODE, 1000);
    ASSERT_EQ(got.lines.size(), 301u);
    std::string joined;
    for (const std::string& line : got.lines)
        joined += line;
    EXPECT_EQ(joined, bytes);
    EXPECT_EQ(got.lines.back().size(), 1u);
}

TEST_F(LoadFile, OutOfMemoryKeepsTheLinesReadSoFar) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    far_set_budget(40000);
    Loaded got = load(bytes);
    far_set_budget(0);
    EXPECT_EQ(got.result, 1);
    ASSERT_GT(got.lines.size(), 100u);
    ASSERT_LT(got.lines.size(), 5000u);
    for (size_t i = 0; i < got.lines.size(); ++i)
        ASSERT_EQ(got.lines[i], "line " + std::to_string(i));
}

TEST_F(LoadFile, FailuresLoadNothing) {
    auto* file = new FileInfo{};
    int16_t mode = TEXT_MODE;
    EXPECT_EQ(load_file("no-such-file", file, mode, 0), -1);
    EXPECT_EQ(file->first_line, nullptr);
    EXPECT_EQ(file->undo_bottom, nullptr);
    EXPECT_EQ(load_file(".", file, mode, 0), -1);         // a directory
    EXPECT_EQ(load_file("/dev/zero", file, mode, 0), -1); // a device has no end
    EXPECT_EQ(file->first_line, nullptr);
    // Reading the process's own memory from address 0 fails with EIO: a real read error.
    EXPECT_EQ(load_file("/proc/self/mem", file, mode, 0), -1);
    free_file(file);
}

// The load tells what it met rather than saying it: the opening shows the message.
TEST_F(LoadFile, EachOutcomeHasItsNote) {
    write_file("small", "a\nb\n");
    write_file("big", std::string(100000, 'x') + "\n" + std::string(100000, 'y') + "\n");
    struct Case {
        const char* name;
        size_t budget; // 0: no limit
        int16_t result;
        LoadNote note;
    } cases[] = {
        {"small", 0, 0, LoadNote::NONE},        {"no-such-file", 0, -1, LoadNote::NOT_LOADED},
        {"/dev/zero", 0, -1, LoadNote::DEVICE}, {"/proc/self/mem", 0, -1, LoadNote::READ_ERROR},
        {"big", 150000, 1, LoadNote::TOO_BIG},
    };
    for (const Case& c : cases) {
        auto* file = new FileInfo{};
        int16_t mode = TEXT_MODE;
        LoadNote note = LoadNote::STOPPED;
        far_set_budget(c.budget);
        EXPECT_EQ(load_file(c.name, file, mode, 0, &note), c.result) << c.name;
        far_set_budget(0);
        EXPECT_EQ(note, c.note) << c.name;
        free_file(file);
    }
}

TEST_F(LoadFile, AFifoWithoutAWriterLoadsEmptyAtOnce) {
    auto* file = new FileInfo{};
    int16_t mode = TEXT_MODE;
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_EQ(load_file("pipe", file, mode, 0), 0);
    EXPECT_EQ(file->line_count, 0);
    EXPECT_EQ(file->loaded_in_part, 0);
    free_file(file);
}

TEST_F(LoadFile, AppendLineKeepsOrderAndLinks) {
    FileInfo* file = make_file({"a"});
    int16_t status = 0;
    LineNode* b = new_line_node(status);
    LineNode* start = new_line_node(status);
    append_line(file, file->last_line, b);      // before the sentinel: the end of the file
    append_line(file, file->first_line, start); // after line 1
    EXPECT_EQ(file->first_line->next(), start);
    EXPECT_EQ(start->next(), b);
    EXPECT_EQ(b->next(), file->last_line);
    EXPECT_EQ(file->last_line->prev(), b);
    EXPECT_EQ(b->prev(), start);

    FileInfo* empty = make_file({});
    LineNode* only = new_line_node(status);
    append_line(empty, empty->last_line, only);
    EXPECT_EQ(empty->first_line, only);
    EXPECT_EQ(only->prev(), nullptr);
}

TEST_F(LoadFile, LinesOfARegularFileShareOneBlockThatGoesWithThem) {
    // Lines point into the file's text as read, rather than each holding a copy; the block
    // is given back when the last of them is freed.
    far_set_budget(1 << 20);
    size_t before = far_budget_left();
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    write_file("shared", text);
    auto* file = new FileInfo{};
    int16_t mode = TEXT_MODE;
    ASSERT_EQ(load_file("shared", file, mode, 0), 0);
    ASSERT_EQ(file->line_count, 200);
    const char* first = file->first_line->text();
    const LineNode* last = file->last_line->prev();
    EXPECT_EQ(last->text() - first, static_cast<ptrdiff_t>(text.rfind("line 199")));
    EXPECT_EQ(std::string(last->text(), last->length()), "line 199");
    free_file(file);
    EXPECT_EQ(far_budget_left(), before);
    far_set_budget(0);
}
