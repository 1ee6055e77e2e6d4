#pragma once

#include <stdint.h>

#include "base/Callback.h"
#include "base/Optional.h"
#include "base/Text.h"
#include "base/Vector.h"
#include "toolkit/Foundation.h"
#include "toolkit/Geometry.h"
#include "toolkit/UIKit.h"

namespace tapdeck {

// One person of the address book as the row reads them. A record identifier that names nobody reads
// as a person with nothing.
struct BookPerson {
  tk::Optional<tk::Text> firstName;
  tk::Optional<tk::Text> lastName;
  // The e-mail addresses in stored order, each under its label's text ("" for an address without one).
  tk::Vector<tk::DictionaryEntry> emails;
  // The thumbnail as stored (PNG or JPEG); nothing when the person has none.
  tk::Data thumbnail;
};

// The person for a record identifier, asked once per favourite in file order.
using PersonLookup = tk::FunctionRef<BookPerson(int32_t recordId)>;

// What the row shows for one favourite, and the record its avatar keeps.
struct ContactCell {
  // The row index: the favourite's place in the file, the avatar's tag.
  int32_t index = 0;
  // The cell in the row: (index × side, 0, side, side), the product wrapping in 32 bits.
  tk::Rect frame;
  // The name label's text: the first name.
  tk::Optional<tk::Text> name;
  // What a screen reader says for the avatar: the first and last name joined with a space, an empty or
  // missing name left out; with neither, the favourite's number in its "%@" text form ("" without one).
  tk::Text accessibilityLabel;
  // The avatar's face: the photo when the thumbnail decodes, the initials otherwise (empty with a photo).
  tk::Image photo;
  tk::Text initials;
  // The favourite's "Value" and "EntryType" as stored, and the mail dictionary (label to address, the
  // later address of a label kept).
  tk::Value phoneNumber;
  tk::Value kind;
  tk::Value mail;
};

// What one build puts in the row: a cell per favourite in file order, and the measures they share.
struct ContactRow {
  tk::Vector<ContactCell> cells;
  // Where each cell's centre is moved to: the row's height × 0.5 − 10.
  double cellCentreY = 0;
  // The avatar: side − 5 square, centred at (side / 2, side / 2) with the halving truncated toward zero.
  double buttonSide = 0;
  double buttonCentre = 0;
  // The name label in its cell: (0, side − 5, side, 30), the difference wrapping in 32 bits.
  tk::Rect labelFrame;
  // The row's scrollable width: the cell count × side, wrapping in 32 bits.
  double contentWidth = 0;
};

// The row for the favourites file's root value (anything but an array gives no cells) and the address
// book's people, with cells of the given side in a row of the given height. Each favourite's "ABUid" is
// taken through its "%@" text's leading integer as the record identifier; a favourite that is not a
// dictionary, lacks keys or names nobody still gets its cell.
ContactRow contactRow(const tk::Value& favourites, PersonLookup people, int32_t side, double rowHeight);

}  // namespace tapdeck
