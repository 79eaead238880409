// Menu choice 4: the default modes form.
#include "config/default_modes.hpp"

#include "config/executable_image.hpp"
#include "config/glyph_text.hpp"
#include "config/screen_commit.hpp"
#include "config/screen_keys.hpp"
#include "platform/plain_key.hpp"
#include "platform/video.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Runs a full-screen form over a copy of the ModeSettings block: the block is read once, the
// arrows change the copy, and F10 writes it back and commits, while F3 and Esc drop it. Each row
// comes from one FORM entry, whose rule picks the stepping in mode_step and whose texts decide
// what mode_value_text shows. A field number is both the FORM index and the row less FIRST_ROW, so
// the table's order is the screen's order. The margin rules read each other's fields, so a step
// may depend on the whole form and not on one value.
enum class Rule {
    ON_OFF,
    TAB_SIZE,
    ONE_OR_TWO, // EndOfLineStyle, InitialCaseMode
    WRAP,
    MARGIN, // LeftMargin, ParagraphMargin
    RIGHT_MARGIN,
    DATE,
};

constexpr int MARGIN_SHOWN = 1; // margins are stored 0-based and shown 1-based

// An entry with neither texts[0] nor texts[1] counts as a number. The texts of one field are
// padded to equal length, so that a short one fully covers a longer one on the screen; a new text
// must keep that width.
struct FormField {
    const char* label;
    int16_t ModeSettings::*field;
    Rule rule;
    int shown_offset;      // added to a number shown
    const char* texts[6];  // the text of each stored value, from 0; nullptr past the last
    const char* zero_text; // for a value of 0 without a text of its own; nullptr: nothing
};

constexpr int FIRST_ROW = 3;
constexpr int VALUE_COL = 36;
constexpr uint8_t CURRENT_ATTRIBUTE = 0x70;
constexpr int VALUE_ROOM = 6; // cells cleared before a value is written: "-32768"

constexpr FormField FORM[MODE_FORM_FIELDS] = {
    {"            Insert/Overwrite mode: ",
     &ModeSettings::InsertMode,
     Rule::ON_OFF,
     0,
     {"Overwrite", "Insert   "},
     nullptr},
    {"                      Indent mode: ",
     &ModeSettings::IndentMode,
     Rule::ON_OFF,
     0,
     {"Indent off", "Indent on "},
     nullptr},
    {"                Physical Tab Size: ",
     &ModeSettings::PTabSize,
     Rule::TAB_SIZE,
     0,
     {},
     nullptr},
    {"                 Logical Tab Size: ",
     &ModeSettings::LTabSize,
     Rule::TAB_SIZE,
     0,
     {},
     nullptr},
    {"                   Smart tab mode: ",
     &ModeSettings::SmartTabMode,
     Rule::ON_OFF,
     0,
     {"Off", "On "},
     nullptr},
    {"                ^Z at end of file: ",
     &ModeSettings::ControlZ,
     Rule::ON_OFF,
     0,
     {"No ^Z   ", "Write ^Z"},
     nullptr},
    {"       End of line on file output: ",
     &ModeSettings::EndOfLineStyle,
     Rule::ONE_OR_TWO,
     0,
     {nullptr, "CRLF", "LF  "},
     nullptr},
    {"                   Trailing space: ",
     &ModeSettings::TrimTrailingBlanks,
     Rule::ON_OFF,
     0,
     {"No Trim", "Trim   "},
     nullptr},
    {"    Display end of line character: ",
     &ModeSettings::DisplayEndOfLine,
     Rule::ON_OFF,
     0,
     {"Off", "On "},
     nullptr},
    {"                   Word wrap mode: ",
     &ModeSettings::WordWrapMode,
     Rule::WRAP,
     0,
     {"Off                ", "Fixed margins      ", "Dynamic left margin"},
     nullptr},
    {"                      Left margin: ",
     &ModeSettings::LeftMargin,
     Rule::MARGIN,
     MARGIN_SHOWN,
     {},
     nullptr},
    {"                 Paragraph margin: ",
     &ModeSettings::ParagraphMargin,
     Rule::MARGIN,
     MARGIN_SHOWN,
     {},
     nullptr},
    {"                     Right margin: ",
     &ModeSettings::RightMargin,
     Rule::RIGHT_MARGIN,
     MARGIN_SHOWN,
     {},
     nullptr},
    {"               Insert cursor size: ",
     &ModeSettings::CursorStyle,
     Rule::ON_OFF,
     0,
     {"Small Insert Cursor", "Big Insert Cursor  "},
     nullptr},
    {"         Create .bak backup files: ",
     &ModeSettings::Backups,
     Rule::ON_OFF,
     0,
     {"No .bak files    ", "Create .bak files"},
     nullptr},
    {"           Ruler at top of window: ",
     &ModeSettings::Ruler,
     Rule::ON_OFF,
     0,
     {"No ruler  ", "Show ruler"},
     nullptr},
    {"                       Date style: ",
     &ModeSettings::DateStyle,
     Rule::DATE,
     0,
     {"MM_DD_YY  ", "DD_MM_YY  ", "YY_MM_DD  ", "MM_DD_YYYY", "DD_MM_YYYY", "YYYY_MM_DD"},
     nullptr},
    {"                       Time style: ",
     &ModeSettings::TimeStyle,
     Rule::ON_OFF,
     0,
     {"12_HOUR", "24_HOUR"},
     nullptr},
    {"         Initial search\\sort case: ",
     &ModeSettings::InitialCaseMode,
     Rule::ONE_OR_TWO,
     0,
     {nullptr, "IGNORE", "MATCH "},
     "      "},
};

