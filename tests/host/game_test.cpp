// The frame's order and the host rules the game's scripts rely on, seen
// through probe scripts with the frame stepped by hand.
#include "host/game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/host/probe.h"

namespace {

using host::Game;
using host::ObjectDef;
using host::Vec3;
using probe::Log;
using probe::Probe;
using probe::probeOn;
using probe::Rig;
using probe::scene;

// The number of the frame being run, counting the first frame as 1.
int frameNo(const Probe& p) { return static_cast<int>(p.game().frameCount()) + 1; }

// Waits, then notes whether `target` can still be found.
host::Sequence lookAfter(Probe* p, float seconds, host::Ref target, std::string name) {
    // The target is held as a Ref and looked up only after the wait, so an object that has gone in
    // the meantime gives "misses" instead of a dangling pointer. The name is taken by value
    // because the coroutine outlives the call that started it.
    co_await host::wait(seconds);
    p->note((p->game().find(target) ? "finds " : "misses ") + name);
}

ObjectDef kinematicBox(Vec3 at) {
    ObjectDef d;
    d.position = at;
    // Kinematic, so a test places the box itself with setPosition and the pair still reports its
    // collision.
    d.body = host::BodyDef{.type = host::BodyType::Kinematic};
    return d;
}

// ---------------------------------------------------------------- loading

TEST(HostLoad, RunsEveryCreationCallThenEveryStartCallInSceneOrder) {
    // The log is declared before the rig in these tests because the scene's lambdas and its probes
    // refer to it until the rig is destroyed.
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A");
                Probe& b = probeOn(g, log, "B");
                // A second script on the same object, to show that scripts of one object run in
                // the order they were added. It gets its label and log by hand, after add, so
                // "B2:create" in the log also shows that creation calls wait until the scene is
                // built.
                Probe& b2 = b.object().add<Probe>();
                b2.label = "B2";
                b2.log = &log;
                probeOn(g, log, "C");
            })});
    rig.game.loadScene("S");
    EXPECT_TRUE(log.empty()) << "a load takes effect in the next frame, not when asked";
    EXPECT_EQ(rig.game.sceneName(), "");

    rig.game.frame();
    EXPECT_EQ(rig.game.sceneName(), "S");
    // The first frame owes no physics tick yet (1/60 s < 0.02 s).
    EXPECT_EQ(log, (Log{"A:create", "B:create", "B2:create", "C:create",  //
                        "A:start", "B:start", "B2:start", "C:start",      //
                        "A:frame", "B:frame", "B2:frame", "C:frame"}));
}

TEST(HostLoad, RequestedInAFrameTakesEffectBeforeAnyHookOfTheNextAndEndsTheOldScene) {
    Log log;
    Rig rig(log, {scene("S",
                        [&](Game& g) {
                            Probe& a = probeOn(g, log, "A");
                            a.whenStart = [](Probe& p) {
                                // Both are left unfinished when the scene changes: a call still
                                // waiting and a sequence without an end. The checks after the
                                // change look for traces of either.
                                p.callAfter(0.2f, &Probe::Ping);
                                p.run(p.Forever(0));
                            };
                            a.whenFrame = [](Probe& p) {
                                // Asked for from A's frame hook, with B's hook and A's sequence
                                // step still to come in the same frame. Both must still run.
                                if (frameNo(p) == 5) p.game().loadScene("T");
                            };
                            probeOn(g, log, "B");
                        }),
                  scene("T", [&](Game& g) { probeOn(g, log, "X"); })});
    rig.game.loadScene("S");
    rig.frames(4);

    std::size_t mark = log.size();
    rig.game.frame();  // frame 5: the request is made here; S plays the frame out
    EXPECT_EQ(rig.game.sceneName(), "S");
    // A's tick follows B's frame hook because sequences step after the frame hooks of all objects.
    EXPECT_EQ(rig.since(mark), (Log{"A:physics", "B:physics", "A:frame", "B:frame", "A:tick"}));

    mark = log.size();
    rig.game.frame();  // frame 6 owes a physics tick
    EXPECT_EQ(rig.game.sceneName(), "T");
    // The new scene is built, started and stepped within one frame, and nothing of S appears, not
    // even a last hook.
    EXPECT_EQ(rig.since(mark), (Log{"X:create", "X:start", "X:physics", "X:frame"}));
    EXPECT_EQ(rig.game.findByName("A"), nullptr);

    // A's delayed call (due in frame 12) and its sequence went with the scene.
    mark = log.size();
    // Frames 7 to 36 pass well beyond the time A's call was due, so a call that had survived would
    // show here.
    rig.frames(30);
    for (const std::string& e : rig.since(mark)) EXPECT_EQ(e.rfind("X:", 0), 0u) << e;
    EXPECT_EQ(rig.count("A:Ping"), 0);
    EXPECT_EQ(rig.game.pendingCalls(), 0u);
    EXPECT_EQ(rig.game.runningSequences(), 0u);
}

TEST(HostLoad, ASceneNoOneMadeIsRefusedAndTheSceneGoesOn) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) { probeOn(g, log, "A").whenStart = [](Probe& p) { p.run(p.Forever(0)); }; })});
    rig.game.loadScene("S");
    rig.game.frame();
    testing::internal::CaptureStderr();
    // The unknown name is refused inside loadScene itself: the message is already on stderr when
    // the call returns, and no load is left pending for the next frame.
    rig.game.loadScene("Nowhere");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"Nowhere\""), std::string::npos) << err;
    EXPECT_FALSE(rig.game.loadPending());
    // The endless sequence takes one step a frame, so exactly two more ticks after two frames mean
    // it was neither stopped nor started a second time.
    const long ticks = rig.count("A:tick");
    rig.frames(2);
    EXPECT_EQ(rig.game.sceneName(), "S");
    EXPECT_EQ(rig.count("A:create"), 1) << "not built again";
    EXPECT_EQ(rig.count("A:tick"), ticks + 2) << "its sequence goes on";
}

