/*
 * Caches integers by key and passes the changed ones to write as one batch.
 */
#include "host/prefs.h"

namespace host {

std::int32_t Prefs::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Prefs::set(const std::string& key, std::int32_t value) {
    auto it = values_.find(key);
    // Setting an absent key to 0 still stores it: get reads the same, but has turns true.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_.insert(key);
}

void Prefs::commit() {
    if (dirty_.empty()) return;
    std::map<std::string, std::int32_t> changed;
    for (const auto& key : dirty_) changed[key] = values_.at(key);
    if (!write(changed)) return;
    dirty_.clear();
    ++transactions_;
}

}  // namespace host
