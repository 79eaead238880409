// Zellenbreiten: wie viele Spalten ein Zeichen auf dem Bildschirm einnimmt.
// Cell widths: how many columns a character takes on the screen.
//
//   ┌──────────┬───────┐
//   │ Zeichen  │ Breite│
//   ├──────────┼───────┤
//   │ a, é, ß  │   1   │
//   │ 中, 😀   │   2   │
//   │ ◌́ (mark) │   0   │
//   └──────────┴───────┘
#include <cstdint>
#include <string>
#include <string_view>

namespace widths {

// Ширина символа в ячейках; −1 для управляющих символов.
// Πλάτος χαρακτήρα σε κελιά.
int cells(char32_t c) {
    if (c < 0x20 || c == 0x7f) {
        return -1; // Steuerzeichen: keine Breite
    }
    if (c >= 0x0300 && c <= 0x036f) {
        return 0; // kombinierende Akzente: e + ◌́ = é
    }
    if ((c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf) ||
        (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) ||
        (c >= 0xff00 && c <= 0xff60) || (c >= 0x1f300 && c <= 0x1faff)) {
        return 2; // 全角・絵文字
    }
    return 1;
}

// Die Länge in Bytes bleibt die Länge in Bytes: „Größe“ hat 5 Zeichen und 7 Bytes.
std::size_t byte_length(std::u8string_view text) {
    return text.size();
}

// Sum of the cells of a UTF-8 string; a byte that starts no sequence counts as one cell.
int text_cells(std::string_view text) {
	int total = 0;
	for (std::size_t i = 0; i < text.size();) {
		unsigned char b = static_cast<unsigned char>(text[i]);
		int n = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
		if (i + n > text.size()) {
			n = 1; // abgeschnittene Folge → ein Byte, eine Zelle
		}
		char32_t c = n == 1 ? b : static_cast<char32_t>(b & (0x7f >> n));
		for (int k = 1; k < n; ++k) {
			c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
		}
		int w = cells(c);
		total += w < 0 ? 1 : w;
		i += static_cast<std::size_t>(n);
	}
	return total;
}

// Beispiele, die ein Test prüfen könnte (λ-Ausdrücke sind hier nicht nötig):
//   text_cells("naïve")   == 5
//   text_cells("日本語")   == 6
//   text_cells("€ → £")   == 5
constexpr char32_t EURO = U'€';
constexpr char32_t MIDDLE = U'中';
const std::string GREETING = "Grüß Gott, 你好, привет";

} // namespace widths