// ---------------------------------------------------------------- one frame

// Every step of the frame in one frame: physics hooks, collision begins,
// pointer release and press, drag, frame hooks, delayed calls, sequence steps,
// and the destruction that waits for the end.
TEST(HostFrame, RunsItsStepsInOrder) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "K1", kinematicBox({-5, 0, 0}));
                Probe& k2 = probeOn(g, log, "K2", kinematicBox({5, 0, 0}));
                // Destroys D in the middle of the frame, after its physics hook has run. D then
                // gets no frame hook, but it can be found until the frame ends, which the sequence
                // started by T checks.
                k2.whenCollide = [](Probe& p, host::Object&) { p.game().findByName("D")->destroy(); };
                probeOn(g, log, "P");
                probeOn(g, log, "Q");
                probeOn(g, log, "D");
                Probe& t = probeOn(g, log, "T");
                t.whenFrame = [](Probe& p) {
                    if (frameNo(p) != 2) return;
                    // Both waits are 0.01 s, shorter than a frame of 1/60 s, so what is booked in
                    // frame 2 comes due in frame 3, the frame under test.
                    p.callAfter(0.01f, &Probe::Ping);
                    p.run(lookAfter(&p, 0.01f, p.game().findByName("D")->ref(), "D"));
                };
            })});
    rig.game.loadScene("S");
    rig.game.frame();
    // The Ref is taken while D exists; after the frame it must resolve to null.
    const host::Ref d = rig.ref("D");
    // Giving the object's id aims the press directly, so the pointer's position does not matter. P
    // has to be held before frame 3, or that frame would have no release to show.
    rig.game.input().press({}, rig.ref("P").id);
    rig.game.frame();
    ASSERT_EQ(rig.count("P:press"), 1);

    // The kinematic pair meets in frame 3's step; the pointer lets go of P and presses Q.
    rig.game.findByName("K1")->setPosition({5, 0, 0});
    // Release and press are queued for the same frame. The release reaches P first, then Q is
    // pressed and already gets its first drag.
    rig.game.input().release({});
    rig.game.input().press({}, rig.ref("Q").id);
    const std::size_t mark = log.size();
    rig.game.frame();
    EXPECT_EQ(rig.since(mark), (Log{"K1:physics", "K2:physics", "P:physics", "Q:physics", "D:physics", "T:physics",
                                    "K1:collide K2", "K2:collide K1",                 //
                                    "P:release", "Q:press", "Q:drag",                 //
                                    "K1:frame", "K2:frame", "P:frame", "Q:frame", "T:frame",  // D is marked
                                    "T:Ping", "T:finds D"}));
    EXPECT_EQ(rig.game.find(d), nullptr) << "a destroyed object goes at the end of its frame";
}

// ---------------------------------------------------------------- delayed calls

TEST(HostDelayedCalls, SeveralOfOneNameAllRun) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A").whenStart = [](Probe& p) {
                    // Four bookings of one method, with two different due times. None may replace
                    // or swallow another, so a full second later all four have run.
                    for (int i = 0; i < 3; ++i) p.callAfter(0.5f, &Probe::Ping);
                    p.callAfter(0.25f, &Probe::Ping);
                };
            })});
    rig.game.loadScene("S");
    rig.frames(60);
    EXPECT_EQ(rig.count("A:Ping"), 4);
}

TEST(HostDelayedCalls, DueInOneFrameRunOldestDueTimeFirstThenInOrderOfScheduling) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A").whenFrame = [](Probe& p) {
                    if (frameNo(p) != 2) return;
                    // The call booked second is due first, at 0.04 s, and so runs first. The two
                    // due at 0.05 s keep their order of booking, which gives Pong, Ping, Pong
                    // although all three run in the same frame.
                    p.callAfter(0.05f, &Probe::Ping);
                    p.callAfter(0.04f, &Probe::Pong);
                    p.callAfter(0.05f, &Probe::Pong);
                };
            })});
    rig.game.loadScene("S");
    rig.frames(4);  // 0.0333 s after frame 2: none due yet
    EXPECT_EQ(rig.count("A:Ping") + rig.count("A:Pong"), 0);
    const std::size_t mark = log.size();
    rig.game.frame();  // 0.05 s after frame 2: all three are due
    EXPECT_EQ(rig.since(mark), (Log{"A:physics", "A:frame", "A:Pong", "A:Ping", "A:Pong"}));
}

TEST(HostDelayedCalls, OneScheduledByACallWaitsForALaterFrame) {
    // Also while time stands still, where the new call is due at once again.
    for (const float scale : {1.0f, 0.0f}) {
        Log log;
        Rig rig(log, {scene("S", [&](Game& g) {
                    Probe& a = probeOn(g, log, "A");
                    // The delay is 0, so the first Ping runs in frame 1 and books the next one. If
                    // that one could run in the same frame, the frame would never end. Ten frames
                    // must give ten Pings, with the eleventh still waiting.
                    a.whenStart = [](Probe& p) { p.callAfter(0, &Probe::Ping); };
                    a.whenPing = [](Probe& p) { p.callAfter(0, &Probe::Ping); };
                })});
        rig.game.setTimeScale(scale);
        rig.game.loadScene("S");
        rig.frames(10);
        EXPECT_EQ(rig.count("A:Ping"), 10) << "time scale " << scale;
        EXPECT_EQ(rig.game.pendingCalls(), 1u) << "time scale " << scale;
    }
}

