// The contact records: ContactButton and ContactView accessors and the kind number.
#include <gtest/gtest.h>

#include "actions/ContactButton.h"
#include "runtime/Object.h"
#include "standin_values.h"
#include "toolkit/standin/ContactButton.h"
#include "toolkit/standin/ContactView.h"

using foundation::Value;
using foundation::ValuePtr;

// The value is turned into text and the integer at its start is read, so 1.5 gives 1 and "1x"
// gives 1. Text without a leading number and a null value give 0, and leading blanks are skipped.
// Numbers beyond 32 bits stop at the nearest limit instead of wrapping.
TEST(ContactRecords, KindNumberIsTheLeadingIntegerOfTheTextForm) {
  struct Case {
    ValuePtr kind;
    std::int32_t number;
  };
  const Case cases[] = {
      {nullptr, 0},
      {Value::integer(0), 0},
      {Value::integer(1), 1},
      {Value::string("1"), 1},
      {Value::integer(2), 2},
      {Value::string("2"), 2},
      {Value::string(" 3"), 3},
      {Value::string("1x"), 1},
      {Value::string("x1"), 0},
      {Value::string(""), 0},
      {Value::integer(-4), -4},
      {Value::real(1.5), 1},
      {Value::boolean(true), 1},
      {Value::string("99999999999"), 2147483647},
      {Value::integer(-99999999999), -2147483647 - 1},
      {Value::array({Value::integer(2)}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tapdeck::kindNumber(standin_values::toolkitValue(c.kind)), c.number) << foundation::describe(c.kind);
}

// Through the toolkit, as the shared code sees the classes.
TEST(ContactRecords, ButtonKeepsTheVeryValuesGiven) {
  using standin_values::standinValue;
  using standin_values::toolkitValue;
  tk::ContactButton button = tk::ContactButton::initWithFrame(tk::Rect(0, 0, 60, 60));
  // A new button has none of the three values until they are set.
  EXPECT_FALSE(button.getPhoneNumber());
  EXPECT_FALSE(button.getKindOfCall());
  EXPECT_FALSE(button.getMailAdress());
  ValuePtr number = Value::string("555");
  ValuePtr kind = Value::string("1");
  ValuePtr mail = Value::dictionary({});
  button.setPhoneNumber(toolkitValue(number));
  button.setKindOfCall(toolkitValue(kind));
  button.setMailAdress(toolkitValue(mail));
  // Comparing the pointers tests identity: an equal copy would fail here.
  EXPECT_EQ(standinValue(button.getPhoneNumber()), number);
  EXPECT_EQ(standinValue(button.getKindOfCall()), kind);
  EXPECT_EQ(standinValue(button.getMailAdress()), mail);
  // Looks beneath the toolkit's handle to check that the object made is of the contact class and
  // not of a plain button class.
  EXPECT_TRUE(rt::is<tk::standin::ContactButton>(tk::standin::raw<rt::Object>(button)));
}

TEST(ContactRecords, ViewRemembersItsPosition) {
  tk::ContactView view = tk::ContactView::initWithFrame(tk::Rect(0, 0, 65, 65));
  EXPECT_EQ(view.getOldPosition(), tk::Point(0, 0));
  // Both coordinates are exact in binary, so they can be compared without a tolerance; the
  // negative one shows that the position is not clamped.
  view.setPosition({97.5, -3.25});
  EXPECT_EQ(view.getOldPosition(), tk::Point(97.5, -3.25));
  EXPECT_TRUE(rt::is<tk::standin::ContactView>(tk::standin::raw<rt::Object>(view)));
}
