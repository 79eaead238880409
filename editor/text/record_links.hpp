// Records in a doubly linked list reached from a head pointer (files, windows, lines).
#pragma once

#include "editor/state/records.hpp"

// How a record's links are read and set: its fields, or a line node's packed links.
template <typename Record> Record* next_of(const Record* record) {
    return record->next;
}
template <typename Record> Record* prev_of(const Record* record) {
    return record->prev;
}
template <typename Record> void set_next_of(Record* record, Record* next) {
    record->next = next;
}
template <typename Record> void set_prev_of(Record* record, Record* prev) {
    record->prev = prev;
}
inline LineNode* next_of(const LineNode* node) {
    return node->next();
}
inline LineNode* prev_of(const LineNode* node) {
    return node->prev();
}
inline void set_next_of(LineNode* node, LineNode* next) {
    node->set_next(next);
}
inline void set_prev_of(LineNode* node, LineNode* prev) {
    node->set_prev(prev);
}

// Links record in after after, or first in the list when after is null.
template <typename Record> void link_record_after(Record*& head, Record* after, Record* record) {
    if (after == nullptr) {
        set_prev_of(record, static_cast<Record*>(nullptr));
        set_next_of(record, head);
        if (head != nullptr)
            set_prev_of(head, record);
        head = record;
        return;
    }
    set_prev_of(record, after);
    set_next_of(record, next_of(after));
    if (next_of(after) != nullptr)
        set_prev_of(next_of(after), record);
    set_next_of(after, record);
}

// Takes record out of the list; its own next and prev are left as they were.
template <typename Record> void unlink_record(Record*& head, Record* record) {
    if (prev_of(record) != nullptr)
        set_next_of(prev_of(record), next_of(record));
    else
        head = next_of(record);
    if (next_of(record) != nullptr)
        set_prev_of(next_of(record), prev_of(record));
}