// A call booked every frame while time stands still (the level's pause) keeps
// one entry per run of repeats; once time goes on every booked call runs, in
// the order of booking, and the store is empty again.
TEST(HostDelayedCalls, RepeatsBookedWhileTimeStandsStillAllRunInOrderAtAFlatCost) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                // The hook books only while time stands still, so frame 1 and the frames after the
                // pause add nothing to the list the test compares.
                probeOn(g, log, "A").whenFrame = [](Probe& p) {
                    if (p.game().timeScale() != 0) return;
                    p.callAfter(0.1f, &Probe::Ping);
                    // Now and then another call comes between the repeats.
                    if (p.game().frameCount() % 1000 == 999) p.callAfter(0.1f, &Probe::Pong);
                };
                probeOn(g, log, "B").whenFrame = [](Probe& p) {
                    if (p.game().timeScale() == 0 && p.game().frameCount() % 1500 == 0)
                        p.callAfter(0.1f, &Probe::Ping);
                };
                // Booked every frame too, between A's, but due later: it runs after them all.
                probeOn(g, log, "C").whenFrame = [](Probe& p) {
                    // These bookings fall between A's in every frame. If they split A's run of
                    // repeats, there would be thousands of entries instead of a few.
                    if (p.game().timeScale() == 0) p.callAfter(0.2f, &Probe::Pong);
                };
            })});
    rig.game.loadScene("S");
    rig.game.frame();
    rig.game.setTimeScale(0);
    Log booked, later;  // what the hooks book, in order, by due time
    for (int i = 0; i < 6000; ++i) {
        // Read before the frame, this is the same count the hooks see during it, so the test can
        // work out from it which of them book. The order of the lines below follows scene order:
        // A, B, then C.
        const std::uint64_t n = rig.game.frameCount();
        booked.push_back("A:Ping");
        if (n % 1000 == 999) booked.push_back("A:Pong");
        if (n % 1500 == 0) booked.push_back("B:Ping");
        later.push_back("C:Pong");
        rig.game.frame();
    }
    // All of C's calls are due 0.1 s after the others, so they come last, whatever frame they were
    // booked in.
    booked.insert(booked.end(), later.begin(), later.end());
    // pendingCalls counts each booking, callEntries the stored runs. The pause books 6000 of
    // A:Ping, 6 of A:Pong, 4 of B:Ping and 6000 of C:Pong, which is 12010 calls. The 6 and the 4
    // cut A's Pings into 10 runs, so 20 entries cover all that is due at 0.1 s, and the bound of
    // 30 leaves room for C's.
    EXPECT_EQ(rig.game.pendingCalls(), booked.size());
    EXPECT_LE(rig.game.callEntries(), 30u) << "entries must not grow with the frames paused";
    EXPECT_EQ(rig.count("A:Ping"), 0);

    rig.game.setTimeScale(1);
    const std::size_t mark = log.size();
    // 14 frames are about 0.233 s, enough for the calls due at 0.1 s and for those due at 0.2 s.
    rig.frames(14);
    Log ran;
    // Keeps Ping and Pong only: the capital P after the colon leaves out "physics" and the other
    // hooks.
    for (const std::string& e : rig.since(mark))
        if (e.find(":P") != std::string::npos) ran.push_back(e);
    EXPECT_EQ(ran, booked);
    EXPECT_EQ(rig.game.pendingCalls(), 0u);
    EXPECT_EQ(rig.game.callEntries(), 0u);
}

// A call that destroys its own object stops the repeats folded behind it, as
// separate calls would have stopped.
TEST(HostDelayedCalls, RepeatsEndWhenTheirObjectGoes) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                Probe& a = probeOn(g, log, "A");
                a.whenStart = [](Probe& p) {
                    for (int i = 0; i < 5; ++i) p.callAfter(0.05f, &Probe::Ping);
                };
                // The first of the five calls marks the object. The other four are due in the same
                // frame and have to be dropped there, not only once the object is removed at its
                // end.
                a.whenPing = [](Probe& p) { p.object().destroy(); };
            })});
    rig.game.loadScene("S");
    rig.frames(10);
    EXPECT_EQ(rig.count("A:Ping"), 1);
    EXPECT_EQ(rig.game.pendingCalls(), 0u);
}

// A parent "A" and its child "C", each with a delayed call 0.1 s after its
// start (Ping and Pong) and a sequence that ticks every frame.
void parentAndChild(Game& g, Log& log) {
    Probe& a = probeOn(g, log, "A");
    a.whenStart = [](Probe& p) {
        p.callAfter(0.1f, &Probe::Ping);
        p.run(p.Forever(0));
    };
    ObjectDef child;
    // The child names its parent by Ref, so the parent has to be created first.
    child.parent = a.object().ref();
    probeOn(g, log, "C", child).whenStart = [](Probe& p) {
        p.callAfter(0.1f, &Probe::Pong);
        p.run(p.Forever(0));
    };
}

// Hiding ends sequences, also of children hidden with their parent, but delayed
// calls still run, hidden or not; showing again does not bring sequences back.
TEST(HostDelayedCalls, SurviveHidingWhileSequencesEnd) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                parentAndChild(g, log);
            })});
    rig.game.loadScene("S");
    rig.frames(2);
    ASSERT_GE(rig.count("A:tick"), 2);
    ASSERT_GE(rig.count("C:tick"), 2);

    // Only A is hidden by the call; C counts as hidden through its parent, although nothing was
    // set on C itself.
    rig.game.findByName("A")->setShown(false);
    EXPECT_FALSE(rig.game.findByName("C")->shown());
    std::size_t mark = log.size();
    // 0.1 s is six frames, so both calls come due in frame 6, while the objects are hidden.
    rig.frames(10);
    EXPECT_EQ(rig.since(mark), (Log{"A:Ping", "C:Pong"})) << "hidden: no hooks and no steps, but the calls run";
    EXPECT_EQ(rig.game.runningSequences(), 0u);

    rig.game.findByName("A")->setShown(true);
    const long ticks = rig.count("A:tick") + rig.count("C:tick");
    rig.frames(3);
    // Two frame hooks from before the hiding and three from after it: hooks come back with the
    // object, while the tick count stays where it was.
    EXPECT_EQ(rig.count("A:frame"), 2 + 3);
    EXPECT_EQ(rig.count("C:frame"), 2 + 3);
    EXPECT_EQ(rig.count("A:tick") + rig.count("C:tick"), ticks);
}

