// The one key reader: every key the editor reads comes through read_key, which is also the
// one place that hands keys to a macro recording and takes them from a playing macro.
#pragma once

#include <cstdint>

// What a reader's key is subject to. The loop's keys and prompt answers are recorded; prompt
// answers come from a playing macro. Questions, warnings and other one-key waits are neither.
enum KeyRules : uint8_t {
    KEY_PLAIN = 0,
    KEY_RECORDED = 1,      // handed to the recording in progress, reported on the given row
    KEY_FROM_MACRO = 2,    // taken from the playing macro while one plays
    KEY_PASTE_AS_TEXT = 4, // a pasted key is recorded as what pasted_answer_key makes of it
};

// What a pasted key types into a prompt's answer: a character is itself, a tab is a tab
// character; a line break and any other key type nothing (-1).
int16_t pasted_answer_key(int16_t key);

// Waits for a key (or takes it from the playing macro) and returns its KeyCode. Recorded keys
// are stored in EditorStatus key first.
//
// With KEY_FROM_MACRO, while a macro plays, the key is that of the record after macro_record,
// which becomes the current one; a key bound to PlayBack is returned without moving on, so
// that playback runs it after the prompt; with no next record the key is Esc. Otherwise a
// typed key bound to PlayBack (Enter and Esc never count as one) is not returned: its macro's
// keys are, one by one, until they run out or end_prompt_expansion; neither is recorded.
int16_t read_key(unsigned rules, int row = -1);

// Ends the feeding of a macro whose key was typed into a prompt; the prompt calls it when it
// ends, so that no key of it is left for the next one.
void end_prompt_expansion();

// While one lives, keys are not handed to the recording: the prompts of the commands that
// are themselves never recorded (saving and loading the macro file).
class RecordingSuspended {
public:
    RecordingSuspended();
    ~RecordingSuspended();
    RecordingSuspended(const RecordingSuspended&) = delete;
    RecordingSuspended& operator=(const RecordingSuspended&) = delete;

private:
    bool m_was_suspended;
};

// The recording hook: appends EditorStatus key to the recording in progress; a full buffer is
// reported on row.
void record_stroke(int row);
