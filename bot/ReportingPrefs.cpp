#include "bot/ReportingPrefs.h"

#include <unistd.h>

#include <cerrno>

namespace bot {

ReportingPrefs::ReportingPrefs(host::Prefs& inner, int fd) : inner_(inner), fd_(fd) {
    preload(inner.all());
    std::string open = "open";
    for (const auto& [key, value] : inner.all()) open += " " + key + "=" + std::to_string(value);
    line(open);
}

bool ReportingPrefs::write(const std::map<std::string, std::int32_t>& changed) {
    for (const auto& [key, value] : changed) inner_.set(key, value);
    std::string pending = "pending " + std::to_string(frame_);
    for (const auto& [key, value] : inner_.all()) pending += " " + key + "=" + std::to_string(value);
    line(pending);
    inner_.commit();
    if (inner_.dirty()) return false;  // refused; the next commit tries again
    line("committed " + std::to_string(frame_));
    return true;
}

void ReportingPrefs::line(const std::string& text) const {
    // One write a line: a pipe keeps writes of up to 4096 bytes whole.
    const std::string l = text + "\n";
    std::size_t done = 0;
    while (done < l.size()) {
        const ssize_t n = ::write(fd_, l.data() + done, l.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the watcher has gone; play goes on
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace bot
