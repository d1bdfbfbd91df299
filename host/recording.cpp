#include "host/recording.h"

#include <algorithm>
#include <string_view>

namespace host {

bool Recording::room(const std::string& line) {
    if (cut_ || bytes_ + line.size() + 1 > maxBytes_) {
        cut_ = true;
        return false;
    }
    bytes_ += line.size() + 1;
    return true;
}

void Recording::header(const std::string& line) {
    if (room(line)) header_.push_back(line);
}

void Recording::input(std::uint64_t played, const std::string& line) {
    // Of the moves before one frame only the last counts (the frame reads
    // where the pointer is): a mouse reports far more often than frames run.
    static constexpr std::string_view kMove = "pointer move ";
    if (line.rfind(kMove, 0) == 0 && !inputs_.empty() && inputs_.back().played == played &&
        inputs_.back().line.rfind(kMove, 0) == 0 && !cut_) {
        bytes_ -= inputs_.back().line.size() + 1;
        inputs_.pop_back();
    }
    if (room(line)) inputs_.push_back({played, line});
}

void Recording::advertResult(std::uint64_t played, int result) {
    const std::string line = "ads result " + std::to_string(result);
    if (!room(line)) return;
    // Before the inputs that came after it, so it is in force for the frame that showed the advert.
    auto at = std::upper_bound(inputs_.begin(), inputs_.end(), played,
                               [](std::uint64_t p, const Entry& e) { return p < e.played; });
    inputs_.insert(at, {played, line});
}

void Recording::footer(const std::string& line) {
    if (room(line)) footer_.push_back(line);
}

std::string Recording::text(std::uint64_t played) const {
    std::string out;
    for (const std::string& l : header_) (out += l) += '\n';
    std::uint64_t at = 0;
    auto runTo = [&](std::uint64_t p) {
        // One driver command runs at most a million frames.
        constexpr std::uint64_t kMostAtOnce = 1'000'000;
        while (p > at) {
            const std::uint64_t n = std::min(p - at, kMostAtOnce);
            out += "frames " + std::to_string(n) + "\n";
            at += n;
        }
    };
    for (const Entry& e : inputs_) {
        runTo(e.played);
        (out += e.line) += '\n';
    }
    if (cut_) {
        out += "# cut here: the session went on past the recording's size limit\n";
        return out;
    }
    runTo(played);
    for (const std::string& l : footer_) (out += l) += '\n';
    return out;
}

}  // namespace host
