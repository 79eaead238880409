// Fuzz target: random terminal input through the key decoder.
#include "platform/key_decoder.hpp"

#include <cstdlib>

namespace {

// A reading is well formed when the editor's tables could hold it: a character with a
// main-block scan, a grey key (E0h), scan 0 text, or no character with a key's scan.
bool well_formed(BiosReading r) {
    bool known_shift_bits =
        (r.shift & ~(LEFT_SHIFT | CTRL_DOWN | ALT_DOWN | NUM_LOCK | CAPS_LOCK)) == 0;
    bool scan_in_range = r.scan <= 0xA6 || r.scan == 0xE0;
    return known_shift_bits && scan_in_range && r.word() != 0xFFFF;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the options, as a terminal would set them.
    DecoderOptions options;
    options.erase_byte = data[0] & 1 ? 0x08 : 0x7F;
    options.linux_console = data[0] & 2;
    options.utf8 = !(data[0] & 4);
    KeyDecoder decoder(options);
    size_t at = 1;
    while (at < size) {
        // Bit 3 settles waiting prefixes at once; otherwise the rest arrives in one read.
        bool final = data[0] & 8;
        DecodeResult r = decoder.decode(data + at, size - at, final);
        if (r.status == DecodeStatus::NEED_MORE) {
            if (r.consumed != 0)
                std::abort();
            r = decoder.decode(data + at, size - at, true);
        }
        if (r.status == DecodeStatus::NEED_MORE || r.consumed == 0 || r.consumed > size - at)
            std::abort(); // a settled decode must always make progress
        if (r.status == DecodeStatus::KEY && !well_formed(r.reading))
            std::abort();
        at += r.consumed;
    }
    return 0;
}
