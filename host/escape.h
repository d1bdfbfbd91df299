#pragma once
// Text that came from outside (a script's line, an option, a store's key, a
// path, an address) as a message may show it on a terminal: no byte of it can
// move the cursor, retitle the window or flood the screen.
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The most bytes of one input a message echoes; "..." stands for the rest.
inline constexpr std::size_t kShownBytes = 200;

// Printable text and valid UTF-8 as they are; control bytes (C0, DEL, C1) and
// bytes that are not valid UTF-8 as \xHH, the backslash as \\; at most
// kShownBytes bytes of `text`, cut between two characters.
std::string shown(std::string_view text);
// The same between double quotes, with the quote written \" as a script writes it.
std::string shownQuoted(std::string_view text);

}  // namespace host
