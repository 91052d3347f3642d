// An ordered list of reference-counted objects that holds one reference on each element and
// drops it when the element leaves the list.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"

template <typename T>
class ZvRefList {
  public:
    ZvRefList() = default;
    ZvRefList(const ZvRefList&) = delete;
    ZvRefList& operator=(const ZvRefList&) = delete;
    ~ZvRefList() { clear(); }

    void pushBack(T* item) {
        if (!item) {
            return;
        }
        item->retain();
        items_.push_back(item);
    }
    /// Puts `item` first.
    void pushFront(T* item) {
        if (!item) {
            return;
        }
        item->retain();
        items_.insert(items_.begin(), item);
    }
    /// Removes the first occurrence; false when the item is not held.
    bool erase(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) {
            return false;
        }
        items_.erase(it);
        item->release();
        return true;
    }
    /// Removes the element at `index` and releases it.
    void eraseAt(size_t index) {
        T* item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    /// Releases from the last element to the first.
    void clear() {
        while (!items_.empty()) {
            T* item = items_.back();
            items_.pop_back();
            item->release();
        }
    }
    bool contains(const T* item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    T* front() const { return items_.empty() ? nullptr : items_.front(); }
    T* at(size_t index) const { return items_[index]; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::vector<T*>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<T*> items_;
};
