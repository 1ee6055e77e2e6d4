/*
 * Works out the whole row as plain data before any view exists. contactRow sets the shared
 * measures, then cellFor turns each favourite into a cell, asking the supplied lookup for the
 * person. One running 32-bit index gives each cell its tag and left edge and, after the last one,
 * the content width.
 */
#include "row/ContactRow.h"

#include "base/LeadingNumber.h"
#include "base/Numbers.h"
#include "row/AvatarLook.h"

namespace tapdeck {

namespace {

tk::Text spokenName(const BookPerson& person, const tk::Value& number) {
  const tk::TextView first = person.firstName ? person.firstName->view() : tk::TextView();
  const tk::TextView last = person.lastName ? person.lastName->view() : tk::TextView();
  if (first.empty() && last.empty()) return number ? tk::description(number) : tk::Text();
  // At least one part is empty here, so joining them gives the other one without a stray space.
  if (first.empty() || last.empty()) return first + last;
  tk::Text joined = first + " ";
  joined += last;
  return joined;
}

ContactCell cellFor(const tk::Value& entry, PersonLookup people) {
  ContactCell cell;
  cell.phoneNumber = tk::objectForKey(entry, "Value");
  cell.kind = tk::objectForKey(entry, "EntryType");
  tk::Value uid = tk::objectForKey(entry, "ABUid");

  BookPerson person = people(tk::leadingInt32(tk::description(uid)));
  cell.accessibilityLabel = spokenName(person, cell.phoneNumber);
  cell.mail = tk::dictionaryWithEntries(person.emails.span());
  cell.photo = tk::Image::imageWithData(person.thumbnail);
  if (!cell.photo) cell.initials = initials(person.firstName, person.lastName);
  // Moved out last, because spokenName and initials above still read the first name.
  cell.name = tk::move(person.firstName);
  return cell;
}

}  // namespace

ContactRow contactRow(const tk::Value& favourites, PersonLookup people, int32_t side, double rowHeight) {
  ContactRow row;
  const auto length = static_cast<double>(side);
  // For a height of 120 and a side of 65: cell centre y 50, button 60 square centred at 32, label
  // from y 60 to 90, which reaches past the cell's bottom edge at 65.
  row.cellCentreY = rowHeight * 0.5 - 10;
  row.buttonSide = length - 5;
  row.buttonCentre = tk::div32(side, 2);
  row.labelFrame = tk::Rect(0, tk::wrapSub32(side, 5), length, 30);

  const size_t count = tk::isArray(favourites) ? tk::count(favourites) : 0;
  row.cells.reserve(count);
  int32_t index = 0;
  for (size_t i = 0; i < count; ++i) {
    ContactCell cell = cellFor(tk::objectAtIndex(favourites, i), people);
    cell.index = index;
    cell.frame = tk::Rect(tk::wrapMul32(index, side), 0, length, length);
    row.cells.push_back(tk::move(cell));
    index = tk::wrapAdd32(index, 1);
  }
  row.contentWidth = tk::wrapMul32(index, side);
  return row;
}

}  // namespace tapdeck
