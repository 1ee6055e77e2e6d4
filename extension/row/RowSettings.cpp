#include "row/RowSettings.h"

#include "foundation/Numbers.h"

namespace tapdeck {

RowSettings RowSettings::read(const foundation::ValuePtr& settings) {
  RowSettings result;
  if (!settings) return result;
  if (auto v = settings->objectForKey("contactAlpha")) result.contactAlpha = v->floatValue();
  if (auto v = settings->objectForKey("contactSize")) result.contactSize = foundation::trunc32(v->floatValue());
  if (auto v = settings->objectForKey("labelColor")) result.labelColor = v->integerValue();
  if (auto v = settings->objectForKey("contactcolor")) result.contactColor = v->integerValue();
  if (auto v = settings->objectForKey("labelSize")) result.labelSize = v->integerValue();
  return result;
}

bool isActive(const foundation::ValuePtr& settings) {
  if (!settings) return true;
  auto value = settings->objectForKey("isActive");
  return value ? value->boolValue() : true;
}

}  // namespace tapdeck
