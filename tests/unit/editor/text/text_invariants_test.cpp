// The checker of the text model's invariants finds each kind of damage.
#include "editor/text/line_buffer.hpp"
#include "editor/text/text_invariants.hpp"
#include "editor/text/undo.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// Builds small text models with the fixture helpers and runs check_text_invariants over them. One
// test expects sound models to pass, before and after typing and an undo push. The other breaks
// one rule at a time in a fresh model, expects a failure with a message, then puts the saved nodes
// and counters back so that the next reset meets a list it can walk.
class TextInvariants : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
};

TEST_F(TextInvariants, ASoundModelPasses) {
    FileInfo* file = make_file({"a", "", "ccc"});
    // A second file without lines is part of the sound model, so a list holding just its sentinel
    // has to pass as well.
    make_file({});
    WindowInfo* w = make_window(file);
    std::string problem;
    EXPECT_TRUE(check_text_invariants(problem)) << problem;
    type_text(w, "xy");
    push_undo(file, "u", 1);
    EXPECT_TRUE(check_text_invariants(problem)) << problem;
}

TEST_F(TextInvariants, FindsDamage) {
    // The what text labels a failing case in the test output; it is not compared with the message
    // in problem.
    struct Case {
        const char* what;
        std::function<void(FileInfo*, WindowInfo*)> damage;
    } cases[] = {
        {"line_count", [](FileInfo* f, WindowInfo*) { ++f->line_count; }},
        {"badly linked",
         [](FileInfo* f, WindowInfo*) { f->first_line->next()->set_prev(nullptr); }},
        {"sentinel", [](FileInfo* f, WindowInfo*) { f->first_line->next()->set_length(-1); }},
        {"cycle", [](FileInfo* f, WindowInfo*) { f->first_line->next()->set_next(f->first_line); }},
        {"too long", [](FileInfo* f, WindowInfo*) { f->first_line->set_length(1041); }},
        {"no text", [](FileInfo* f, WindowInfo*) { f->first_line->next()->set_text(nullptr); }},
        {"undo_count", [](FileInfo* f, WindowInfo*) { f->undo_count = 2; }},
        {"other line", [](FileInfo* f, WindowInfo*) { load_line(f->first_line->next()); }},
        {"buffer length",
         [](FileInfo*, WindowInfo* w) {
             load_line(w->current_line);
             editor_status.buffer_length = 1041;
         }},
        {"file_count", [](FileInfo*, WindowInfo*) { ++editor_status.file_count; }},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({"a", "bb", "ccc"});
        WindowInfo* w = make_window(file);
        push_undo(file, "u", 1);
        // The damage is undone after the check, so that the next reset can free the file.
        std::vector<std::pair<LineNode*, LineNode>> lines;
        // The nodes are copied by value before the damage, while the links can still be walked.
        // After the cycle case, where the second line points back to the first, this loop would
        // not end.
        for (LineNode* n = file->first_line; n != nullptr; n = n->next())
            lines.emplace_back(n, *n);
        const int32_t line_count = file->line_count;
        const int16_t undo_count = file->undo_count;
        c.damage(file, w);
        std::string problem;
        EXPECT_FALSE(check_text_invariants(problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
        // The restore goes through the saved addresses and not along the list, whose links may be
        // the very thing that was damaged.
        for (auto& [node, saved] : lines)
            *node = saved;
        file->line_count = line_count;
        file->undo_count = undo_count;
    }
}
