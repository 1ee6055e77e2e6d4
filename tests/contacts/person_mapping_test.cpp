/*
 * Checks how PersonMapping turns a parsed vCard contact into what the address book needs: first
 * and last name, a label for an email address and the one number used as a favourite. The contacts
 * are built in memory, so neither the parser nor a database takes part.
 */
#include <gtest/gtest.h>

#include "libs/contacts/PersonMapping.h"

namespace {

using contacts::PersonMapping;

// The formatted name steps in, as the first name, only when both parts of N are empty: "Bea"
// becomes a first name, but "Nakamura" with a family name leaves the first name unset. Empty parts
// become nullopt, not empty strings.
TEST(PersonMapping, NamesFromNWithFormattedNameAsFallback) {
  struct Case {
    std::string formatted, given, family;
    std::optional<std::string> first, last;
  } cases[] = {
      {"Ada Okafor", "Ada", "Okafor", "Ada", "Okafor"},
      {"Bea", "", "", "Bea", std::nullopt},
      {"Nakamura", "", "Nakamura", std::nullopt, "Nakamura"},
      {"Chlo\u00e9", "Chlo\u00e9", "", "Chlo\u00e9", std::nullopt},
      {"", "", "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    vcard::Contact contact;
    contact.formattedName = c.formatted;
    contact.givenName = c.given;
    contact.familyName = c.family;
    contacts::Person person = PersonMapping::map(contact);
    EXPECT_EQ(person.first, c.first) << c.formatted;
    EXPECT_EQ(person.last, c.last) << c.formatted;
  }
}

// Types compare without regard to case, and those that name no known place, such as INTERNET, PREF
// or x-school, end in Other. A custom label wins over the types and is passed on unchanged, even
// if it is already wrapped.
TEST(PersonMapping, EmailLabelsFromTypesOrCustomLabel) {
  struct Case {
    std::vector<std::string> types;
    std::optional<std::string> custom;
    std::string label;
  } cases[] = {
      {{"INTERNET", "HOME"}, std::nullopt, "_$!<Home>!$_"},
      {{"work", "pref"}, std::nullopt, "_$!<Work>!$_"},
      {{"INTERNET", "PREF"}, std::nullopt, "_$!<Other>!$_"},
      {{}, std::nullopt, "_$!<Other>!$_"},
      {{"x-school"}, std::nullopt, "_$!<Other>!$_"},
      {{"INTERNET", "HOME"}, "Climbing club", "Climbing club"},
      {{}, "_$!<HomePage>!$_", "_$!<HomePage>!$_"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PersonMapping::emailLabel({"a@b", c.types, c.custom}), c.label) << c.label;
  }
}

// A preference of 0 means that none was given. Otherwise the lowest value wins, and the earlier
// phone on a tie: of 0, 20, 3 and 3 the first 3 is taken, which is "c".
TEST(PersonMapping, FavouriteNumberIsThePreferredOneAsWritten) {
  using Phones = std::vector<vcard::Phone>;
  struct Case {
    const char* rule;
    Phones phones;
    std::optional<std::string> number;
  } cases[] = {
      {"none", {}, std::nullopt},
      {"the first without preference", {{"555 0100", 0}, {"555 0101", 0}}, "555 0100"},
      {"the preferred one", {{"555 0100", 0}, {"(555) 010-1", 1}}, "(555) 010-1"},
      {"the lowest PREF", {{"a", 0}, {"b", 20}, {"c", 3}, {"d", 3}}, "c"},
      {"a tel: URI without parameters", {{"tel:+1-418-555-0199", 0}}, "+1-418-555-0199"},
      {"its extension after a comma", {{"tel:+1-418-555-0100;ext=102", 1}}, "+1-418-555-0100,102"},
      {"other parameters dropped", {{"TEL:+1-555;phone-context=example.com;EXT=7", 0}}, "+1-555,7"},
  };
  for (const Case& c : cases) EXPECT_EQ(PersonMapping::favouriteNumber(c.phones), c.number) << c.rule;
}

}  // namespace
