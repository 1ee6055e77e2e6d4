#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/contacts/PersonMapping.h"

namespace contacts {

// Which people become favourites: "all" (everyone with a phone number, in file order), a count N (the
// first N of them) or a comma-separated list of names, each matched against the formatted name or
// "first last", ignoring case; a name gives every person it matches who has a number, in file order.
class FavouritesChoice {
 public:
  // Nothing, with a reason, for empty text or a list without a name.
  static std::optional<FavouritesChoice> parse(std::string_view text, std::string& error);

  // Indexes into people, in favourites order. Nothing, with a reason, when a name matches nobody (the
  // reason lists close matches) or only people without a phone number.
  std::optional<std::vector<std::size_t>> choose(const std::vector<Person>& people, std::string& error) const;

  // Text compared without regard to case, Unicode composition or runs of white space.
  static std::string matchKey(std::string_view text);
  // Up to three names of people close to the given one, closest first: their full name, first or last name
  // is within a few edits of it, contains it, or is contained in it.
  static std::vector<std::string> closeMatches(std::string_view name, const std::vector<Person>& people);

 private:
  enum class Kind { All, Count, Names };
  Kind kind_ = Kind::All;
  std::size_t count_ = 0;
  std::vector<std::string> names_;
};

}  // namespace contacts
