#pragma once

#include <cstddef>

namespace foundation {

// What a property list may hold before it is handed to libplist. libplist 2.2.0 recurses without a
// bound, copies a shared object of a binary list to every place that refers to it and leaks on some
// malformed input, so every list is checked against these limits first (BinaryListGuard, XmlListGuard)
// and read as nothing when it exceeds one.
struct PropertyListLimits {
  std::size_t maxBytes = std::size_t{16} << 20;
  // Containers within containers, the root counting as 1.
  std::size_t maxDepth = 512;
  // Values in the tree once shared objects of a binary list are counted at each place they appear.
  std::size_t maxValues = std::size_t{1} << 20;
  // Bytes of text and data in the tree, shared ones counted in the same way.
  std::size_t maxPayloadBytes = std::size_t{64} << 20;
};

}  // namespace foundation
