#pragma once

#include <plist/plist.h>

#include <memory>

#include "foundation/Value.h"

namespace foundation {

// Owns a libplist tree and frees it.
struct PlistFree {
  void operator()(void* node) const { plist_free(node); }
};
using PlistTree = std::unique_ptr<void, PlistFree>;

// libplist's tree as values. Null when a node has no value to become (UIDs, keys out of place) or holds
// text that is not UTF-8. Recursive: call it only on a tree whose depth a guard has bounded. A
// dictionary key given twice keeps its last value.
ValuePtr valueFromPlistTree(plist_t node);

}  // namespace foundation
