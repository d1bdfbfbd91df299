// A long session, recorded as the window records one, replays headless to the
// state it ended in: the recording's size limit and the driver's agree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "host/ads.h"
#include "host/game.h"
#include "host/headless/driver.h"
#include "host/prefs.h"
#include "host/recording.h"
#include "host/session.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Game.h"
#include "scenes/Recordings.h"

namespace {

namespace fs = std::filesystem;

// 45 minutes of play, with the pointer moving in every frame.
constexpr std::uint64_t kFrames = 160'703;

TEST(LongRecording, FortyFiveMinutesOfPointerMovesReplay) {
    const game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    prefs.set("Level", 1);
    prefs.set("Attemps", 3);
    prefs.set("xHearts", 3);
    prefs.commit();
    host::ScriptedAds ads;
    // As the window's house adverts are.
    ads.setReady("rewardedVideo", true);
    ads.setReady("video", true);
    host::RecordingWeb web;
    std::string text;
    std::uint64_t played = 0;
    {
        host::Game game({prefs, ads, web}, game::makeGame().scenes);
        game.random().reseed(9);
        host::Recording recording;
        game::beginRecording(recording, 9, prefs, "1lvl");
        host::Session session(game, game::makeGame().controls);
        session.setInputLog(&recording);
        session.setViewport(1280, 720);
        game.loadScene("1lvl");
        // The cube dragged to and fro, let go now and then, and presses wherever the pointer is.
        bool held = false;
        for (std::uint64_t f = 0; f < kFrames; ++f) {
            const float x = 640.0f + 560.0f * std::sin(static_cast<float>(f) / 47.0f);
            const float y = 420.0f + 260.0f * std::cos(static_cast<float>(f) / 113.0f);
            if (f % 600 == 5 && !held) {
                session.pointerDown({x, y});
                held = true;
            } else if (f % 600 == 400 && held) {
                session.pointerUp({x, y});
                held = false;
            }
            session.pointerMove({x, y});
            session.frame();
        }
        played = session.played();
        game::endRecording(recording, game);
        EXPECT_FALSE(recording.cut());
        text = recording.text(played);
    }
    EXPECT_EQ(played, kFrames);
    EXPECT_GT(text.size(), std::size_t{4} << 20) << "longer than an ordinary script may be";
    EXPECT_LE(text.size(), host::kMaxRecordingBytes);

    std::string dir = (fs::temp_directory_path() / "bombcube-long-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const fs::path file = fs::path(dir) / "long.play";
    ASSERT_EQ(host::saveRecording(file, text, fs::path(dir) / "profile.db", false), "");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    fields.restore();  // a fresh program starts with every field at its first value
    std::ostringstream out, err;
    EXPECT_EQ(host::headless::run(game::makeGame(), {file.string()}, out, err), host::headless::kAllHeld) << err.str();
    fields.restore();
    fs::remove_all(dir);
}

}  // namespace
