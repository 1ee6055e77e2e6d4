/*
 * Reads a favourites text into one of three kinds of choice and applies it to a list of people.
 * parse tries the word all, then a count, then a list of names; choose walks the people and
 * collects the indexes of those with a number. Name comparisons put both sides through matchKey,
 * so typed and stored names are folded alike. When a name matches nobody, closeMatches ranks
 * similar names by edit distance and asTyped writes them in a form that a list accepts.
 */
#include "libs/contacts/FavouritesChoice.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "libs/contacts/NameNormalisation.h"

namespace contacts {

namespace {

// Tests four ASCII characters only, so the result does not depend on the locale and the bytes of a
// multi-byte UTF-8 letter are never taken for a space.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Digits, perhaps after a minus: meant as a count, even when it is not a usable one.
bool looksLikeCount(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Memory handed out by GLib has to go back through g_free, not delete.
struct GFreer {
  void operator()(void* pointer) const { g_free(pointer); }
};

// Edits are counted in code points rather than bytes: replacing "e" by "é" is one edit, though "é"
// takes two bytes in UTF-8.
std::u32string codePoints(const std::string& utf8) {
  // g_utf8_to_ucs4_fast does no checking of its own, so invalid text is turned into one element
  // per byte instead.
  if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) {
    return std::u32string(utf8.begin(), utf8.end());
  }
  glong count = 0;
  std::unique_ptr<gunichar, GFreer> points(g_utf8_to_ucs4_fast(utf8.c_str(), static_cast<glong>(utf8.size()), &count));
  return std::u32string(reinterpret_cast<const char32_t*>(points.get()), static_cast<std::size_t>(count));
}

// Levenshtein distance with two rows: previous[j] holds the edits from the first i - 1 elements of
// a to the first j of b. "bea" and "bee" are 1 apart.
std::size_t editDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    std::swap(previous, current);
  }
  // Each finished row is swapped into previous, so the answer is there; with an empty a the loop
  // never runs and the starting row gives b's length.
  return previous[b.size()];
}

// The texts a person answers to: the formatted name and "first last".
std::vector<std::string> namesOf(const Person& person) {
  // The order matters: closeMatches shows the first entry as the person's name. The result is
  // empty for a person without any name.
  std::vector<std::string> names;
  if (!person.formattedName.empty()) names.push_back(person.formattedName);
  std::string full = person.first.value_or("");
  if (person.last) full += (full.empty() ? "" : " ") + *person.last;
  if (!full.empty() && full != person.formattedName) names.push_back(full);
  return names;
}

// The key must already have been through matchKey; only the person's names are folded here.
bool answersTo(const Person& person, const std::string& key) {
  for (const std::string& name : namesOf(person)) {
    if (FavouritesChoice::matchKey(name) == key) return true;
  }
  return false;
}

}  // namespace

std::optional<FavouritesChoice> FavouritesChoice::parse(std::string_view text, std::string& error) {
  FavouritesChoice choice;
  std::string_view whole = trimmed(text);
  if (whole.empty()) {
    error = "the favourites are empty: give all, a number or names separated by commas";
    return std::nullopt;
  }
  // Quotes are still part of the text here, so "all" typed in quotes is not equal to all and goes
  // on to be read as a name.
  if (matchKey(whole) == "all") return choice;
  if (looksLikeCount(whole)) {
    auto [end, status] = std::from_chars(whole.data(), whole.data() + whole.size(), choice.count_);
    if (status == std::errc::result_out_of_range) {
      error = "the favourites count " + std::string(whole) + " is too large";
      return std::nullopt;
    }
    // A minus is not accepted for an unsigned count, so "-3" ends here with an error status, while
    // "0" parses and is caught by the test for zero.
    if (status != std::errc() || end != whole.data() + whole.size() || choice.count_ == 0) {
      error = "the favourites count must be 1 or more, not " + std::string(whole);
      return std::nullopt;
    }
    choice.kind_ = Kind::Count;
    return choice;
  }
  choice.kind_ = Kind::Names;
  auto names = splitNames(whole, error);
  if (!names) return std::nullopt;
  for (std::string& name : *names) {
    // Stray commas are forgiven: "Ada,,Bea," is split into four names, of which the two empty ones
    // are dropped.
    if (!name.empty()) choice.names_.push_back(std::move(name));
  }
  if (choice.names_.empty()) {
    error = "the favourites list has no name";
    return std::nullopt;
  }
  return choice;
}

std::optional<std::vector<std::string>> FavouritesChoice::splitNames(std::string_view list, std::string& error) {
  std::vector<std::string> names;
  std::size_t position = 0;
  // Each round reads one name and stops on a comma or at the end. After a trailing comma one more
  // round runs and adds an empty name.
  for (;;) {
    while (position < list.size() && isSpace(list[position])) ++position;
    std::string name;
    if (position < list.size() && list[position] == '"') {
      std::size_t open = position++;
      bool closed = false;
      while (position < list.size()) {
        char c = list[position++];
        if (c != '"') {
          name += c;
        } else if (position < list.size() && list[position] == '"') {
          // The first quote has been stepped over, so position is on the second; the pair adds one
          // quote and the name goes on.
          name += '"';
          ++position;
        } else {
          closed = true;
          break;
        }
      }
      if (!closed) {
        error = "the favourites list has a quote without its closing quote: " + std::string(list.substr(open));
        return std::nullopt;
      }
      std::string_view quoted = list.substr(open, position - open);
      while (position < list.size() && isSpace(list[position])) ++position;
      // Text after a closing quote, as in "Bea" Li, is refused rather than joined to the name or
      // dropped.
      if (position < list.size() && list[position] != ',') {
        error = "the favourites list needs a comma after the quoted name " + std::string(quoted);
        return std::nullopt;
      }
    } else {
      // Taking the minimum turns "not found" into the end of the list, so the last name needs no
      // case of its own. A quote inside an unquoted name is kept as an ordinary character.
      std::size_t comma = std::min(list.find(',', position), list.size());
      name = std::string(trimmed(list.substr(position, comma - position)));
      position = comma;
    }
    names.push_back(std::move(name));
    if (position >= list.size()) return names;
    ++position;
  }
}

