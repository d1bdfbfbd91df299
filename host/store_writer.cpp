#include "host/store_writer.h"

#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace host {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreaded = false;
#else
constexpr bool kThreaded = true;
#endif
}  // namespace

StoreWriter::StoreWriter(Write write, Tidy tidy, std::chrono::milliseconds retryAfter)
    : write_(std::move(write)), tidy_(std::move(tidy)), retryAfter_(retryAfter) {
    if (kThreaded) thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

bool StoreWriter::attempt(Values& batch, bool tidy) {
    bool ok = true;
    if (!batch.empty()) {
        try {
            ok = write_(batch);
        } catch (...) {  // out of memory in the middle of it: kept and tried again
            ok = false;
        }
    }
    try {
        tidy_(tidy);
    } catch (...) {
    }
    return ok;
}

void StoreWriter::attemptHere(bool tidy) {
    Values batch = std::move(refused_);
    refused_.clear();
    for (auto& [key, value] : pending_) batch[key] = value;
    pending_.clear();
    if (!attempt(batch, tidy)) refused_ = std::move(batch);
    else if (!batch.empty()) ++written_;
    unwritten_ = !refused_.empty();
}

void StoreWriter::hand(const Values& changed) {
    {
        std::lock_guard lock(m_);
        for (const auto& [key, value] : changed) pending_[key] = value;
    }
    if (!kThreaded) return attemptHere(false);
    wake_.notify_one();
}

bool StoreWriter::settle(bool tidy) {
    if (!kThreaded) {
        attemptHere(tidy);
        return !unwritten_;
    }
    std::unique_lock lock(m_);
    if (ended_) return pending_.empty() && !unwritten_;
    const std::uint64_t ticket = ++asked_;
    if (tidy) tidyAsked_ = ticket;
    wake_.notify_one();
    done_.wait(lock, [&] { return answered_ >= ticket || ended_; });
    return pending_.empty() && !unwritten_;
}

StoreWriter::Values StoreWriter::stop() {
    settle();
    {
        std::lock_guard lock(m_);
        stop_ = true;
        if (!kThreaded) ended_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    // The thread has ended: what it kept is the caller's now.
    Values left = std::move(refused_);
    for (const auto& [key, value] : pending_) left[key] = value;
    pending_.clear();
    unwritten_ = false;
    return left;
}

bool StoreWriter::stopped() const {
    std::lock_guard lock(m_);
    return ended_;
}

std::uint64_t StoreWriter::written() const {
    std::lock_guard lock(m_);
    return written_;
}

void StoreWriter::run() {
#if defined(__linux__)
    // Below the frame's thread: waking the writer must not put it in the
    // frame's place on a busy core, and its disk waits can wait.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
#endif
    std::unique_lock lock(m_);
    for (;;) {
        auto work = [&] { return stop_ || !pending_.empty() || asked_ != answered_; };
        // A refused batch is tried again after a while even if nothing else comes.
        if (refused_.empty())
            wake_.wait(lock, work);
        else
            wake_.wait_for(lock, retryAfter_, work);
        if (stop_) break;
        const std::uint64_t ticket = asked_;
        const bool tidy = tidyAsked_ > answered_ && tidyAsked_ <= ticket;
        Values batch = std::move(refused_);
        refused_.clear();
        for (auto& [key, value] : pending_) batch[key] = value;
        pending_.clear();
        lock.unlock();
        const bool ok = attempt(batch, tidy);
        lock.lock();
        if (!ok) {
            // Values handed over meanwhile are newer than the refused ones.
            for (auto& [key, value] : pending_) batch[key] = value;
            pending_.clear();
            refused_ = std::move(batch);
        } else if (!batch.empty()) {
            ++written_;
        }
        unwritten_ = !refused_.empty();
        answered_ = ticket;
        done_.notify_all();
    }
    ended_ = true;
    done_.notify_all();
}

}  // namespace host
