#pragma once
// A store that writes through another one and tells a watcher about each
// transaction on a file descriptor, one line before it and one after it
// returns: "pending FRAME key=value ..." (every value the store will then
// hold) and "committed FRAME". A watcher that kills the process at any moment
// knows that the file holds the last committed values, or the pending ones.
// Over a file store the lines come from its writer's thread, around the
// transactions it really runs (commits folded together are one).
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "host/prefs.h"

namespace host {
class SqlitePrefs;
}

namespace bot {

class ReportingPrefs final : public host::Prefs {
public:
    ReportingPrefs(host::Prefs& inner, int fd);
    ~ReportingPrefs() override;
    ReportingPrefs(const ReportingPrefs&) = delete;
    ReportingPrefs& operator=(const ReportingPrefs&) = delete;
    // The frame that the next commit belongs to.
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    bool settle() override { return inner_.settle(); }

protected:
    bool write(const std::map<std::string, std::int32_t>& changed) override;

private:
    void line(const std::string& text) const;
    void report(const std::map<std::string, std::int32_t>& holds, bool committed) const;

    host::Prefs& inner_;
    host::SqlitePrefs* file_ = nullptr;  // the inner store when it writes on a thread of its own
    int fd_;
    std::atomic<std::uint64_t> frame_ = 0;
};

}  // namespace bot
