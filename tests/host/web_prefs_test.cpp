// The browser store's book of what IndexedDB is owed: changed keys go in one
// transaction, later changes join the next, and a failed transaction or a lost
// connection owes the whole profile.
#include "host/webloop/web_prefs.h"

#include <gtest/gtest.h>

namespace {

using host::webloop::parseRecords;
using host::webloop::recordsText;
using host::webloop::WebPrefs;
using Records = std::map<std::string, std::int32_t>;

TEST(WebPrefs, ACommitOwesOnlyWhatItChangedAndLaterChangesJoinTheNextTransaction) {
    WebPrefs p({{"Money", 10}, {"Level", 2}}, true);
    EXPECT_FALSE(p.owed());
    p.set("Money", 10);  // unchanged: no write
    p.commit();
    EXPECT_FALSE(p.owed());
    p.set("Money", 60);
    p.set("xBigBariers", 2);
    p.commit();
    ASSERT_TRUE(p.owed());
    // Taking hands over the changed keys as one batch and marks it in flight. Level is absent
    // because nothing set it, and Money carries its new value, 60, rather than the 10 it was
    // loaded with.
    EXPECT_EQ(p.take(), (Records{{"Money", 60}, {"xBigBariers", 2}}));
    EXPECT_TRUE(p.inFlight());
    p.set("Money", 40);
    p.commit();
    p.landed(true);
    // The second commit came while the first batch was in flight, so its 40 waits for landed().
    // Success settles the first batch, and xBigBariers is not sent again.
    EXPECT_EQ(p.take(), (Records{{"Money", 40}}));
}

TEST(WebPrefs, AFailedTransactionOwesTheWholeProfile) {
    WebPrefs p({{"Money", 10}, {"Level", 2}}, true);
    p.set("Money", 11);
    p.commit();
    (void)p.take();
    p.landed(false);
    // Level was never set, yet it is owed too: after a failure the batch is the full profile with
    // current values, not a retry of Money alone.
    EXPECT_EQ(p.take(), (Records{{"Level", 2}, {"Money", 11}}));
}

TEST(WebPrefs, ALostConnectionOwesTheWholeProfileAndAReloadOwesNothing) {
    WebPrefs p({{"Money", 10}}, true);
    p.oweAll();
    EXPECT_EQ(p.take(), (Records{{"Money", 10}}));
    p.landed(true);
    p.set("Money", 99);
    p.commit();
    // Reloading replaces the values and drops what was owed, so the committed 99 is never taken
    // and Money reads 500.
    p.reload({{"Money", 500}, {"HighScore", 7}});
    EXPECT_FALSE(p.owed());
    EXPECT_EQ(p.get("Money"), 500);
    EXPECT_FALSE(p.dirty());
}

TEST(WebPrefs, WithoutABrowserStoreNothingIsEverOwed) {
    WebPrefs p({}, false);
    p.set("Money", 5);
    p.commit();
    EXPECT_FALSE(p.owed());
    EXPECT_EQ(p.get("Money"), 5);
}

TEST(WebRecords, KeysOfAnyBytesAndTheEndsOf32BitsTravelBothWays) {
    const Records r{{"Money", INT32_MIN}, {"a b%c\n=", INT32_MAX}, {"\xc3\xa9t\xc3\xa9", 0}, {"", -1}};
    EXPECT_EQ(parseRecords(recordsText(r)), r);
    // A space separates key from value and a newline ends the record, so a space inside a key is
    // written as %20.
    EXPECT_EQ(recordsText({{"a b", 3}}), "a%20b 3\n");
}

TEST(WebRecords, LinesThatDoNotReadAreLeftOut) {
    // Each bad line fails alone, and the good last line is still read. 2147483648 is one past
    // INT32_MAX, %G1 is not hexadecimal, and %4 is cut short.
    EXPECT_EQ(parseRecords("Money 5\nnospace\nLevel 2147483648\nBad%G1 3\nCut%4 3\nx 1.5\ny \nz -\nHighScore -7"),
              (Records{{"Money", 5}, {"HighScore", -7}}));
}

}  // namespace
