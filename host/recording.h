#pragma once
// A recording: a session written as a driver script that replays it. The
// header says where the session started (seed, the store's keys, adverts on
// offer), then come the inputs at the frames they arrived on, then what the
// session ended in, as expectations, so a replay checks itself.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/session.h"

namespace host {

// The most bytes a recording holds, and so the most the driver reads of a file
// that begins with the recording's first line: about eight hours of a mouse
// that never rests.
inline constexpr std::size_t kMaxRecordingBytes = 64u << 20;

// The first line of every recording: "# bombcube VERSION: a recorded session; ...".
std::string recordingHeader();
// Whether `line` is such a first line, of any version.
bool isRecordingHeader(std::string_view line);

class Recording final : public InputLog {
public:
    // A session that goes on past maxBytes keeps its start; the rest is cut,
    // and the end is then not checked. The text is never longer than maxBytes.
    explicit Recording(std::size_t maxBytes = kMaxRecordingBytes) : maxBytes_(maxBytes) {}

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
    // One input line, kept in lines_ from `at` for `size` bytes: a long session
    // holds millions of them.
    struct Entry {
        std::uint64_t played;
        std::size_t at, size;
    };
    // Whether `bytes` more fit; once they do not, nothing more is kept.
    bool room(std::size_t bytes);
    std::string_view line(const Entry& e) const { return std::string_view(lines_).substr(e.at, e.size); }
    Entry keep(std::uint64_t played, const std::string& line);

    std::size_t maxBytes_, bytes_ = 0, footerBytes_ = 0;
    bool cut_ = false;
    std::vector<std::string> header_, footer_;
    std::vector<Entry> inputs_;
    std::string lines_;
};

// Where a recording goes: whether `file` may take one, and writing it there.
// A file the game did not make is never written over: `file` is refused when it
// is a symbolic link, not a regular file, one of the files of the store at
// `store` (the store itself, its -wal, -shm and -journal files, its .damaged
// copies: by name, and by device and inode through any link), or, when
// `onlyOverRecordings`, an existing file whose first line is not a recording's.
// Empty when it may, else why not, as a phrase ("it is a symbolic link").
std::string refusedRecordingFile(const std::filesystem::path& file, const std::filesystem::path& store,
                                 bool onlyOverRecordings);

// Writes `text` to `file` after the checks above: into a new file of mode 0600
// beside it, renamed over the old one, so that a failed write leaves the old one
// whole. Leftovers of earlier such temporary files are removed. Empty on
// success, else why not.
std::string saveRecording(const std::filesystem::path& file, const std::string& text,
                          const std::filesystem::path& store, bool onlyOverRecordings);

}  // namespace host
