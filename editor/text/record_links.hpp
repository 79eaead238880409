// Records in a doubly linked list reached from a head pointer (files, windows, lines).
#pragma once

// Links record in after after, or first in the list when after is null.
template <typename Record> void link_record_after(Record*& head, Record* after, Record* record) {
    if (after == nullptr) {
        record->prev = nullptr;
        record->next = head;
        if (head != nullptr)
            head->prev = record;
        head = record;
        return;
    }
    record->prev = after;
    record->next = after->next;
    if (after->next != nullptr)
        after->next->prev = record;
    after->next = record;
}

// Takes record out of the list; its own next and prev are left as they were.
template <typename Record> void unlink_record(Record*& head, Record* record) {
    if (record->prev != nullptr)
        record->prev->next = record->next;
    else
        head = record->next;
    if (record->next != nullptr)
        record->next->prev = record->prev;
}
