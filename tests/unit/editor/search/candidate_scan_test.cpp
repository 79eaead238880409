// Search-and-seize's look into a candidate: regular files only, read in parts where they do
// not fit, a match only where a load would make it.
#include "editor/search/candidate_scan.hpp"
#include "editor/search/search_tables.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/pattern_scan.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {
class CandidateScan : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        mode_settings.InitialCaseMode = IGNORE;
        SearchPattern& p = editor_status.seize_pattern;
        std::strcpy(p.text, "Needle");
        p.undefined = 0;
        build_search_tables();
    }
    Candidate look(const char* name, bool records = false) {
        return scan_candidate(name, editor_status.seize_pattern, records);
    }

    ScratchDir m_dir;
};
} // namespace

TEST_F(CandidateScan, TellsFilesWithAndWithoutTheString) {
    const std::string part(256 * 1024, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        Candidate want;
    } cases[] = {
        {"a line holding it, in other case", "one\ntwo needle\n", Candidate::WITH},
        {"none", "one\ntwo\n", Candidate::WITHOUT},
        {"empty", "", Candidate::WITHOUT},
        {"split by a line end", "need\nle\n", Candidate::WITHOUT},
        // Longer than the buffer: matches where one part ends and the next begins.
        {"across two parts", part.substr(0, part.size() - 3) + "needle", Candidate::WITH},
        {"right after the first part", part + "needle", Candidate::WITH},
        {"only far beyond", part + part + part + "\nneedle", Candidate::WITH},
        {"beyond, across a cut", "\n" + std::string(1018, 'x') + "needle", Candidate::WITHOUT},
    };
    for (const Case& c : cases) {
        write_file("f.txt", c.bytes);
        EXPECT_EQ(look("f.txt"), c.want) << c.what;
    }
}

TEST_F(CandidateScan, PassesOverWhatIsNotARegularFile) {
    ASSERT_EQ(mkfifo("fifo", 0600), 0); // no writer: an open that blocked would never end
    ASSERT_EQ(mkdir("dir", 0700), 0);
    EXPECT_EQ(look("fifo"), Candidate::NOT_REGULAR);
    EXPECT_EQ(look("dir"), Candidate::NOT_REGULAR);
    EXPECT_EQ(look("/dev/null"), Candidate::NOT_REGULAR);
    EXPECT_EQ(look("missing"), Candidate::UNREAD);
    // A file of records is left to its loading, once it is known to be a regular file.
    write_file("p.exe", "no string here");
    EXPECT_EQ(look("p.exe", true), Candidate::WITH);
    EXPECT_EQ(look("fifo", true), Candidate::NOT_REGULAR);
}
