#pragma once
// Runs a store's transactions on a thread of its own, so that no commit holds
// the frame on the disk: the frame hands over the values it changed and goes
// on; the thread writes them in one transaction, folding together what came
// while it was busy, and keeps a refused batch to try again (with the next
// handover, when asked, or after a while). A build without threads (the
// browser's) does the same work on the caller's thread at each handover.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace host {

class StoreWriter {
public:
    using Values = std::map<std::string, std::int32_t>;
    // One transaction of these values, on the writer's thread; false when the
    // medium refused it (nothing of it is then stored).
    using Write = std::function<bool(const Values&)>;
    // After each attempt, on the writer's thread: upkeep such as folding the log
    // into the file; `asked` when a caller of settle(true) waits for it.
    using Tidy = std::function<void(bool asked)>;

    StoreWriter(Write write, Tidy tidy, std::chrono::milliseconds retryAfter);
    // Ends the thread; call stop() first to learn what was left unwritten.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Hands over changed values (later ones win); never waits on the disk.
    void hand(const Values& changed);
    // Waits until the thread has made one attempt since the call at everything
    // handed over before it (a refused batch included), and the upkeep with
    // `tidy` asked; true when nothing is left unwritten.
    bool settle(bool tidy = false);
    // Settles, then ends the thread; returns what is still unwritten, for the
    // caller to try on its own thread. Nothing is to be handed over after it.
    Values stop();
    bool stopped() const;

    // Transactions that the thread has written.
    std::uint64_t written() const;

private:
    void run();
    // One transaction of what is refused and pending, then the upkeep; the lock is
    // not held. Returns the batch back when refused.
    bool attempt(Values& batch, bool tidy);
    // Without a thread: the attempt, on the caller's thread.
    void attemptHere(bool tidy);

    Write write_;
    Tidy tidy_;
    std::chrono::milliseconds retryAfter_;

    mutable std::mutex m_;
    std::condition_variable wake_;  // the thread waits for work here
    std::condition_variable done_;  // settle() waits for an attempt here
    Values pending_;                // handed over, not yet taken by the thread
    Values refused_;                // taken and refused, kept for the next attempt (the thread's own)
    bool unwritten_ = false;        // refused_ is not empty (read under the lock)
    bool stop_ = false;
    bool ended_ = false;
    std::uint64_t asked_ = 0, answered_ = 0;  // settle() tickets
    std::uint64_t tidyAsked_ = 0;             // the latest ticket that wants the upkeep
    std::uint64_t written_ = 0;
    std::thread thread_;  // last: it starts once every field above is made (not at all without threads)
};

}  // namespace host