constexpr int TAB_LIMIT = 520;
constexpr int RIGHT_MARGIN_TOP = 1038;
constexpr int RIGHT_MARGIN_WRAP = 1040;
constexpr int WRAP_MODES = 3;
constexpr int DATE_STYLES = 6;

constexpr const char* HELP_ROW = "  ←, → = change values   ↑, ↓ = move cursor   F3 = Quit   "
                                 "F10 = Save and Quit";

// Plus or minus one; past top Right gives 0, below 0 Left gives top (a value stored above top
// comes down one by one).
int cycle(int value, bool right, int top) {
    // With top 2, Right runs 0, 1, 2, 0 and Left from 0 gives 2. A negative stored value climbs by
    // one with Right, but Left takes it straight to top.
    if (right)
        return value + 1 > top ? 0 : value + 1;
    return value - 1 < 0 ? top : value - 1;
}

// Testing texts[1] too keeps the fields stored as 1 or 2, whose texts[0] is null, from being taken
// for numbers.
bool is_number(const FormField& f) {
    return f.texts[0] == nullptr && f.texts[1] == nullptr;
}

// The cells a field's texts take, for a value without one.
int text_width(const FormField& f) {
    // The first text found stands for all of them, as they share one width: EndOfLineStyle skips
    // its null entry and gives 4 from "CRLF".
    for (const char* text : f.texts)
        if (text != nullptr)
            return static_cast<int>(std::strlen(text));
    return 0;
}

void show_value(const ModeSettings& form, int field, uint8_t attr) {
    char text[32];
    int row = FIRST_ROW + field;
    char blanks[VALUE_ROOM + 1];
    std::memset(blanks, ' ', VALUE_ROOM);
    blanks[VALUE_ROOM] = '\0';
    // The test comes before any drawing, so a value that writes nothing leaves the cells as they
    // were.
    if (!mode_value_text(field, form.*FORM[field].field, text, sizeof text))
        return;
    // A number that shrinks, or a value written after one, leaves no digits behind.
    put_text(blanks, row, VALUE_COL, PLAIN_ATTRIBUTE);
    // Only the text's own cells take attr; the cleared cells beyond it stay plain, so a tab size
    // of 5 is highlighted three cells wide.
    put_text(text, row, VALUE_COL, attr);
}

void show_current(const ModeSettings& form, int field) {
    show_value(form, field, CURRENT_ATTRIBUTE);
    // set_cursor takes the column first, put_text the row first.
    set_cursor(VALUE_COL, FIRST_ROW + field);
}
} // namespace

bool mode_value_text(int field, int value, char* out, int size) {
    const FormField& f = FORM[field];
    // A left margin stored as 4 is written as "5" and two blanks. The number is not range-checked,
    // so an odd stored value shows as it is.
    if (is_number(f)) {
        // Written over three blanks: short numbers keep them, long ones run on.
        std::snprintf(out, static_cast<std::size_t>(size), "%-3d", value + f.shown_offset);
        return true;
    }
    // The bound 6 is the size of texts. A value outside it, or one whose entry is null, goes on to
    // the cases for a missing text.
    const char* text = value >= 0 && value < 6 ? f.texts[value] : nullptr;
    // A stored 0 differs between the two fields of this rule: InitialCaseMode gets its six blanks,
    // EndOfLineStyle has no zero_text and returns false.
    if (text == nullptr && value == 0 && f.rule == Rule::ONE_OR_TWO) {
        if (f.zero_text == nullptr)
            return false;
        text = f.zero_text;
    }
    if (text == nullptr) {
        // Blanks as wide as the field's texts wipe out the previous one, cut so that the NUL still
        // fits: an EndOfLineStyle of 5 gives four blanks.
        int width = std::min(text_width(f), size - 1);
        std::memset(out, ' ', static_cast<std::size_t>(width));
        out[width] = '\0';
        return true;
    }
    std::snprintf(out, static_cast<std::size_t>(size), "%s", text);
    return true;
}