TEST(HostDelayedCalls, EndWithTheirObjectAndItsChildrenLikeSequences) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                parentAndChild(g, log);
                // The control: its call has the same delay as those of A and C, so its single Ping
                // shows that the frames run below were enough for theirs to have come.
                probeOn(g, log, "Other").whenStart = [](Probe& p) { p.callAfter(0.1f, &Probe::Ping); };
            })});
    rig.game.loadScene("S");
    rig.game.frame();
    const host::Ref a = rig.ref("A"), c = rig.ref("C");
    // Destroyed between frames. From then on neither A nor its child may log anything, so each
    // later entry has to begin with "Other:".
    rig.game.findByName("A")->destroy();
    const std::size_t mark = log.size();
    rig.frames(10);
    EXPECT_EQ(rig.game.find(a), nullptr);
    EXPECT_EQ(rig.game.find(c), nullptr);
    for (const std::string& e : rig.since(mark)) EXPECT_EQ(e.rfind("Other:", 0), 0u) << e;
    EXPECT_EQ(rig.count("Other:Ping"), 1);
}

// A script that marks its own object and then schedules must not be called
// back once the object is gone.
TEST(HostDelayedCalls, MadeAfterTheObjectWasMarkedNeverRun) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A").whenFrame = [](Probe& p) {
                    if (frameNo(p) != 2) return;
                    // The object still exists for the rest of this frame, so the two bookings
                    // below are made on a live but marked object. The call must be dropped, and
                    // the sequence must not take even its first step, which would otherwise run at
                    // once inside run().
                    p.object().destroy();
                    p.callAfter(0.05f, &Probe::Ping);
                    p.run(p.Forever(0));
                };
                probeOn(g, log, "B");
            })});
    rig.game.loadScene("S");
    rig.frames(10);
    EXPECT_EQ(rig.count("A:Ping"), 0);
    EXPECT_EQ(rig.count("A:tick"), 0);
    EXPECT_EQ(rig.game.pendingCalls(), 0u);
}

// ---------------------------------------------------------------- time scale

TEST(HostTimeScale, ZeroStopsGameTimeButNotFramesOrPointer) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A").whenStart = [](Probe& p) {
                    p.callAfter(0.1f, &Probe::Ping);
                    // Steps notes step0 when it starts and step1 when its wait of 0.1 s is over,
                    // so it should come due together with the Ping.
                    p.run(p.Steps({0.1f}));
                };
            })});
    rig.game.loadScene("S");
    rig.game.frame();
    rig.game.setTimeScale(0);
    const double t = rig.game.gameTime();
    const std::size_t mark = log.size();
    // The press goes in before frame 50 and the release before frame 60, so the object is held in
    // frames 50 to 59 and gets 10 drags. Pointer input is handled each frame, whatever the time
    // scale.
    for (int i = 1; i <= 120; ++i) {
        if (i == 50) rig.game.input().press({}, rig.ref("A").id);
        if (i == 60) rig.game.input().release({});
        rig.game.frame();
    }
    EXPECT_EQ(rig.game.gameTime(), t);
    EXPECT_EQ(rig.game.deltaTime(), 0.0f);
    const Log frozen = rig.since(mark);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "A:frame"), 120);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "A:physics"), 0);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "A:press"), 1);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "A:drag"), 10);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "A:release"), 1);
    EXPECT_EQ(rig.count("A:Ping"), 0);
    EXPECT_EQ(rig.count("A:step1"), 0);

    // 1/60 s of the 0.1 s had passed before the stop; the rest takes five frames.
    rig.game.setTimeScale(1);
    // 0.1 s is six frames and one was used up before the stop, which leaves five. Had the 120
    // frozen frames counted, both would be due in the first.
    EXPECT_EQ(rig.framesUntil([&] { return rig.count("A:Ping") == 1; }), 5);
    EXPECT_EQ(rig.count("A:step1"), 1);
}

