// A small map that lists its entries in the order they were added, as the editor's registries
// are written back in that order.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace game {

template <class Key, class Value>
class EditorOrderedMap {
 public:
  using Entry = std::pair<Key, Value>;

  Value* Find(const Key& key) {
    const auto it = Locate(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const Value* Find(const Key& key) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  bool Contains(const Key& key) const { return Find(key) != nullptr; }

  // The entry under key, added at the end (with value) when missing.
  Value& GetOrAdd(const Key& key, Value value = Value()) {
    if (Value* found = Find(key)) return *found;
    entries_.emplace_back(key, std::move(value));
    return entries_.back().second;
  }
  // Whether there was an entry to remove.
  bool Remove(const Key& key) {
    const auto it = Locate(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  void Clear() { entries_.clear(); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  typename std::vector<Entry>::iterator Locate(const Key& key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const Entry& e) { return e.first == key; });
  }

  std::vector<Entry> entries_;
};

}  // namespace game
