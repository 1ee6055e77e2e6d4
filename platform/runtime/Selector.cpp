/*
 * Interns selector names: a table maps each text to one heap-allocated SelectorName, whose address
 * is the selector.
 */
#include "runtime/Selector.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace rt {

struct SelectorName {
  std::string text;
};

namespace {

std::unordered_map<std::string, std::unique_ptr<SelectorName>>& selectorTable() {
  static std::unordered_map<std::string, std::unique_ptr<SelectorName>> table;
  return table;
}

}  // namespace

SEL sel_registerName(std::string_view name) {
  auto& table = selectorTable();
  std::string key(name);
  auto it = table.find(key);
  // A known name gives back its existing address, which is what lets selectors be compared as
  // pointers.
  if (it != table.end()) return it->second.get();
  // Held by pointer, so a rehash of the table doesn't move it; the key is copied here before it is
  // moved below.
  auto selector = std::make_unique<SelectorName>(SelectorName{key});
  SEL result = selector.get();
  table.emplace(std::move(key), std::move(selector));
  return result;
}

const char* sel_getName(SEL sel) { return sel ? sel->text.c_str() : nullptr; }

bool sel_takesArgument(SEL sel) { return sel && !sel->text.empty() && sel->text.back() == ':'; }

}  // namespace rt
