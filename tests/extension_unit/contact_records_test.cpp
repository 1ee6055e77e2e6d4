// The contact records: ContactButton and ContactView accessors and the kind number.
#include <gtest/gtest.h>

#include "actions/ContactButton.h"
#include "actions/ContactView.h"
#include "runtime/Object.h"

using foundation::Value;
using foundation::ValuePtr;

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
  for (const Case& c : cases) EXPECT_EQ(tapdeck::kindNumber(c.kind), c.number) << foundation::describe(c.kind);
}

TEST(ContactRecords, ButtonKeepsTheVeryValuesGiven) {
  auto button = rt::make<tapdeck::ContactButton>(foundation::Rect(0, 0, 60, 60));
  EXPECT_FALSE(button->getPhoneNumber());
  EXPECT_FALSE(button->getKindOfCall());
  EXPECT_FALSE(button->getMailAdress());
  ValuePtr number = Value::string("555");
  ValuePtr kind = Value::string("1");
  ValuePtr mail = Value::dictionary({});
  button->setPhoneNumber(number);
  button->setKindOfCall(kind);
  button->setMailAdress(mail);
  EXPECT_EQ(button->getPhoneNumber(), number);
  EXPECT_EQ(button->getKindOfCall(), kind);
  EXPECT_EQ(button->getMailAdress(), mail);
}

TEST(ContactRecords, ViewRemembersItsPosition) {
  auto view = rt::make<tapdeck::ContactView>(foundation::Rect(0, 0, 65, 65));
  EXPECT_EQ(view->getOldPosition(), foundation::Point(0, 0));
  view->setPosition({97.5, -3.25});
  EXPECT_EQ(view->getOldPosition(), foundation::Point(97.5, -3.25));
}