// A scale that is not a number or beyond reason must not stop game time for
// ever (NaN) nor make a frame owe endless physics ticks (infinity).
TEST(HostTimeScale, OutsideItsRangeItIsClamped) {
    struct Case {
        float given, kept;
    };
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // NaN and the negative values become 0, and too large ones become the maximum. The maximum
    // itself and 2.5 are in range and must come back unchanged.
    for (const Case c : {Case{kNaN, 0}, Case{-1, 0}, Case{-kInf, 0}, Case{kInf, Game::kMaxTimeScale},
                         Case{1e30f, Game::kMaxTimeScale}, Case{Game::kMaxTimeScale, Game::kMaxTimeScale},
                         Case{2.5f, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << c.given);
        Log log;
        Rig rig(log, {scene("S", [&](Game& g) { probeOn(g, log, "A"); })});
        rig.game.loadScene("S");
        // Set while the load is still pending, so the first frame already runs at the new scale.
        rig.game.setTimeScale(c.given);
        EXPECT_EQ(rig.game.timeScale(), c.kept);
        rig.game.frame();
        EXPECT_TRUE(std::isfinite(rig.game.gameTime()));
        EXPECT_NEAR(rig.game.gameTime(), c.kept / 60.0, 1e-9);
        // One tick per 0.02 s of the frame's game time.
        EXPECT_EQ(rig.count("A:physics"), static_cast<long>(c.kept / 60.0 / 0.02 + 1e-6));
    }
}

TEST(HostTimeScale, StretchesDelayedCallsAndWaits) {
    struct Case {
        float scale, seconds;
        int frames;
    };
    // The expected frames are seconds × 60 / scale: 3 s at 0.6 take 3 × 60 / 0.6 = 300 frames, and
    // 1 s at 2 takes 30.
    for (const Case c : {Case{0.6f, 3.0f, 300}, Case{1, 3.0f, 180}, Case{0.5f, 1.0f, 120}, Case{2, 1.0f, 30}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.seconds << " s");
        Log log;
        Rig rig(log, {scene("S", [&](Game& g) {
                    probeOn(g, log, "A").whenFrame = [s = c.seconds](Probe& p) {
                        if (frameNo(p) != 2) return;
                        p.callAfter(s, &Probe::Ping);
                        p.run(p.Steps({s}));
                    };
                })});
        rig.game.loadScene("S");
        rig.game.setTimeScale(c.scale);
        // Both are booked in the hook of frame 2, so counting starts at the first frame that can
        // bring them nearer.
        rig.frames(2);
        EXPECT_EQ(rig.framesUntil([&] { return rig.count("A:Ping") == 1; }), c.frames);
        // Checked right after the frame in which the Ping came: a wait in a sequence and a delayed
        // call of the same length end in the same frame.
        EXPECT_EQ(rig.count("A:step1"), 1);
    }
}

// ---------------------------------------------------------------- sequences

TEST(HostSequences, FirstStepRunsWhenStarted) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A").whenFrame = [](Probe& p) {
                    if (frameNo(p) == 2) p.run(p.Steps({1}));
                };
                probeOn(g, log, "B");
            })});
    rig.game.loadScene("S");
    rig.game.frame();
    const std::size_t mark = log.size();
    rig.game.frame();
    // step0 stands between the frame hooks of A and B: run() takes the first step inside the call
    // and does not leave it for the frame's later sequence step.
    EXPECT_EQ(rig.since(mark), (Log{"A:physics", "B:physics", "A:frame", "A:step0", "B:frame"}));
}

TEST(HostSequences, AWaitEndsAtTheFirstFrameAfterItsTimeHasPassed) {
    struct Case {
        float seconds;
        int frames;
    };
    // A wait takes its length in frames, rounded up: 0.035 s is 2.1 frames and ends in the third,
    // 0.02 s is 1.2 and ends in the second. Whole numbers such as 1.5 s = 90 must not gain a frame
    // through rounding, and a wait of 0 still lasts until the next frame.
    for (const Case c : {Case{0.035f, 3}, Case{1.5f, 90}, Case{0.4f, 24}, Case{0.3f, 18}, Case{1.0f / 60, 1},
                         Case{0.02f, 2}, Case{0.01f, 1}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        Log log;
        Rig rig(log, {scene("S", [&](Game& g) {
                    probeOn(g, log, "A").whenFrame = [s = c.seconds](Probe& p) {
                        if (frameNo(p) == 2) p.run(p.Steps({s}));
                    };
                })});
        rig.game.loadScene("S");
        rig.frames(2);
        ASSERT_EQ(rig.count("A:step0"), 1);
        EXPECT_EQ(rig.framesUntil([&] { return rig.count("A:step1") == 1; }), c.frames);
    }
}

TEST(HostSequences, AWaitStartsAtItsOwnStepAndCarriesNoOvershoot) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                probeOn(g, log, "A").whenFrame = [](Probe& p) {
                    // Each wait is 2.1 frames long and begins at the step that reached it, so the
                    // steps fall at 3, 6 and 9. If the overshoot were carried over, they would
                    // come at 2.1, 4.2 and 6.3, that is in frames 3, 5 and 7.
                    if (frameNo(p) == 2) p.run(p.Steps({0.035f, 0.035f, 0.035f}));
                };
            })});
    rig.game.loadScene("S");
    rig.frames(2);
    std::vector<int> at;
    for (int f = 1; f <= 12; ++f) {
        const long before = rig.count("A:step1") + rig.count("A:step2") + rig.count("A:step3");
        rig.game.frame();
        if (rig.count("A:step1") + rig.count("A:step2") + rig.count("A:step3") > before) at.push_back(f);
    }
    EXPECT_EQ(at, (std::vector<int>{3, 6, 9}));
}

