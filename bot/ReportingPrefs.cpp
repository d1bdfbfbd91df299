#include "bot/ReportingPrefs.h"

#include <unistd.h>

#include <cerrno>

#include "host/sqlite_prefs.h"

namespace bot {

ReportingPrefs::ReportingPrefs(host::Prefs& inner, int fd) : inner_(inner), fd_(fd) {
    // What an earlier run committed is on the file before this one says "open".
    inner.settle();
    preload(inner.all());
    std::string open = "open";
    for (const auto& [key, value] : inner.all()) open += " " + key + "=" + std::to_string(value);
    line(open);
    file_ = dynamic_cast<host::SqlitePrefs*>(&inner);
    if (file_) file_->watch([this](const std::map<std::string, std::int32_t>& holds, bool committed) {
        report(holds, committed);
    });
}

ReportingPrefs::~ReportingPrefs() {
    if (!file_) return;
    inner_.settle();
    file_->watch(nullptr);
}

void ReportingPrefs::report(const std::map<std::string, std::int32_t>& holds, bool committed) const {
    if (committed) return line("committed " + std::to_string(frame_.load()));
    std::string pending = "pending " + std::to_string(frame_.load());
    for (const auto& [key, value] : holds) pending += " " + key + "=" + std::to_string(value);
    line(pending);
}

bool ReportingPrefs::write(const std::map<std::string, std::int32_t>& changed) {
    for (const auto& [key, value] : changed) inner_.set(key, value);
    if (file_) {
        inner_.commit();  // the writer's thread reports the transaction
        return !inner_.dirty();
    }
    report(inner_.all(), false);
    inner_.commit();
    if (inner_.dirty()) return false;  // refused; the next commit tries again
    report(inner_.all(), true);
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
