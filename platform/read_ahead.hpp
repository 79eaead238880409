// Reading a big regular file on threads of its own while the caller works on what came.
#pragma once

#include "platform/files.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// Reads `reader`'s file from where it stands into buffer[0, size) on a thread of its own, with
// plain reads of the same descriptor, while further threads make the buffer's pages ready
// ahead of it. It reports no error: at the first failed or short read, or at stop(), the
// thread ends, and the file stands just after the bytes it read, so that reader.read() goes
// on from there with its own retries and error handling. The reader is not touched by the
// caller until stop() or the end of the reading.
class ReadAhead {
public:
    ReadAhead(FileReader& reader, char* buffer, size_t size);
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() { stop(); }

    // Waits until at least `want` bytes are in, or the reading ended: the bytes in so far.
    size_t wait_for(size_t want);
    // Ends the reading (after the read under way) and every thread: the bytes read in all.
    size_t stop();
    // Whether the reading has ended by itself: every byte asked for, the end or an error.
    bool ended() const { return (m_state.load(std::memory_order_acquire) & ENDED) != 0; }

private:
    static constexpr uint64_t ENDED = uint64_t{1} << 63;
    void read_all();

    int m_fd;
    char* m_buffer;
    size_t m_size;
    std::atomic<uint64_t> m_state{0}; // bytes read, with ENDED once the thread is done
    std::atomic<bool> m_stop{false};
    std::thread m_reader;
    std::vector<std::thread> m_fillers;
};
