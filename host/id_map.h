#pragma once
// A map from object ids (never 0) to pointers, looked up many times a tick:
// open addressing on a power-of-two table, so a lookup is a multiply, a shift
// and a probe or two, with no division and no node to chase. Not iterable:
// whoever needs an order keeps it elsewhere.
#include <cstdint>
#include <vector>

namespace host {

template <class T>
class IdMap {
public:
    T* find(std::uint64_t id) const {
        if (slots_.empty() || id == 0) return nullptr;
        for (std::size_t i = home(id);; i = (i + 1) & mask()) {
            const Slot& s = slots_[i];
            if (s.id == id) return s.value;
            if (s.id == 0) return nullptr;
        }
    }

    void set(std::uint64_t id, T* value) {
        if (id == 0) return;
        if ((size_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = home(id);
        while (slots_[i].id != 0 && slots_[i].id != id) i = (i + 1) & mask();
        if (slots_[i].id == 0) ++size_;
        slots_[i] = {id, value};
    }

    void erase(std::uint64_t id) {
        if (slots_.empty() || id == 0) return;
        std::size_t i = home(id);
        while (slots_[i].id != id) {
            if (slots_[i].id == 0) return;
            i = (i + 1) & mask();
        }
        // Later entries of the same run move back, so no probe meets a hole before its entry.
        for (std::size_t j = (i + 1) & mask(); slots_[j].id != 0; j = (j + 1) & mask()) {
            const std::size_t h = home(slots_[j].id);
            if (((j - h) & mask()) >= ((j - i) & mask())) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = {};
        --size_;
    }

    void clear() {
        slots_.clear();
        size_ = 0;
    }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        std::uint64_t id = 0;
        T* value = nullptr;
    };
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t home(std::uint64_t id) const {
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        const std::size_t n = old.empty() ? 64 : old.size() * 2;
        slots_.assign(n, Slot{});
        shift_ = 64;
        for (std::size_t k = n; k > 1; k >>= 1) --shift_;
        size_ = 0;
        for (const Slot& s : old)
            if (s.id != 0) set(s.id, s.value);
    }
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace host
