/*
 * Converts the settings dictionary into typed values key by key, so one absent key leaves the
 * others unaffected.
 */
#include "row/RowSettings.h"

#include "base/Numbers.h"

namespace tapdeck {

RowSettings RowSettings::read(const tk::Value& settings) {
  RowSettings result;
  if (!settings) return result;
  if (tk::Value v = tk::objectForKey(settings, "contactAlpha")) result.contactAlpha = tk::floatValue(v);
  // Truncated toward zero: 65.9 gives a side of 65.
  if (tk::Value v = tk::objectForKey(settings, "contactSize")) result.contactSize = tk::trunc32(tk::floatValue(v));
  if (tk::Value v = tk::objectForKey(settings, "labelColor")) result.labelColor = tk::integerValue(v);
  // This key is spelled with a lower-case c, unlike its neighbours; a dictionary lookup is
  // case-sensitive, so the spelling must stay.
  if (tk::Value v = tk::objectForKey(settings, "contactcolor")) result.contactColor = tk::integerValue(v);
  if (tk::Value v = tk::objectForKey(settings, "labelSize")) result.labelSize = tk::integerValue(v);
  return result;
}

bool isActive(const tk::Value& settings) {
  if (!settings) return true;
  tk::Value value = tk::objectForKey(settings, "isActive");
  return value ? tk::boolValue(value) : true;
}

}  // namespace tapdeck
