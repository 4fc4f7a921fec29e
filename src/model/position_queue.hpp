// The positions of some units in the game's unit list, for instance the
// market units of one kind, kept so that the first of them (the lowest
// position) is found at once and taken or added in logarithmic time. Only
// positions are stored: four bytes a unit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace rerizev {

class PositionQueue {
 public:
  bool empty() const { return heap_.empty(); }
  std::uint32_t size() const { return static_cast<std::uint32_t>(heap_.size()); }
  // Requires: not empty.
  std::uint32_t first() const { return heap_.front(); }

  void add(std::uint32_t position) {
    heap_.push_back(position);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
  }
  // Removes and returns the first position. Requires: not empty.
  std::uint32_t takeFirst() {
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<>{});
    const std::uint32_t position = heap_.back();
    heap_.pop_back();
    return position;
  }
  // Removes one given position, wherever it stands: linear in the size.
  // Requires: the position is held.
  void remove(std::uint32_t position) {
    heap_.erase(std::find(heap_.begin(), heap_.end(), position));
    std::make_heap(heap_.begin(), heap_.end(), std::greater<>{});
  }
  // Every position held, in no particular order.
  const std::vector<std::uint32_t>& positions() const { return heap_; }

 private:
  // A min-heap: the first position at the front.
  std::vector<std::uint32_t> heap_;
};

}  // namespace rerizev
