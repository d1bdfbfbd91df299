#include "host/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "host/version.h"

namespace host {

namespace {

constexpr std::string_view kHeaderStart = "# bombcube ";
constexpr std::string_view kHeaderEnd = ": a recorded session";
constexpr std::string_view kCutLine = "# cut here: the session went on past the recording's size limit\n";
// One driver command runs at most a million frames.
constexpr std::uint64_t kMostAtOnce = 1'000'000;

// The "frames N" lines that run from frame `from` to frame `to`.
void appendFrames(std::string& out, std::uint64_t from, std::uint64_t to) {
    while (to > from) {
        const std::uint64_t n = std::min(to - from, kMostAtOnce);
        out += "frames " + std::to_string(n) + "\n";
        from += n;
    }
}

std::size_t framesBytes(std::uint64_t from, std::uint64_t to) {
    std::size_t bytes = 0;
    if (to > from) {
        const std::uint64_t whole = (to - from) / kMostAtOnce, rest = (to - from) % kMostAtOnce;
        bytes += static_cast<std::size_t>(whole) * (sizeof "frames 1000000\n" - 1);
        if (rest) bytes += sizeof "frames \n" - 1 + std::to_string(rest).size();
    }
    return bytes;
}

}  // namespace

std::string recordingHeader() {
    return std::string(kHeaderStart) + kVersion + std::string(kHeaderEnd) + "; replay it with bombcube --headless";
}

bool isRecordingHeader(std::string_view line) {
    if (line.substr(0, kHeaderStart.size()) != kHeaderStart) return false;
    line.remove_prefix(kHeaderStart.size());
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    const std::string_view version = line.substr(0, colon);
    if (std::any_of(version.begin(), version.end(), [](char c) { return c == ' ' || c == '\t'; })) return false;
    return line.substr(colon, kHeaderEnd.size()) == kHeaderEnd;
}

bool Recording::room(std::size_t bytes) {
    // The line that says the rest was cut always fits after what was kept.
    if (cut_ || bytes_ + bytes + kCutLine.size() > maxBytes_) {
        cut_ = true;
        return false;
    }
    bytes_ += bytes;
    return true;
}

Recording::Entry Recording::keep(std::uint64_t played, const std::string& text) {
    Entry e{played, lines_.size(), text.size()};
    lines_ += text;
    return e;
}

void Recording::header(const std::string& line) {
    // The header comes before any input, so no frames line counts here.
    if (room(line.size() + 1)) header_.push_back(line);
}

void Recording::input(std::uint64_t played, const std::string& text) {
    if (cut_) return;
    // Of the moves before one frame only the last counts (the frame reads
    // where the pointer is): a mouse reports far more often than frames run.
    static constexpr std::string_view kMove = "pointer move ";
    if (text.rfind(kMove, 0) == 0 && !inputs_.empty() && inputs_.back().played == played &&
        line(inputs_.back()).substr(0, kMove.size()) == kMove) {
        const Entry last = inputs_.back();
        const std::uint64_t before = inputs_.size() > 1 ? inputs_[inputs_.size() - 2].played : 0;
        bytes_ -= last.size + 1 + framesBytes(before, last.played);
        inputs_.pop_back();
        // Its text goes too, unless an advert's line came after it.
        if (last.at + last.size == lines_.size()) lines_.resize(last.at);
    }
    const std::uint64_t before = inputs_.empty() ? 0 : inputs_.back().played;
    if (room(framesBytes(before, played) + text.size() + 1)) inputs_.push_back(keep(played, text));
}

void Recording::advertResult(std::uint64_t played, int result) {
    if (cut_) return;
    const std::string text = "ads result " + std::to_string(result);
    // Before the inputs that came after it, so it is in force for the frame that showed it.
    auto at = std::upper_bound(inputs_.begin(), inputs_.end(), played,
                               [](std::uint64_t p, const Entry& e) { return p < e.played; });
    const std::uint64_t before = at == inputs_.begin() ? 0 : std::prev(at)->played;
    std::size_t bytes = framesBytes(before, played) + text.size() + 1;
    if (at != inputs_.end()) bytes = bytes + framesBytes(played, at->played) - framesBytes(before, at->played);
    if (!room(bytes)) return;
    const std::ptrdiff_t index = at - inputs_.begin();
    const Entry e = keep(played, text);
    inputs_.insert(inputs_.begin() + index, e);
}

void Recording::footer(const std::string& line) {
    // The end is checked only when all of it fits; beyond that it is not kept.
    if (footerBytes_ + line.size() + 1 > maxBytes_) return;
    footerBytes_ += line.size() + 1;
    footer_.push_back(line);
}

std::string Recording::text(std::uint64_t played) const {
    std::string out;
    for (const std::string& l : header_) (out += l) += '\n';
    std::uint64_t at = 0;
    for (const Entry& e : inputs_) {
        appendFrames(out, at, e.played);
        at = std::max(at, e.played);
        (out += line(e)) += '\n';
    }
    if (!cut_ && out.size() + framesBytes(at, played) + footerBytes_ <= maxBytes_) {
        appendFrames(out, at, played);
        for (const std::string& l : footer_) (out += l) += '\n';
        return out;
    }
    out += kCutLine;
    return out;
}

// ---------------------------------------------------------------- where it is written

namespace {

namespace fs = std::filesystem;

std::string errorText(int error) { return std::generic_category().message(error); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The store's own files by name: the store, its logs, its moved-aside copies.
bool storeName(const std::string& name, const std::string& store) {
    if (store.empty() || name.compare(0, store.size(), store) != 0) return false;
    const std::string rest = name.substr(store.size());
    return rest.empty() || rest == "-wal" || rest == "-shm" || rest == "-journal" || rest.rfind(".damaged", 0) == 0;
}

fs::path folderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// The temporary names of a recording on its way to `name`.
std::string temporaryPrefix(const std::string& name) { return "." + name + "."; }
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryRandom = 12;

bool isTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    if (entry.size() != prefix.size() + kTemporaryRandom + kTemporarySuffix.size()) return false;
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    if (entry.compare(entry.size() - kTemporarySuffix.size(), kTemporarySuffix.size(), kTemporarySuffix) != 0)
        return false;
    const std::string random = entry.substr(prefix.size(), kTemporaryRandom);
    return random.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Why the first line of the open file `fd` is not a recording's, or empty.
std::string notARecording(int fd) {
    std::string head(256, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "it cannot be read: " + errorText(errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    head.resize(got);
    const std::string first = head.substr(0, head.find('\n'));
    return isRecordingHeader(first) ? "" : "it is not a recording of the game";
}

}  // namespace

std::string refusedRecordingFile(const fs::path& file, const fs::path& store, bool onlyOverRecordings) {
    if (file.empty() || file.filename().empty()) return "it is not a file name";
    // The store as named and, when that is a link, where it leads: SQLite keeps its logs beside the latter.
    std::vector<fs::path> stores{store};
    std::error_code ec;
    if (fs::path real = fs::canonical(store, ec); !ec && real != store) stores.push_back(real);

    // The same folder as the store's (through any link to either): then the names tell.
    const std::string name = file.filename().string();
    struct stat folder {};
    const bool hasFolder = ::stat(folderOf(file).c_str(), &folder) == 0;
    for (const fs::path& s : stores) {
        struct stat storeFolder {};
        if (hasFolder && ::stat(folderOf(s).c_str(), &storeFolder) == 0 && sameFile(folder, storeFolder) &&
            storeName(name, s.filename().string()))
            return "it is one of the profile's files";
    }

    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return "";
        return "it cannot be looked at: " + errorText(errno);
    }
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";

    // Another name of one of the store's files (a hard link, or the store reached through a link).
    std::vector<fs::path> storeFiles;
    for (const fs::path& s : stores) {
        storeFiles.push_back(s);
        for (const char* companion : {"-wal", "-shm", "-journal"}) storeFiles.push_back(fs::path(s) += companion);
        for (fs::directory_iterator it(folderOf(s), ec), end; !ec && it != end; it.increment(ec))
            if (storeName(it->path().filename().string(), s.filename().string())) storeFiles.push_back(it->path());
    }
    for (const fs::path& f : storeFiles) {
        struct stat other {};
        if (::stat(f.c_str(), &other) == 0 && sameFile(st, other)) return "it is one of the profile's files";
    }

    if (!onlyOverRecordings) return "";
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "it cannot be read: " + errorText(errno);
    struct stat opened {};
    std::string why;
    if (::fstat(fd, &opened) != 0 || !sameFile(st, opened) || !S_ISREG(opened.st_mode))
        why = "it changed while it was looked at";
    else
        why = notARecording(fd);
    ::close(fd);
    return why;
}

std::string saveRecording(const fs::path& file, const std::string& text, const fs::path& store,
                          bool onlyOverRecordings) {
    if (std::string why = refusedRecordingFile(file, store, onlyOverRecordings); !why.empty()) return why;
    const fs::path folder = folderOf(file);
    const std::string name = file.filename().string();

    // What an earlier run left on its way (killed, or the disk full) goes first.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (!isTemporaryOf(it->path().filename().string(), name)) continue;
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(it->path().c_str());
    }

    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                           static_cast<std::uint64_t>(::getpid()));
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string r;
        for (std::size_t i = 0; i < kTemporaryRandom; ++i) r += kHex[random() & 0xf];
        temporary = folder / (temporaryPrefix(name) + r + std::string(kTemporarySuffix));
        // Private from the first moment, whatever the umask; never through a link.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return "it cannot be made: " + errorText(errno);
    }
    if (fd < 0) return "no free temporary name beside it";
    int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    for (std::size_t done = 0; error == 0 && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return "it cannot be written: " + errorText(error);
    }
    // Looked at once more, as late as can be: the file may have changed since.
    if (std::string why = refusedRecordingFile(file, store, onlyOverRecordings); !why.empty()) {
        ::unlink(temporary.c_str());
        return why;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return "it cannot be replaced: " + errorText(error);
    }
    return "";
}

}  // namespace host
