/*
 * Finds the subviews that may lie under an x coordinate. Those with finite geometry sit in a map
 * sorted by left edge; the rest sit in a second map that is added to each answer. Positions are
 * copied in when a subview is placed, so the owning view must report every append, removal and
 * move, or a search will miss subviews.
 */
#include "ui/SubviewIndex.h"

#include <algorithm>
#include <cmath>

#include "ui/View.h"

namespace ui {

namespace {

// A subview takes a point when bounds.x <= (x - frame.x) + bounds.x < bounds.x + width. Computed in
// doubles, that can differ from frame.x <= x < frame.x + width by rounding of the order of 1e-16 of the
// largest magnitude involved; this margin covers it many times over.
constexpr double kRelativeMargin = 1e-9;

}  // namespace

SubviewIndex::SubviewIndex(std::span<const std::shared_ptr<View>> subviews) {
  for (const auto& child : subviews) appended(*child);
}

void SubviewIndex::appended(const View& child) {
  Entry& entry = entries_[&child];
  entry.order = nextOrder_++;
  place(child, entry);
}

void SubviewIndex::removed(const View& child) {
  auto it = entries_.find(&child);
  if (it == entries_.end()) return;
  unplace(it->second);
  entries_.erase(it);
}

// The old entry is taken out first because its stored left edge is the map key, which placing
// overwrites. The order number is kept, so moving does not restack.
void SubviewIndex::moved(const View& child) {
  auto it = entries_.find(&child);
  if (it == entries_.end()) return;
  unplace(it->second);
  place(child, it->second);
}

void SubviewIndex::place(const View& child, Entry& entry) {
  foundation::Rect frame = child.frame();
  double boundsX = child.bounds().x();
  auto* view = const_cast<View*>(&child);
  // A NaN key would break the map's ordering, so such frames are kept apart.
  entry.placed = std::isfinite(frame.x()) && std::isfinite(frame.width()) && std::isfinite(boundsX);
  if (!entry.placed) {
    unplaced_.emplace(entry.order, view);
    return;
  }
  entry.left = frame.x();
  byLeft_.emplace(Key{entry.left, entry.order}, view);
  widest_ = std::max(widest_, frame.width());
  largestMagnitude_ =
      std::max({largestMagnitude_, std::abs(frame.x()), std::abs(frame.width()), std::abs(boundsX)});
}

void SubviewIndex::unplace(const Entry& entry) {
  if (entry.placed) {
    byLeft_.erase(Key{entry.left, entry.order});
    return;
  }
  unplaced_.erase(entry.order);
}

bool SubviewIndex::candidatesAt(double x, std::vector<View*>& out) const {
  out.clear();
  if (!std::isfinite(x)) return false;
  double margin = kRelativeMargin * std::max(largestMagnitude_, std::abs(x));
  // A frame holding x starts at most the widest width to its left: with a widest of 100 and x =
  // 250, left edges from 150 to 250 qualify, plus the margin. The orders 0 and UINT64_MAX take in
  // all subviews at the boundary edges.
  auto first = byLeft_.lower_bound(Key{x - widest_ - margin, 0});
  auto last = byLeft_.upper_bound(Key{x + margin, UINT64_MAX});
  std::vector<std::pair<std::uint64_t, View*>> found;
  for (auto it = first; it != last; ++it) found.emplace_back(it->first.second, it->second);
  for (const auto& [order, view] : unplaced_) found.emplace_back(order, view);
  // The map yields left-edge order; a higher order number means nearer the top, so this restores
  // the stacking.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& candidate : found) out.push_back(candidate.second);
  return true;
}

}  // namespace ui
