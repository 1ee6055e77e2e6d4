#include "row/ContactRow.h"

#include "foundation/Numbers.h"
#include "foundation/TextNumbers.h"
#include "row/AvatarLook.h"

namespace tapdeck {

using foundation::ValuePtr;

namespace {

std::string spokenName(const BookPerson& person, const ValuePtr& number) {
  static const std::string kNone;
  const std::string& first = person.firstName ? *person.firstName : kNone;
  const std::string& last = person.lastName ? *person.lastName : kNone;
  if (first.empty() && last.empty()) return number ? number->description() : "";
  if (first.empty() || last.empty()) return first + last;
  return first + ' ' + last;
}

ContactCell cellFor(const ValuePtr& entry, const PersonLookup& people) {
  ContactCell cell;
  cell.phoneNumber = entry ? entry->objectForKey("Value") : nullptr;
  cell.kind = entry ? entry->objectForKey("EntryType") : nullptr;
  ValuePtr uid = entry ? entry->objectForKey("ABUid") : nullptr;

  BookPerson person = people(foundation::textIntValue(foundation::describe(uid)));
  cell.accessibilityLabel = spokenName(person, cell.phoneNumber);
  cell.mail = foundation::Value::dictionaryWithEntries(std::move(person.emails));
  cell.photo = ui::Image::imageWithData(person.thumbnail);
  if (!cell.photo) cell.initials = initials(person.firstName, person.lastName);
  cell.name = std::move(person.firstName);
  return cell;
}

}  // namespace

ContactRow contactRow(const ValuePtr& favourites, const PersonLookup& people, std::int32_t side,
                      double rowHeight) {
  ContactRow row;
  const auto length = static_cast<double>(side);
  row.cellCentreY = rowHeight * 0.5 - 10;
  row.buttonSide = length - 5;
  row.buttonCentre = foundation::div32(side, 2);
  row.labelFrame = foundation::Rect(0, foundation::wrapSub32(side, 5), length, 30);

  const foundation::Array* entries = favourites ? favourites->asArray() : nullptr;
  if (entries) row.cells.reserve(entries->size());
  std::int32_t index = 0;
  for (const ValuePtr& entry : entries ? *entries : foundation::Array{}) {
    ContactCell cell = cellFor(entry, people);
    cell.index = index;
    cell.frame = foundation::Rect(foundation::wrapMul32(index, side), 0, length, length);
    row.cells.push_back(std::move(cell));
    index = foundation::wrapAdd32(index, 1);
  }
  row.contentWidth = foundation::wrapMul32(index, side);
  return row;
}

}  // namespace tapdeck