std::string FavouritesChoice::asTyped(const std::string& name) {
  // The last test covers white space at either end, which splitNames would trim from an unquoted
  // name.
  bool plain = name.find_first_of(",\"") == std::string::npos && matchKey(name) != "all" && !looksLikeCount(name) &&
               trimmed(name) == name;
  if (plain) return name;
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::optional<std::vector<std::size_t>> FavouritesChoice::choose(const std::vector<Person>& people,
                                                               std::string& error) const {
  std::vector<std::size_t> chosen;
  if (kind_ != Kind::Names) {
    for (std::size_t i = 0; i < people.size(); ++i) {
      // Only people with a number use up the count: with a count of 1 and a first card without a
      // phone, the second card is chosen. A count beyond the available people gives all of them,
      // without an error.
      if (kind_ == Kind::Count && chosen.size() == count_) break;
      if (people[i].favouriteNumber) chosen.push_back(i);
    }
    return chosen;
  }
  for (const std::string& name : names_) {
    std::string key = matchKey(name);
    bool matched = false;
    // Remembering the size lets the check after the loop tell a name that matched only people
    // without a number from one that added somebody.
    std::size_t before = chosen.size();
    for (std::size_t i = 0; i < people.size(); ++i) {
      if (!answersTo(people[i], key)) continue;
      matched = true;
      if (people[i].favouriteNumber) chosen.push_back(i);
    }
    if (!matched) {
      error = "no card is named \"" + name + "\"";
      std::vector<std::string> close = closeMatches(name, people);
      for (std::size_t i = 0; i < close.size(); ++i) error += (i == 0 ? "; close: " : ", ") + asTyped(close[i]);
      if (close.empty()) error += " (names are matched against FN and \"first last\")";
      return std::nullopt;
    }
    if (chosen.size() == before) {
      error = "\"" + name + "\" has no phone number";
      return std::nullopt;
    }
  }
  return chosen;
}

std::string FavouritesChoice::matchKey(std::string_view text) {
  std::string collapsed;
  bool space = false;
  for (char c : trimmed(text)) {
    if (isSpace(c)) {
      space = true;
      continue;
    }
    // A run of white space is written as one blank only once another character follows, so "Ada \t
    // Okafor" becomes "Ada Okafor".
    if (space) collapsed += ' ';
    space = false;
    collapsed += c;
  }
  // Case folding needs valid UTF-8; other text is compared with only its white space evened out,
  // so its case still counts.
  if (!g_utf8_validate(collapsed.data(), static_cast<gssize>(collapsed.size()), nullptr)) return collapsed;
  // Folding case can leave a letter decomposed ("ΐ" folds to three code points), so compose again.
  std::unique_ptr<gchar, GFreer> folded(g_utf8_casefold(nfc(collapsed).c_str(), -1));
  return folded ? nfc(folded.get()) : collapsed;
}

std::vector<std::string> FavouritesChoice::closeMatches(std::string_view name, const std::vector<Person>& people) {
  std::u32string wanted = codePoints(matchKey(name));
  struct Candidate {
    std::size_t distance;
    std::string name;
  };
  std::vector<Candidate> candidates;
  for (const Person& person : people) {
    std::vector<std::string> names = namesOf(person);
    if (names.empty()) continue;
    // A first or a last name alone brings the person's whole name to mind.
    std::vector<std::string> keys = names;
    // These extra keys only help to find the person; the suggestion itself is still names.front().
    if (person.first) keys.push_back(*person.first);
    if (person.last) keys.push_back(*person.last);
    std::optional<std::size_t> best;
    for (const std::string& key : keys) {
      std::u32string points = codePoints(matchKey(key));
      std::size_t distance = editDistance(wanted, points);
      // An empty search text would be found in every key, hence the test for emptiness.
      bool contains = !wanted.empty() && points.find(wanted) != std::u32string::npos;
      // Keys under three code points are left out, since a name such as "Al" occurs inside many
      // longer ones.
      bool within = points.size() >= 3 && wanted.find(points) != std::u32string::npos;
      // The allowance is 2 edits, or a third of the typed length when that is more: 6 letters
      // allow 2, 12 letters allow 4.
      if (!contains && !within && distance > std::max<std::size_t>(2, wanted.size() / 3)) continue;
      // A key that contains the typed text ranks first with 0. One contained in it keeps its real
      // distance, even above the allowance: "ada" within "ada smithson" scores 9.
      std::size_t score = contains ? 0 : distance;
      if (!best || score < *best) best = score;
    }
    // Cards sharing a displayed name give one suggestion, with the score of the first that
    // qualified.
    bool known = std::any_of(candidates.begin(), candidates.end(),
                             [&names](const Candidate& c) { return c.name == names.front(); });
    if (best && !known) candidates.push_back({*best, names.front()});
  }
  // The stable sort keeps people with equal scores in file order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < candidates.size() && i < 3; ++i) names.push_back(candidates[i].name);
  return names;
}

}  // namespace contacts
