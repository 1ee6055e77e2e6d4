#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ui {

class View;

// The subviews of one view ordered by the left edges of their frames, kept up to date as they move, so
// that a touch on a long row tries the few subviews near it instead of all of them. It only narrows the
// search: every candidate is still hit-tested in full, and the ones left out surely miss the point.
class SubviewIndex {
 public:
  // Indexes the subviews as they stand, bottom first.
  explicit SubviewIndex(std::span<const std::shared_ptr<View>> subviews);

  void appended(const View& child);  // a new topmost subview
  void removed(const View& child);
  void moved(const View& child);  // its frame or bounds origin changed

  // The subviews whose frames may hold x, topmost first. False when x is not a number the index can
  // answer for: then every subview must be tried.
  bool candidatesAt(double x, std::vector<View*>& out) const;

 private:
  using Key = std::pair<double, std::uint64_t>;  // left edge, stacking order
  struct Entry {
    std::uint64_t order = 0;
    bool placed = false;  // false: a frame with no finite edge, tried for every point
    double left = 0;
  };

  void place(const View& child, Entry& entry);
  void unplace(const Entry& entry);

  std::unordered_map<const View*, Entry> entries_;
  std::map<Key, View*> byLeft_;
  std::map<std::uint64_t, View*> unplaced_;
  std::uint64_t nextOrder_ = 0;
  // Both only grow: they bound the search conservatively until the index is rebuilt.
  double widest_ = 0;
  double largestMagnitude_ = 1;
};

}  // namespace ui
