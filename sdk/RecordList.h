// Records kept one after another in storage that stays, for SDKs that keep what they were
// called with.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace Nuvo {

// Records kept one after another in storage that stays: clearing keeps every slot with its
// capacity, so recording into a slot used before allocates nothing. Reads like a vector.
template <class T>
class RecordList {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // `slots` slots made at once, each readied by `ready` (reserving its texts).
    template <class Ready>
    RecordList(std::size_t slots, Ready ready) : slots_(slots) {
        for (T& slot : slots_)
            ready(slot);
    }

    // The next slot as it was left (clear it or overwrite it), counted in the list.
    T& Next() {
        if (size_ == slots_.size()) slots_.emplace_back();
        return slots_[size_++];
    }
    void clear() { size_ = 0; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return slots_[i]; }
    const T& front() const { return slots_.front(); }
    const T& back() const { return slots_[size_ - 1]; }
    const_iterator begin() const { return slots_.begin(); }
    const_iterator end() const { return slots_.begin() + static_cast<std::ptrdiff_t>(size_); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    friend bool operator==(const RecordList& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::vector<T> slots_;
    std::size_t size_ = 0;
};

}  // namespace Nuvo
