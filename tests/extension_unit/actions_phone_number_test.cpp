/*
 * Checks that withoutSeparators deletes blanks, tabs, Unicode spaces and hyphen-minus from a
 * stored number and leaves other bytes, even malformed ones, in place and in order.
 */
#include <gtest/gtest.h>

#include "actions/PhoneNumber.h"
#include "standin_values.h"

TEST(PhoneNumber, DeletesWhiteSpaceAndHyphenMinusOnly) {
  struct Case {
    const char* stored;
    const char* dialled;
  };
  // Literals are split after a hex escape because the escape would take the digits that follow as
  // its own: "\xA0" "01" is a byte and two digits. The bytes C0 A0 are an overlong form of the
  // space and are not taken for one.
  const Case cases[] = {
      {"555 01 99", "5550199"},
      {"+1 555-010-0199", "+15550100199"},
      {"(555) 010-0199", "(555)0100199"},
      {"555\xC2\xA0" "01\xC2\xA0" "99", "5550199"},                // no-break space
      {"555\t01\t99", "5550199"},                                // tab
      {"555\xE2\x80\x83" "01\xE3\x80\x80" "99", "5550199"},      // em space, ideographic space
      {"555\xE2\x80\x93" "0199", "555\xE2\x80\x93" "0199"},      // en dash stays
      {"555\n0199\r", "555\n0199\r"},                            // line breaks stay
      {"*31# 555.01/99 ext", "*31#555.01/99ext"},
      {" - -  -", ""},
      {"", ""},
      {"555\xC0\xA0" "99", "555\xC0\xA0" "99"},                  // malformed bytes are kept as they are
      {"555 9\xE2\x80", "5559\xE2\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(standin_values::text(tapdeck::withoutSeparators(c.stored)), c.dialled) << '"' << c.stored << '"';
  }
}