// Wherever a sequence is started, it takes at most one step a frame, even with
// waits of zero.
TEST(HostSequences, TakeAtMostOneStepAFrame) {
    // The places in a frame from which a script can start a sequence. Most come before the frame's
    // own sequence step, where a sequence just started could wrongly be stepped a second time.
    enum class From { Creation, Start, Physics, Press, Frame, Call };
    struct Case {
        const char* name;
        From from;
        int firstFrame;
    };
    for (const Case c : {Case{"creation call", From::Creation, 1}, Case{"start call", From::Start, 1},
                         Case{"physics hook", From::Physics, 2}, Case{"pointer press", From::Press, 2},
                         Case{"frame hook", From::Frame, 2}, Case{"delayed call", From::Call, 2}}) {
        SCOPED_TRACE(c.name);
        Log log;
        Rig rig(log, {scene("S", [&](Game& g) {
                    Probe& a = probeOn(g, log, "A");
                    auto go = [](Probe& p) { p.run(p.Forever(0)); };
                    // Starts the sequence in frame 2 only, and only when none is running, so that
                    // the counts below belong to a single sequence.
                    auto second = [go](Probe& p) {
                        if (frameNo(p) == 2 && p.game().runningSequences() == 0) go(p);
                    };
                    switch (c.from) {
                    case From::Creation: a.whenCreate = go; break;
                    case From::Start: a.whenStart = go; break;
                    case From::Physics: a.whenPhysics = second; break;
                    case From::Press: a.whenPress = go; break;
                    case From::Frame: a.whenFrame = second; break;
                    case From::Call:
                        a.whenFrame = [](Probe& p) {
                            // A delay of 0 booked in the frame hook comes due later in the same
                            // frame, so the Ping, and the sequence it starts, still belong to
                            // frame 2.
                            if (frameNo(p) == 2) p.callAfter(0, &Probe::Ping);
                        };
                        a.whenPing = go;
                        break;
                    }
                })});
        rig.game.loadScene("S");
        rig.game.frame();
        if (c.from == From::Press) rig.game.input().press({}, rig.ref("A").id);
        if (c.firstFrame == 2) {
            // Makes sure that the sequence did not start early, so the one tick counted next
            // belongs to the frame in which it was started.
            ASSERT_EQ(rig.count("A:tick"), 0);
            rig.game.frame();
        }
        EXPECT_EQ(rig.count("A:tick"), 1) << "in the frame it started";
        for (int i = 1; i <= 5; ++i) {
            const long before = rig.count("A:tick");
            rig.game.frame();
            // A wait of 0 neither skips a frame nor lets two steps run in one.
            EXPECT_EQ(rig.count("A:tick") - before, 1) << "frame " << i << " after the start";
        }
    }
}

// ---------------------------------------------------------------- templates

host::Template probeTemplate(Log& log, const std::string& name) {
    // The name is copied into the maker because the game calls it long after this function has
    // returned. The log is held by reference and has to outlive the game.
    return {name, [&log, name](Game& g, Vec3 at) -> host::Object& {
                ObjectDef d;
                d.position = at;
                // Turned on purpose: an instance has to come out with rotation 0, and that would
                // prove nothing if the template were unturned too.
                d.rotation = 45;
                return probeOn(g, log, name, d).object();
            }};
}

TEST(HostTemplates, AnInstanceIsCreatedAtOnceAndStartedBeforeAnyOtherHookOfItsOwn) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                const host::TemplateId t = g.addTemplate(probeTemplate(log, "T"));
                probeOn(g, log, "S").whenFrame = [t](Probe& p) {
                    if (frameNo(p) != 2) return;
                    p.game().instantiate(t, {1, 2, 0});
                    // Noted after instantiate returns, so "T:create" before "S:spawned" shows that
                    // the creation call ran inside it.
                    p.note("spawned");
                };
            })});
    rig.game.loadScene("S");
    rig.game.frame();
    std::size_t mark = log.size();
    rig.game.frame();
    EXPECT_EQ(rig.since(mark), (Log{"S:physics", "S:frame", "T:create", "S:spawned"}))
        << "made during the frame hooks, it gets its first frame hook in the next frame";

    mark = log.size();
    rig.game.frame();
    // The start call waits for the beginning of the next frame, ahead of the physics hooks of all
    // objects, so T's first physics hook finds it started.
    EXPECT_EQ(rig.since(mark), (Log{"T:start", "S:physics", "T:physics", "S:frame", "T:frame"}));
}

TEST(HostTemplates, AnInstanceMadeInAPhysicsHookStartsBeforeItsOwnFirstPhysicsHook) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                const host::TemplateId t = g.addTemplate(probeTemplate(log, "T"));
                probeOn(g, log, "S").whenPhysics = [t](Probe& p) {
                    // The check on spawned keeps the frame's second tick from making another
                    // instance.
                    if (frameNo(p) == 2 && p.game().spawned("T") == 0) p.game().instantiate(t, {});
                };
            })});
    rig.game.loadScene("S");
    // At scale 2 a frame is 0.0333 s. After frame 1 one tick of 0.02 s has run and after frame 2,
    // at 0.0667 s, three, so frame 2 has two ticks. T is created in the first and starts just
    // before its physics hook in the second.
    rig.game.setTimeScale(2);  // two ticks in frame 2
    rig.game.frame();
    const std::size_t mark = log.size();
    rig.game.frame();
    EXPECT_EQ(rig.since(mark),
              (Log{"S:physics", "T:create", "S:physics", "T:start", "T:physics", "S:frame", "T:frame"}));
}

TEST(HostTemplates, InstancesStandWhereAskedUnturnedAndAreCountedPerScene) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) { g.addTemplate(probeTemplate(log, "T")); })});
    rig.game.loadScene("S");
    rig.game.frame();
    const host::TemplateId t = rig.game.findTemplate("T");
    ASSERT_TRUE(t);
    host::Object& first = rig.game.instantiate(t, {1, 2, 3});
    rig.game.instantiate(t, {-1, 0, 0});
    EXPECT_EQ(first.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(first.rotation(), 0.0f);
    EXPECT_EQ(rig.count("T:create"), 2);
    // spawned counts the instances made since the scene was loaded and live those that still
    // exist, so destroying one lowers only live. Loading the scene again sets both back to 0.
    EXPECT_EQ(rig.game.spawned("T"), 2);
    EXPECT_EQ(rig.game.live("T"), 2);

    first.destroy();
    // The destroyed instance leaves at the end of this frame, after which the reference taken
    // above must not be used.
    rig.game.frame();
    EXPECT_EQ(rig.game.spawned("T"), 2);
    EXPECT_EQ(rig.game.live("T"), 1);

    rig.game.loadScene("S");
    rig.game.frame();
    EXPECT_EQ(rig.game.spawned("T"), 0);
    EXPECT_EQ(rig.game.live("T"), 0);
}

