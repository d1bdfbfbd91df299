// Text from outside as messages show it: nothing a terminal acts on, a bounded
// length, and readable text left as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/escape.h"

namespace {

TEST(Escape, ControlBytesAndBrokenUtf8AreWrittenAsHexAndTextStays) {
    struct Case {
        std::string in, shown;
    };
    const std::vector<Case> cases = {
        {"javascript:alert(1)", "javascript:alert(1)"},
        {"\x1b]0;pwned\x07\x1b[2J", "\\x1b]0;pwned\\x07\\x1b[2J"},
        {"a\nb\rc\td\x7f", "a\\x0ab\\x0dc\\x09d\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {std::string("nul") + '\0' + "!", "nul\\x00!"},
        // Readable UTF-8 stays; the C1 controls (CSI is U+009B) do not.
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xa3", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xa3"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},
        // A lone 8-bit CSI, an overlong slash, a surrogate, a sequence cut short, beyond U+10FFFF.
        {"\x9b" "2J", "\\x9b2J"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        // At most 200 bytes of the input, cut between two characters.
        {std::string(250, 'x'), std::string(200, 'x') + "..."},
        {std::string(199, 'x') + "\xc3\xa9" + "y", std::string(199, 'x') + "..."},
        {std::string(200, 'x'), std::string(200, 'x')},
        {std::string(4 << 20, '\x1b'), [] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += "\\x1b";
             return s + "...";
         }()},
    };
    for (const Case& c : cases) EXPECT_EQ(host::shown(c.in), c.shown) << c.shown;
}

TEST(Escape, TheQuotedFormWritesQuotesAndBackslashesAsAScriptDoes) {
    EXPECT_EQ(host::shownQuoted("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\"");
    EXPECT_EQ(host::shownQuoted("\x1b]0;X\x07"), "\"\\x1b]0;X\\x07\"");
    EXPECT_EQ(host::shownQuoted(std::string(300, 'q')), "\"" + std::string(200, 'q') + "\"...");
}

}  // namespace
