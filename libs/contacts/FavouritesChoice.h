#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/contacts/PersonMapping.h"

namespace contacts {

// Which people become favourites: "all" (everyone with a phone number, in file order), a count N of 1 or
// more (the first N of them) or a comma-separated list of names, each matched against the formatted name
// or "first last", ignoring case; a name gives every person it matches who has a number, in file order.
// A name in double quotes may hold commas, and "" for a quote: "Smith, John", Bea.
class FavouritesChoice {
 public:
  // Nothing, with a reason, for empty text, a count below 1, a list without a name or a quote left open.
  static std::optional<FavouritesChoice> parse(std::string_view text, std::string& error);
  // Indexes into people, in favourites order. Nothing, with a reason, when a name matches nobody (the
  // reason lists close matches as a list would give them) or only people without a phone number.
  std::optional<std::vector<std::size_t>> choose(const std::vector<Person>& people, std::string& error) const;

  // Text compared without regard to case, Unicode composition (both sides in NFC) or runs of white space.
  static std::string matchKey(std::string_view text);
  // Up to three names of people close to the given one, closest first: their full name, first or last name
  // is within a few edits of it, contains it, or is contained in it.
  static std::vector<std::string> closeMatches(std::string_view name, const std::vector<Person>& people);

 private:
  // The names of a list as written, quotes undone, empty ones kept; nothing, with a reason, when a quote
  // is left open or a quoted name is not followed by a comma.
  static std::optional<std::vector<std::string>> splitNames(std::string_view list, std::string& error);
  // The name as a list gives it back: in quotes when it holds a comma or a quote, or would alone be read
  // as all or a count.
  static std::string asTyped(const std::string& name);

  enum class Kind { All, Count, Names };
  Kind kind_ = Kind::All;
  std::size_t count_ = 0;
  std::vector<std::string> names_;
};

}  // namespace contacts
