/*
 * Checks that contacts::nfc() gives the composed Unicode form (NFC), so that a name has one
 * spelling however its accents were encoded.
 */
#include <gtest/gtest.h>

#include "libs/contacts/NameNormalisation.h"

namespace {

TEST(NameNormalisation, GivesTheComposedForm) {
  // No composed q with dots exists, so its marks are only sorted, the dot below (class 220) before
  // the dot above (230). "\xe9" "e" is split because the escape would otherwise take the e as
  // another hex digit.
  struct Case {
    const char* rule;
    std::string text;
    std::string normal;
  } cases[] = {
      {"a combining accent joins its letter", "Rene\u0301e", "Ren\u00e9e"},
      {"composed text stays", "Ren\u00e9e", "Ren\u00e9e"},
      {"accents without a composed letter stay in canonical order", "q\u0307\u0323", "q\u0323\u0307"},
      {"the angstrom sign becomes the letter", "\u212b", "\u00c5"},
      {"compatibility forms are kept", "\ufb01 \u00bd", "\ufb01 \u00bd"},
      {"case is kept", "ZOE\u0308", "ZO\u00cb"},
      {"empty", "", ""},
      {"text that is not UTF-8 comes back as it is", "Ren\xe9" "e", "Ren\xe9" "e"},
  };
  for (const Case& c : cases) EXPECT_EQ(contacts::nfc(c.text), c.normal) << c.rule;
}

}  // namespace
