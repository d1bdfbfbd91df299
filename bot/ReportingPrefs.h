#pragma once
// A store that writes through another one and tells a watcher about each
// transaction on a file descriptor, one line before it and one after it
// returns: "pending FRAME key=value ..." (every value the store will then
// hold) and "committed FRAME". A watcher that kills the process at any moment
// knows that the file holds the last committed values, or the pending ones.
#include <cstdint>
#include <map>
#include <string>

#include "host/prefs.h"

namespace bot {

class ReportingPrefs final : public host::Prefs {
public:
    ReportingPrefs(host::Prefs& inner, int fd);
    // The frame that the next commit belongs to.
    void setFrame(std::uint64_t frame) { frame_ = frame; }

protected:
    bool write(const std::map<std::string, std::int32_t>& changed) override;

private:
    void line(const std::string& text) const;

    host::Prefs& inner_;
    int fd_;
    std::uint64_t frame_ = 0;
};

}  // namespace bot
