// Which addresses the web opener accepts, and what the recording opener keeps.
#include "host/web.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HostWeb, OnlyHttpAndHttpsAddressesWithoutSpacesOrControlCharactersAreWebAddresses) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"http://example.org", true},
        {"https://www.instagram.com/", true},
        {"https://example.org/a/b?q=1&r=%20#top", true},
        {"", false},
        {"example.org", false},
        {"ftp://example.org/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"javascript://http://example.org", false},
        {"mailto:someone@example.org", false},
        {"http:/example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\ta", false},
        {"https://example.org/\na", false},
        {"https://example.org/\r", false},
        {"https://example.org/\x7f", false},
        {std::string("https://example.org/") + '\0' + "x", false},
        {"https://example.org/ --flag", false},
    };
    for (const Case& c : cases) EXPECT_EQ(host::isWebAddress(c.url), c.accepted) << '"' << c.url << '"';
}

TEST(HostWeb, ARefusedAddressIsShownWithItsControlBytesEscaped) {
    // What the window's opener prints of a refused address.
    testing::internal::CaptureStderr();
    host::SystemWeb web;
    EXPECT_FALSE(web.open("file:///\x1b[31mred"));
    // Fetching the text also ends the capture, so it comes before the checks that may print
    // failures.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    // The doubled backslash makes this search for the four visible characters \x1b, where the line
    // above looks for the single raw escape byte.
    EXPECT_NE(err.find("file:///\\x1b[31mred"), std::string::npos) << err;
}

TEST(HostWeb, TheRecordingOpenerKeepsOnlyWebAddressesInOrder) {
    host::RecordingWeb web;
    EXPECT_TRUE(web.open("https://example.org/one"));
    EXPECT_FALSE(web.open("file:///etc/passwd"));
    EXPECT_FALSE(web.open("javascript:alert(1)"));
    EXPECT_FALSE(web.open("https://example.org/a b"));
    EXPECT_TRUE(web.open("http://example.org/two"));
    EXPECT_TRUE(web.open("https://example.org/one"));
    // Three of the six calls are kept, in call order. The first address appears twice because
    // repeats are recorded again, and the refused ones leave no entry or gap.
    EXPECT_EQ(web.opened(),
              (std::vector<std::string>{"https://example.org/one", "http://example.org/two", "https://example.org/one"}));
}

}  // namespace
