#pragma once
// The browser's profile store, the game's side of it: the values the page read
// from IndexedDB in memory, and which keys the next IndexedDB transaction
// writes. The page (host/webloop/page.js) runs the transactions; this keeps
// the book of what is owed to them. Plain logic, so the native tests pin it.
//
// A frame's commit marks the keys it changed as owed; take() hands the owed
// keys with their current values to one transaction and holds them as in
// flight; a change made meanwhile is owed to the next one. A transaction that
// failed, or a connection that was lost, owes the whole profile again: the
// database may have lost everything (cleared site data), and writing all of
// it costs a handful of records.
//
// Records travel between the page and the game as text, one a line:
// the key percent-encoded (as encodeURIComponent writes it), a space, the value.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "host/prefs.h"

namespace host::webloop {

class WebPrefs final : public Prefs {
public:
    // `kept` false: the browser keeps nothing (no IndexedDB); the game plays from memory.
    WebPrefs(std::map<std::string, std::int32_t> values, bool kept) : kept_(kept) { preload(std::move(values)); }

    bool kept() const { return kept_; }
    // Something is owed to IndexedDB / a transaction is on its way.
    bool owed() const { return kept_ && !owed_.empty(); }
    bool inFlight() const { return inFlight_; }

    // The next transaction's records; what they hold is in flight until landed().
    std::map<std::string, std::int32_t> take() {
        std::map<std::string, std::int32_t> out;
        for (const auto& key : owed_) out[key] = get(key);
        owed_.clear();
        inFlight_ = true;
        return out;
    }
    // The transaction ended. A failed one owes the whole profile.
    void landed(bool ok) {
        inFlight_ = false;
        if (!ok) oweAll();
    }
    // The connection was lost and is reopened: the whole profile goes at the next commit.
    void oweAll() {
        for (const auto& [key, value] : all()) owed_.insert(key);
    }
    // A tab that takes the profile back plays on what the store holds now.
    void reload(std::map<std::string, std::int32_t> values) {
        preload(std::move(values));
        owed_.clear();
    }

protected:
    bool write(const std::map<std::string, std::int32_t>& changed) override {
        for (const auto& [key, value] : changed) owed_.insert(key);
        return true;
    }

private:
    bool kept_;
    bool inFlight_ = false;
    std::set<std::string> owed_;
};

// The records as text for the page, and back; a line that does not read is
// left out (the page writes only what it checked).
inline std::string recordsText(const std::map<std::string, std::int32_t>& records) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const auto& [key, value] : records) {
        for (unsigned char c : key) {
            // encodeURIComponent's unreserved set: decodeURIComponent reads the rest as %XX.
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                               c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
                               c == '(' || c == ')';
            if (plain) {
                text += static_cast<char>(c);
            } else {
                text += '%';
                text += kHex[c >> 4];
                text += kHex[c & 0xf];
            }
        }
        text += ' ' + std::to_string(value) + '\n';
    }
    return text;
}

inline std::optional<std::int32_t> readInt32(const std::string& s) {
    if (s.empty() || s.size() > 11) return std::nullopt;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    if (s[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

inline std::map<std::string, std::int32_t> parseRecords(const std::string& text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::map<std::string, std::int32_t> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        std::string key;
        bool good = true;
        for (std::size_t i = 0; i < space && good; ++i) {
            if (line[i] != '%') {
                key += line[i];
                continue;
            }
            const int hi = i + 2 < space ? hex(line[i + 1]) : -1, lo = i + 2 < space ? hex(line[i + 2]) : -1;
            good = hi >= 0 && lo >= 0;
            if (good) key += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        const auto value = readInt32(line.substr(space + 1));
        if (good && value) out[key] = *value;
    }
    return out;
}

}  // namespace host::webloop
