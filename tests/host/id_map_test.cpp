#include "host/id_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// The table against std::map through many sets and erases: runs of ids that
// share a home slot, erases from the middle of a run, growth, reuse after clear.
TEST(IdMap, AgreesWithAnOrderedMapThroughSetsErasesAndGrowth) {
    std::vector<int> values(4096);
    host::IdMap<int> table;
    std::map<std::uint64_t, int*> truth;
    std::mt19937_64 random(7);
    for (int round = 0; round < 20000; ++round) {
        // Few distinct ids, so erases hit present ones and runs form.
        const std::uint64_t id = 1 + random() % 600;
        int* value = &values[random() % values.size()];
        if (random() % 3 == 0) {
            table.erase(id);
            truth.erase(id);
        } else {
            table.set(id, value);
            truth[id] = value;
        }
        if (round % 97 == 0)
            for (std::uint64_t k = 0; k <= 601; ++k) {
                auto it = truth.find(k);
                ASSERT_EQ(table.find(k), it == truth.end() ? nullptr : it->second) << "id " << k << " round " << round;
            }
        ASSERT_EQ(table.size(), truth.size());
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(5), nullptr);
    table.set(5, &values[1]);
    EXPECT_EQ(table.find(5), &values[1]);
}

TEST(IdMap, IdZeroIsNeverStored) {
    int v = 0;
    host::IdMap<int> table;
    table.set(0, &v);
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(0), nullptr);
    table.erase(0);
    table.erase(3);  // absent, on an empty table
    EXPECT_EQ(table.size(), 0u);
}

}  // namespace
