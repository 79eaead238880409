// Configuration files as text: the lines the reader takes, from bytes or from UTF-8.
#include "settings/config_text.hpp"

#include "platform/cp437.hpp"
#include "settings/config_line.hpp"

namespace {
constexpr int CONTROL_Z = 0x1A;
constexpr char32_t BYTE_ORDER_MARK = 0xFEFF;

// The bytes of a file as DOS text mode reads them: CR LF as LF, the end at a Ctrl-Z.
class TextModeBytes {
public:
    explicit TextModeBytes(std::FILE* file) : m_file(file) {}

    int next() {
        if (m_ended)
            return EOF;
        int c = getc_unlocked(m_file);
        if (c == EOF || c == CONTROL_Z) {
            m_ended = true;
            return EOF;
        }
        if (c == '\r') {
            int following = getc_unlocked(m_file);
            if (following == '\n')
                return '\n';
            if (following != EOF)
                ungetc(following, m_file);
        }
        return c;
    }

private:
    std::FILE* m_file;
    bool m_ended = false;
};

// The number of bytes of a UTF-8 sequence its first byte announces; 0 for a byte that
// cannot start one.
int sequence_length(int lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The code point of a whole sequence, or -1 for an overlong form, a surrogate or one past
// U+10FFFF.
long decode_sequence(const int* bytes, int length) {
    static constexpr long SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    long code_point = bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return -1;
        code_point = code_point << 6 | (bytes[i] & 0x3F);
    }
    if (code_point < SMALLEST[length] || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF))
        return -1;
    return code_point;
}

// The characters the reader takes: the bytes as they are, or UTF-8 decoded to code page 437.
class ConfigCharacters {
public:
    ConfigCharacters(std::FILE* file, bool decode) : m_bytes(file), m_decode(decode) {}

    int next() {
        if (m_pending_at < m_pending_count)
            return m_pending[m_pending_at++];
        int c = m_bytes.next();
        bool first = m_first;
        m_first = false;
        if (!m_decode || c == EOF || c < 0x80)
            return c;
        int length = sequence_length(c);
        m_pending[0] = c;
        m_pending_count = 1;
        m_pending_at = 1;
        while (m_pending_count < length) {
            int following = m_bytes.next();
            if (following == EOF)
                break;
            m_pending[m_pending_count++] = following;
        }
        long code_point =
            m_pending_count == length && length > 1 ? decode_sequence(m_pending, length) : -1;
        if (code_point == BYTE_ORDER_MARK && first) {
            m_pending_count = 0;
            return next();
        }
        uint8_t byte;
        // A byte that ends a line or a token here must come from the file itself.
        if (code_point >= 0 && cp437_from_unicode(static_cast<char32_t>(code_point), byte) &&
            byte != '\0' && byte != '\n') {
            m_pending_count = 0;
            return byte;
        }
        return m_pending[0]; // the sequence's bytes as they are
    }

private:
    TextModeBytes m_bytes;
    bool m_decode;
    bool m_first = true;
    int m_pending[4] = {};
    int m_pending_count = 0;
    int m_pending_at = 0;
};

// One line into buffer (NUL-terminated, its LF kept). False at the end of the file.
bool read_text_line(ConfigCharacters& characters, char (&buffer)[LINE_ROOM]) {
    int length = 0;
    while (length < LINE_ROOM - 1) {
        int c = characters.next();
        if (c == EOF)
            break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[length] = '\0';
    return length > 0;
}
} // namespace

ConfigTextShape scan_config_text(std::FILE* file) {
    ConfigTextShape shape;
    TextModeBytes bytes(file);
    uint32_t line = 1;
    uint64_t length = 0;
    int sequence[4];
    int expected = 0; // bytes of the sequence begun, and those taken
    int taken = 0;
    uint32_t sequence_line = 0;
    auto bad = [&shape](uint32_t at) {
        if (shape.utf8) {
            shape.utf8 = false;
            shape.bad_utf8_line = at;
        }
    };
    for (int c; (c = bytes.next()) != EOF;) {
        if (taken < expected && (c & 0xC0) == 0x80) {
            sequence[taken++] = c;
            if (taken == expected && decode_sequence(sequence, expected) < 0)
                bad(sequence_line);
        } else {
            if (taken < expected)
                bad(sequence_line); // cut short by this byte
            expected = sequence_length(c);
            taken = 1;
            sequence[0] = c;
            sequence_line = line;
            if (expected == 0) {
                bad(line);
                expected = 1;
            }
        }
        if (c == '\n') {
            ++line;
            length = 0;
        } else if (++length > shape.longest_line) {
            shape.longest_line = length;
            shape.longest_line_number = line;
        }
    }
    if (taken < expected)
        bad(sequence_line);
    shape.read_error = std::ferror(file) != 0;
    return shape;
}

bool read_configuration_lines(ConfigReader& reader, std::FILE* file, bool decode_utf8) {
    static char line[LINE_ROOM];
    ConfigCharacters characters(file, decode_utf8);
    while (read_text_line(characters, line)) {
        parse_configuration_line(reader, line);
        ++reader.config_line;
    }
    return std::ferror(file) == 0;
}
