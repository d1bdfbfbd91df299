#pragma once
// A recording: a session written as a driver script that replays it. The
// header says where the session started (seed, the store's keys, adverts on
// offer), then come the inputs at the frames they arrived on, then what the
// session ended in, as expectations, so a replay checks itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/session.h"

namespace host {

class Recording final : public InputLog {
public:
    // A session that goes on past maxBytes keeps its start; the rest is cut,
    // and the end is then not checked.
    explicit Recording(std::size_t maxBytes = 4u << 20) : maxBytes_(maxBytes) {}

    void header(const std::string& line);
    void input(std::uint64_t played, const std::string& line) override;
    // An advert shown in the frame after `played` frames ended with `result`:
    // the replay's adverts give that result from that frame on.
    void advertResult(std::uint64_t played, int result);
    void footer(const std::string& line);

    bool cut() const { return cut_; }
    // The driver script, for a session that played `played` frames in all.
    std::string text(std::uint64_t played) const;

private:
    struct Entry {
        std::uint64_t played;
        std::string line;
    };
    bool room(const std::string& line);

    std::size_t maxBytes_, bytes_ = 0;
    bool cut_ = false;
    std::vector<std::string> header_, footer_;
    std::vector<Entry> inputs_;
};

}  // namespace host