// ---------------------------------------------------------------- pointer

// A camera off the origin, a UI box at the view's centre, and three world boxes
// around the camera's centre: the middle one made first, the nearest second,
// the farthest last, so neither scene order picks the nearest.
std::vector<host::SceneDef> pointerScene(Log& log) {
    return {scene("S", [&log](Game& g) {
        ObjectDef cam;
        cam.name = "Camera";
        cam.position = {2, 1, -10};
        cam.camera = host::CameraDef{};
        g.create(cam);
        ObjectDef ui;
        ui.space = host::Space::Screen;
        ui.pointerArea = host::Vec2{1, 1};
        probeOn(g, log, "UI", ui);
        // The size is the full width around x = 2: Front spans 1 to 3, Mid 0.5 to 3.5 and Back 0
        // to 4. The tests pick x values where the set of boxes under the pointer changes.
        auto box = [](float z, float size) {
            ObjectDef d;
            d.position = {2, 1, z};
            // The camera stands at z = -10, so the box with the lowest z is the nearest one.
            d.pointerArea = host::Vec2{size, size};
            return d;
        };
        probeOn(g, log, "Mid", box(0, 3));
        probeOn(g, log, "Front", box(-1, 2));
        probeOn(g, log, "Back", box(1, 4));
    })};
}

// The pointer's events only, without the ticks.
Log pointerEvents(const Log& log) {
    Log out;
    for (const std::string& e : log) {
        // Takes the hook's name after the colon, so "Front:press" gives "press". Names of objects
        // play no part in the choice.
        const std::string hook = e.substr(e.find(':') + 1);
        if (hook == "press" || hook == "release" || hook == "drag") out.push_back(e);
    }
    return out;
}

TEST(HostPointer, APressGoesToTheFrontMostShownObjectUnderIt) {
    // An empty `hidden` hides nothing, and an empty `receiver` means that no object may get an
    // event.
    struct Case {
        const char* name;
        float x;  // world x, at the camera's y
        const char* hidden;
        const char* receiver;
    };
    // From x = 2.75 to 3.75 each step leaves the nearest box behind: Front ends at 3, Mid at 3.5
    // and Back at 4. At x = 2 all three lie under the UI box.
    for (const Case c : {Case{"screen UI before the world", 2, "", "UI"},
                         Case{"nearest the camera", 2.75f, "", "Front"},
                         Case{"next nearest", 3.25f, "", "Mid"},
                         Case{"farthest, alone there", 3.75f, "", "Back"},
                         Case{"nothing there", 4.5f, "", ""},
                         Case{"hidden UI lets the world have it", 2, "UI", "Front"},
                         Case{"hidden front lets the next have it", 2.75f, "Front", "Mid"}}) {
        SCOPED_TRACE(c.name);
        Log log;
        Rig rig(log, pointerScene(log));
        rig.game.loadScene("S");
        rig.game.frame();
        // Possible only now, because the objects do not exist before the load's first frame has
        // run.
        if (*c.hidden) rig.game.findByName(c.hidden)->setShown(false);
        const host::Vec2 at = rig.game.worldToScreen({c.x, 1, 0});
        // No id here, unlike in other tests: the receiver has to be found from the position alone.
        rig.game.input().press(at);
        rig.game.frame();
        rig.game.input().release(at);
        rig.game.frame();
        const std::string r = c.receiver;
        // The frame of the press brings the first drag as well; the frame of the release brings
        // none.
        EXPECT_EQ(pointerEvents(log), r.empty() ? Log{} : (Log{r + ":press", r + ":drag", r + ":release"}));
    }
}

TEST(HostPointer, ThePressedObjectGetsADragEveryHeldFrameAndOneReleaseWhereverThePointerIs) {
    Log log;
    Rig rig(log, pointerScene(log));
    rig.game.loadScene("S");
    rig.game.frame();
    host::Input& in = rig.game.input();
    in.press(rig.game.worldToScreen({2.75f, 1, 0}));
    rig.game.frame();
    // The press fixed the receiver. Moving over Back, over nothing and over the UI must not hand
    // the events to another object, while the pointer's own position still follows.
    in.move(rig.game.worldToScreen({3.75f, 1, 0}));  // over Back only
    rig.game.frame();
    in.move(rig.game.worldToScreen({9, 1, 0}));  // over nothing
    rig.frames(2);
    in.release(rig.game.worldToScreen({2, 1, 0}));  // over the UI
    // More frames than the release needs, to show that it comes once and that no drag follows it.
    rig.frames(3);
    EXPECT_EQ(pointerEvents(log),
              (Log{"Front:press", "Front:drag", "Front:drag", "Front:drag", "Front:drag", "Front:release"}));
    EXPECT_EQ(rig.game.input().pointer().x, rig.game.worldToScreen({2, 1, 0}).x);
}

TEST(HostPointer, APressOnNothingBringsNoReleaseToWhatIsUnderTheLetGo) {
    Log log;
    Rig rig(log, pointerScene(log));
    rig.game.loadScene("S");
    rig.game.frame();
    // At x = 9 there is no box, so nothing is held. The later release over Front must not be given
    // to it just because it lies under the pointer then.
    rig.game.input().press(rig.game.worldToScreen({9, 1, 0}));
    rig.frames(2);
    rig.game.input().release(rig.game.worldToScreen({2.75f, 1, 0}));
    rig.frames(2);
    EXPECT_EQ(pointerEvents(log), Log{});
}

