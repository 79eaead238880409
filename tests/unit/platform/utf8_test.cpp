// The UTF-8 check of a text, whole, fed in pieces or joined from pieces checked apart, against
// a decode one character at a time.
#include "platform/utf8.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {
struct Verdict {
    bool valid;
    bool multibyte;
    bool operator==(const Verdict&) const = default;
};

Verdict decoded(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    bool multibyte = false;
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        size_t used;
        if (decode_utf8(bytes + i, text.size() - i, cp, used) != Utf8::OK)
            return {false, false};
        multibyte = multibyte || used > 1;
        i += used;
    }
    return {true, multibyte};
}

Verdict verdict(Utf8Check& check) {
    check.finish();
    return {check.valid(), check.valid() && check.multibyte()};
}

// Texts of ASCII runs (long enough for the checks by block) among sequences good and bad:
// every lead, continuations too few and too many, the edges of overlong forms, surrogates
// and U+10FFFF.
std::string random_text(std::mt19937& random) {
    static const char* const pieces[] = {
        "\xC3\xA9",
        "\xE2\x95\x94",
        "\xF0\x9F\x98\x80",
        "\xF4\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xED\x9F\xBF",
        "\xED\xA0\x80",
        "\xE0\xA0\x80",
        "\xE0\x9F\xBF",
        "\xF0\x90\x80\x80",
        "\xF0\x8F\xBF\xBF",
        "\xC2\x80",
        "\xC1\xBF",
        "\xC0\x80",
        "\x80",
        "\xBF",
        "\xC3",
        "\xE2\x95",
        "\xF0\x9F\x98",
        "\xF5\x80\x80\x80",
        "\xFF",
        "\xEF\xBF\xBF",
        "\xE1\x80\x80\x80",
        "\xDF\xBF",
    };
    std::string text;
    size_t length = random() % 300;
    while (text.size() < length) {
        if (random() % 4 == 0) {
            text += pieces[random() % std::size(pieces)];
        } else {
            text.append(random() % 70, 'a');
            text += '\n';
        }
    }
    return text;
}
} // namespace

TEST(Utf8, TheCheckAgreesWithTheDecoderWholeFedAndJoined) {
    std::mt19937 random(7);
    int valid = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = random_text(random);
        // Mostly bad texts are of little use: keep many whole sequences.
        if (round % 2 == 0)
            text = decoded(text).valid ? text : std::string(text.size() % 97, 'x') + "\xC3\xA9";
        Verdict expected = decoded(text);
        valid += expected.valid ? 1 : 0;
        Utf8Check whole;
        whole.feed(text.data(), text.size());
        ASSERT_EQ(verdict(whole), expected) << round;
        // Cut in three at random: fed in turn, and each checked alone then joined.
        size_t a = text.empty() ? 0 : random() % (text.size() + 1);
        size_t b = a + (text.size() == a ? 0 : random() % (text.size() - a + 1));
        size_t cuts[] = {0, a, b, text.size()};
        Utf8Check fed;
        Utf8Check joined;
        for (int k = 0; k < 3; ++k) {
            const char* piece = text.data() + cuts[k];
            size_t length = cuts[k + 1] - cuts[k];
            fed.feed(piece, length);
            joined.take(piece, length, check_utf8_piece(piece, length));
        }
        ASSERT_EQ(verdict(fed), expected) << round << " cut at " << a << ", " << b;
        ASSERT_EQ(verdict(joined), expected) << round << " cut at " << a << ", " << b;
    }
    EXPECT_GT(valid, 5000);
}

// A character beyond ASCII that only the join of two pieces completes.
TEST(Utf8, ACharacterAcrossPiecesIsMultibyte) {
    std::string text = std::string(100, 'a') + "\xE2\x95\x94" + std::string(100, 'b');
    for (size_t cut = 100; cut <= 103; ++cut) {
        Utf8Check fed;
        fed.feed(text.data(), cut);
        fed.feed(text.data() + cut, text.size() - cut);
        EXPECT_EQ(verdict(fed), (Verdict{true, true})) << cut;
        Utf8Check joined;
        joined.take(text.data(), cut, check_utf8_piece(text.data(), cut));
        joined.take(text.data() + cut, text.size() - cut,
                    check_utf8_piece(text.data() + cut, text.size() - cut));
        EXPECT_EQ(verdict(joined), (Verdict{true, true})) << cut;
    }
}