// Works out the new value without storing it; the caller puts it into the form. The form is passed
// whole because the margin rules compare against the other margins.
int mode_step(const ModeSettings& form, int field, bool right) {
    const FormField& f = FORM[field];
    int value = form.*f.field;
    int left_margin = form.LeftMargin;
    int paragraph = form.ParagraphMargin;
    int right_margin = form.RightMargin;
    switch (f.rule) {
    case Rule::ON_OFF:
        // With two states the direction does not matter; a stored value other than 0 or 1 goes to
        // 0 first.
        return value == 0 ? 1 : 0;
    case Rule::TAB_SIZE:
        // The range is 1 to 520 and wraps at both ends: Right from 520 gives 1, Left from 1 gives
        // 520. A stored 0 becomes 1 with Right and 520 with Left.
        if (right)
            return value < TAB_LIMIT ? value + 1 : 1;
        return value > 1 ? value - 1 : TAB_LIMIT;
    case Rule::ONE_OR_TWO:
        // Whatever is not 1 becomes 1, so a stored 0 enters the pair at 1 with either arrow.
        return value == 1 ? 2 : 1;
    case Rule::WRAP:
        return cycle(value, right, WRAP_MODES - 1);
    case Rule::DATE:
        return cycle(value, right, DATE_STYLES - 1);
    case Rule::MARGIN:
        // The right margin is the bound here: with it stored as 70, Left from 0 gives 69.
        if (right)
            return value < right_margin ? value + 1 : 0;
        // A right margin stored as 0 would give -1: the margin stays at 0 then.
        return value > 0 ? value - 1 : std::max(right_margin - 1, 0);
    case Rule::RIGHT_MARGIN:
        // Past the top the value restarts at the larger of the other two margins: with those at 4
        // and 8, Right from 1038 gives 8.
        if (right)
            return value < RIGHT_MARGIN_TOP ? value + 1 : std::max(left_margin, paragraph);
        // Both tests must hold, so Left never steps down onto either of the other margins: with
        // those at 4 and 8, 10 goes to 9, and 9 wraps to 1040.
        return value > left_margin + 1 && value > paragraph + 1 ? value - 1 : RIGHT_MARGIN_WRAP;
    }
    return value;
}

void set_default_modes() {
    ModeSettings form;
    read_block(MODES_OFFSET, &form, sizeof form);

    clear_screen();
    // Hidden while the form is drawn; show_current places it on the first field afterwards.
    set_cursor(HIDDEN_CURSOR, HIDDEN_CURSOR);
    put_text("                      Default editor modes ", 1, 0, PLAIN_ATTRIBUTE);
    put_text(" ", 2, 0, PLAIN_ATTRIBUTE);
    for (int field = 0; field < MODE_FORM_FIELDS; ++field) {
        put_text(FORM[field].label, FIRST_ROW + field, 0, PLAIN_ATTRIBUTE);
        show_value(form, field, PLAIN_ATTRIBUTE);
    }
    put_text("  ", FIRST_ROW + MODE_FORM_FIELDS, 0, PLAIN_ATTRIBUTE);
    // The arrows in HELP_ROW are UTF-8 and need the code page conversion; the labels are plain
    // ASCII and go through put_text directly.
    put_glyph_text(HELP_ROW, FIRST_ROW + MODE_FORM_FIELDS + 1, 0, PLAIN_ATTRIBUTE);

    int current = 0;
    show_current(form, current);
    for (;;) {
        int key = read_key();
        // Returning here skips write_block, so the changes made in the form are lost and the image
        // stays as it was.
        if (key == screen_key::F3 || key == screen_key::ESC) {
            clear_screen();
            return;
        }
        if (key == screen_key::F10)
            break;
        if (key == screen_key::DOWN || key == screen_key::ENTER || key == screen_key::UP) {
            // The field being left is redrawn plain before current moves, or its highlight would
            // stay behind.
            show_value(form, current, PLAIN_ATTRIBUTE);
            // Up adds 18 instead of subtracting 1, which keeps the left side of % from going
            // negative: from field 0 it gives 18, and Down from 18 gives 0.
            current =
                (current + (key == screen_key::UP ? MODE_FORM_FIELDS - 1 : 1)) % MODE_FORM_FIELDS;
            show_current(form, current);
        } else if (key == screen_key::LEFT || key == screen_key::RIGHT) {
            // The cast loses nothing, as each rule of mode_step gives a result within int16_t for
            // fields of that type.
            form.*FORM[current].field =
                static_cast<int16_t>(mode_step(form, current, key == screen_key::RIGHT));
            show_current(form, current);
        }
    }
    // The fields the form does not show are carried through from the block as read.
    write_block(MODES_OFFSET, &form, sizeof form);
    commit_screen();
}
