#pragma once
// The preference store: 32-bit integers by text key; an absent key reads 0.
// Writes go to a cache; a write that changes a value marks it dirty and the
// dirty values are committed together by commit() (the game calls it once at
// the end of every frame, and on quit). A write of an unchanged value is no write.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace host {

class Prefs {
public:
    virtual ~Prefs() = default;

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::int32_t get(const std::string& key) const;
    void set(const std::string& key, std::int32_t value);

    // Writes every dirty value in one transaction (or hands them to the store's
    // writer, which does); a clean store writes nothing. A failed write keeps the
    // values dirty, so the next commit tries again.
    void commit();
    // Waits until every commit so far has reached the medium, and lets the store
    // tidy up (a store that writes on a thread of its own; the others have
    // nothing to wait for): at going to the background. True when nothing is
    // left unwritten.
    virtual bool settle() { return !dirty(); }
    // The quit commit: true when nothing is left unsaved.
    virtual bool finish() {
        commit();
        return !dirty();
    }

    const std::map<std::string, std::int32_t>& all() const { return values_; }
    bool dirty() const { return !dirty_.empty(); }
    // Commits that wrote (or handed over) changed values since the store was opened.
    std::uint64_t transactions() const { return transactions_; }

protected:
    // Loads the values found on the medium into the cache (backends call it once when opened).
    void preload(std::map<std::string, std::int32_t> values) { values_ = std::move(values); }
    // Writes the given keys with their current values in one transaction;
    // false when the medium refused it (nothing of it is then stored).
    virtual bool write(const std::map<std::string, std::int32_t>& changed) = 0;

private:
    std::map<std::string, std::int32_t> values_;
    std::set<std::string> dirty_;
    std::uint64_t transactions_ = 0;
};

// The driver's store: lives in memory only; commits are counted but go nowhere.
class MemoryPrefs final : public Prefs {
protected:
    bool write(const std::map<std::string, std::int32_t>&) override { return true; }
};

}  // namespace host
