/*
 * Rewrites outside text piece by piece for a message. At each position escape asks
 * printableCharacter for a length: a character that passes is copied whole, and a length of 0
 * writes a single byte as hex and goes on at the next byte, so one bad byte does not spoil the
 * text after it. The public functions differ only in the quote they pass, where '\0' means none.
 */
#include "host/escape.h"

#include <cstdint>

namespace host {
namespace {

// The length of the valid UTF-8 character at the start of `s` that is not a C1
// control, or 0.
std::size_t printableCharacter(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto tail = [&](std::size_t i) { return i < s.size() && (b(i) & 0xc0) == 0x80; };
    // Needs a non-empty `s`; the loop in escape sees to that.
    const unsigned char c = b(0);
    if (c >= 0x20 && c < 0x7f) return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
        cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (!tail(i)) return 0;
        // Each tail byte adds six bits: c3 a9 starts as 0x03 and becomes 0x03 << 6 | 0x29 = 0xe9.
        cp = (cp << 6) | (b(i) & 0x3f);
    }
    // Overlong forms, UTF-16 surrogates, beyond U+10FFFF, and the C1 controls.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff) ||
        cp < 0xa0)
        return 0;
    return n;
}

std::string escape(std::string_view text, char quote) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = printableCharacter(text.substr(i));
        // The limit counts input bytes, so escapes can make the result longer. At i = 199 a
        // two-byte character would reach 201, and it is left out whole.
        if (i + (n ? n : 1) > kShownBytes) break;
        const auto c = static_cast<unsigned char>(text[i]);
        // Tested before n, because both characters are printable and would otherwise be copied
        // bare.
        if (c == '\\' || (quote && c == static_cast<unsigned char>(quote))) {
            // As a script writes them.
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (n == 0) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    if (quote) out = quote + out + quote;
    // Added after the closing quote, so the dots cannot be taken for part of the text.
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace

std::string shown(std::string_view text) { return escape(text, '\0'); }

std::string shownQuoted(std::string_view text) { return escape(text, '"'); }

}  // namespace host