TEST(HostPointer, ASecondPressWhileHeldIsIgnored) {
    Log log;
    Rig rig(log, pointerScene(log));
    rig.game.loadScene("S");
    rig.game.frame();
    host::Input& in = rig.game.input();
    in.press({}, rig.ref("Front").id);
    rig.game.frame();
    // Front is still held, so this press is dropped altogether: it is not kept for later, and Mid
    // gets no event from it or from the next release.
    in.press({}, rig.ref("Mid").id);
    rig.game.frame();
    in.release({});
    rig.game.frame();
    // Press and release queued before one frame both arrive in that frame. As the pointer is up
    // again before the drag is due, Mid gets no drag.
    in.press({}, rig.ref("Mid").id);
    in.release({});
    rig.game.frame();
    EXPECT_EQ(pointerEvents(log),
              (Log{"Front:press", "Front:drag", "Front:drag", "Front:release", "Mid:press", "Mid:release"}));
}

TEST(HostPointer, AHiddenObjectGetsNoPointerEvents) {
    Log log;
    Rig rig(log, pointerScene(log));
    rig.game.loadScene("S");
    rig.game.frame();
    host::Input& in = rig.game.input();
    host::Object& front = *rig.game.findByName("Front");

    // A press aimed at a hidden object reaches nothing, not what is behind it.
    front.setShown(false);
    // The id names Front itself, so the press is not looked up by position, and Mid behind it gets
    // nothing either.
    in.press({}, front.id());
    rig.game.frame();
    in.release({});
    rig.game.frame();
    EXPECT_EQ(pointerEvents(log), Log{});

    // Hidden while held: no more drags, no release.
    front.setShown(true);
    in.press({}, front.id());
    rig.game.frame();
    // Hiding ends the hold for good: showing the object again before the last frame brings back
    // neither the drags nor the release that it missed.
    front.setShown(false);
    rig.frames(2);
    in.release({});
    rig.game.frame();
    front.setShown(true);
    rig.game.frame();
    EXPECT_EQ(pointerEvents(log), (Log{"Front:press", "Front:drag"}));

    // The pointer is free again.
    in.press({}, rig.ref("Mid").id);
    rig.game.frame();
    EXPECT_EQ(pointerEvents(log).back(), "Mid:drag");
}

TEST(HostPointer, AnObjectDestroyedWhileHeldGetsNothingMoreAndFreesThePointer) {
    Log log;
    Rig rig(log, pointerScene(log));
    rig.game.loadScene("S");
    rig.game.frame();
    host::Input& in = rig.game.input();
    in.press({}, rig.ref("Front").id);
    rig.game.frame();
    // Marked between frames, so the drag of the very next frame is already left out.
    rig.game.findByName("Front")->destroy();
    rig.frames(2);
    in.release({});
    rig.game.frame();
    // If the destroyed object still counted as held, this press would be ignored as a second one.
    in.press({}, rig.ref("Mid").id);
    rig.game.frame();
    EXPECT_EQ(pointerEvents(log), (Log{"Front:press", "Front:drag", "Mid:press", "Mid:drag"}));
}

// ---------------------------------------------------------------- store

TEST(HostStore, CommitsOnceAtTheEndOfAFrameThatChangedSomethingAndNeverOtherwise) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                Probe& a = probeOn(g, log, "A");
                a.whenFrame = [](Probe& p) {
                    host::Prefs& prefs = p.game().prefs();
                    switch (frameNo(p)) {
                    case 2:
                        prefs.set("a", 1);
                        prefs.set("b", 2);
                        // A delay of 0 runs the Ping, which sets "c", later in frame 2. All three
                        // changes must then fall into one commit, so the commit has to come after
                        // the delayed calls.
                        p.callAfter(0, &Probe::Ping);
                        break;
                    case 3: prefs.set("a", 1); break;  // unchanged: no write
                    case 5: prefs.set("b", 5); break;
                    }
                };
                a.whenPing = [](Probe& p) { p.game().prefs().set("c", 3); };
            })});
    rig.game.loadScene("S");
    // The running total of commits after each frame. It goes up in frame 2 and in frame 5, where
    // "b" changes from 2 to 5, and stays put in frame 3, which sets "a" to the value it already
    // has.
    std::vector<std::uint64_t> after;
    for (int f = 1; f <= 6; ++f) {
        rig.game.frame();
        EXPECT_FALSE(rig.prefs.dirty()) << "frame " << f;
        after.push_back(rig.prefs.transactions());
    }
    EXPECT_EQ(after, (std::vector<std::uint64_t>{0, 1, 1, 1, 2, 2}));
    EXPECT_EQ(rig.prefs.get("c"), 3);
}

}  // namespace

// ---------------------------------------------------------------- missing scene data

namespace {
// A script with one single binding and one list, which it reports to the host by name. An empty
// entry of a list is named with its index, as in "list[1]".
struct Needy : host::Script {
    host::Ref target;
    std::vector<host::Ref> list;
    void needs(host::Needs& n) const override {
        n("target", target);
        n("list", list);
    }
};
}  // namespace

TEST(HostLoad, NamesEachMissingBindingOnceWhenTheSceneIsBuilt) {
    Log log;
    Rig rig(log, {scene("S", [&](Game& g) {
                host::ObjectDef d;
                d.name = "N";
                Needy& n = g.create(d).add<Needy>();
                // The target is left empty and so is the second entry of the list. The first entry
                // is valid and must not be reported.
                n.list = {g.create(ObjectDef{}).ref(), host::Ref{}};
            })});
    testing::internal::CaptureStderr();
    rig.game.loadScene("S");
    // Three frames, so that a message repeated each frame would show up. The exact comparison
    // below allows one line for each missing binding and no other output.
    rig.frames(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "bombcube: scene \"S\": object \"N\" has no \"target\"; what needs it does nothing\n"
              "bombcube: scene \"S\": object \"N\" has no \"list[1]\"; what needs it does nothing\n");
}
