// The driver's frame watch (the proof build's check of every frame's
// picture): it sees each frame a script runs, once, and none while the game
// is away; what it reports fails the script at that line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/game.h"
#include "host/headless/driver.h"
#include "scenes/Game.h"

namespace {

namespace fs = std::filesystem;

struct FrameWatch : testing::Test {
    void SetUp() override {
        file = fs::temp_directory_path() / ("bombcube-watch-" + std::to_string(getpid()) + ".play");
    }
    void TearDown() override { fs::remove(file); }
    int run(const std::string& text, const host::headless::FrameWatchMaker& maker) {
        std::ofstream(file, std::ios::binary) << text;
        std::ostringstream out;
        err.str({});
        return host::headless::run(game::makeGame(), {file.string()}, out, err, {}, maker);
    }
    fs::path file;
    std::ostringstream err;
};

TEST_F(FrameWatch, SeesEveryFrameARunningScriptRunsAndEachScriptGetsItsOwn) {
    std::vector<std::uint64_t> seen;
    int made = 0;
    auto maker = [&] {
        ++made;
        return [&](host::Game& g) {
            seen.push_back(g.frameCount());
            return std::string{};
        };
    };
    // 2 + tap's 2 + a drag of 3 held frames and its release's 1.
    const std::string text =
        "pref Level 1\npref Attemps 3\nload MainMenu\nframes 2\ntap PlayButtonMainMenu\n"
        "load 1lvl\nframes 1\ndrag player 1 -3 3\n";
    ASSERT_EQ(run(text, maker), host::headless::kAllHeld) << err.str();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(seen.size(), 9u);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i + 1) << "each frame once, in order";

    // Away, no frame runs and none is watched; the frames that take the game
    // to its freeze on the way out are not drawn, so not watched either.
    seen.clear();
    ASSERT_EQ(run("pref Level 1\npref Attemps 3\nload 1lvl\nframes 5\nbackground\nframes 10\nforeground\nframes 10\n",
                  maker),
              host::headless::kAllHeld)
        << err.str();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(FrameWatch, WhatItReportsFailsTheScriptAtItsLine) {
    auto maker = [] {
        return [](host::Game& g) { return g.frameCount() == 4 ? std::string("frame 4 is stale") : std::string{}; };
    };
    EXPECT_EQ(run("load MainMenu\nframes 3\nframes 1\nexpect scene MainMenu\n", maker),
              host::headless::kExpectationFailed);
    EXPECT_NE(err.str().find(file.string() + ":3: frame 4 is stale"), std::string::npos) << err.str();
}

}  // namespace
