/*
 * Reads property lists from memory, from host files and from device files, all by way of
 * readPropertyList. That function tells binary from XML by the first bytes, runs the guard for
 * that form, and only then parses and converts. The guard has to come first, because the
 * conversion recurses as deep as the tree goes.
 */
#include "foundation/PropertyList.h"

#include <limits>

#include "foundation/BinaryListGuard.h"
#include "foundation/DeviceRoot.h"
#include "foundation/PlistTreeConversion.h"
#include "foundation/XmlListGuard.h"

namespace foundation {

namespace {

ValuePtr readRootOfType(std::string_view devicePath, Value::Type type) {
  PropertyListLimits limits;
  auto bytes = DeviceRoot::shared().readFile(devicePath, limits.maxBytes);
  if (!bytes) return nullptr;
  ValuePtr root = readPropertyList(*bytes, limits);
  if (!root || root->type() != type) return nullptr;
  return root;
}

}  // namespace

ValuePtr readPropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits) {
  if (bytes.empty() || bytes.size() > limits.maxBytes) return nullptr;
  // libplist takes a 32-bit length, and a caller may set maxBytes above that; the cast below would
  // then cut the size short.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  const char* text = reinterpret_cast<const char*>(bytes.data());
  auto length = static_cast<std::uint32_t>(bytes.size());
  plist_t parsed = nullptr;
  if (std::string_view(text, bytes.size()).starts_with(kBinaryListMagic)) {
    if (!passesBinaryListGuard(bytes, limits)) return nullptr;
    plist_from_bin(text, length, &parsed);
  } else {
    if (!passesXmlListGuard(std::string_view(text, bytes.size()), limits)) return nullptr;
    plist_from_xml(text, length, &parsed);
  }
  // Owns the tree from here on, so it is freed whether or not the conversion succeeds.
  PlistTree tree(parsed);
  if (!tree) return nullptr;
  return valueFromPlistTree(tree.get());
}

ValuePtr readPropertyListFile(const std::filesystem::path& hostPath) {
  PropertyListLimits limits;
  auto bytes = readHostFile(hostPath, limits.maxBytes);
  if (!bytes) return nullptr;
  return readPropertyList(*bytes, limits);
}

ValuePtr dictionaryWithContentsOfFile(std::string_view devicePath) {
  return readRootOfType(devicePath, Value::Type::DictionaryValue);
}

ValuePtr arrayWithContentsOfFile(std::string_view devicePath) {
  return readRootOfType(devicePath, Value::Type::ArrayValue);
}

}  // namespace foundation
