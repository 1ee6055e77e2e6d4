/*
 * These tests install replacements for a method with rt::MSHookMessageEx and check who runs, in
 * what order and with which arguments. Each implementation records its call in the shared list and
 * changes the number in its own way, so a result shows which of them took part. The hooks continue
 * through global pointers that the install call fills in, so a hook may be sent to only after its
 * installation succeeded. The fixture empties that shared state before each test and builds a
 * fresh pair of classes on request.
 */
#include "runtime/Hooking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Greet = rt::Implementation<int, int>;

// What each implementation saw, in call order.
struct Call {
  std::string who;
  rt::Object* self;
  rt::SEL cmd;
  int argument;
};
std::vector<Call> calls;

// Doubling, adding 1 and adding 100 leave distinct traces: a result of 2n + 1 means the first hook
// ran over this one.
int originalGreet(rt::Object* self, rt::SEL cmd, int value) {
  calls.push_back({"original", self, cmd, value});
  return value * 2;
}

// Filled by the installation and null before it. The hook calls it without a check.
Greet previousOfFirst = nullptr;
int firstHook(rt::Object* self, rt::SEL cmd, int value) {
  calls.push_back({"first", self, cmd, value});
  return previousOfFirst(self, cmd, value) + 1;
}

Greet previousOfSecond = nullptr;
int secondHook(rt::Object* self, rt::SEL cmd, int value) {
  calls.push_back({"second", self, cmd, value});
  return previousOfSecond(self, cmd, value) + 100;
}

int unrelatedHook(rt::Object*, rt::SEL, int) { return -1; }
// Differs from unrelatedHook in the return type alone, so a refusal can come only from that.
long wrongSignatureHook(rt::Object*, rt::SEL, int) { return -1; }

class HookTest : public ::testing::Test {
 protected:
  // The list and both pointers are globals that outlive a fixture, so leftovers of one test would
  // otherwise count in the next.
  void SetUp() override {
    calls.clear();
    previousOfFirst = nullptr;
    previousOfSecond = nullptr;
  }

  // A base class answering greet: and a subclass that inherits it, under names of the test's own.
  void makeClasses(const std::string& prefix) {
    // The prefix must be new for each test: a hook stays on its class, and a reused name would
    // bring back the class already hooked.
    base = rt::registerClass(prefix + "Base", rt::Object::staticClass());
    derived = rt::registerClass(prefix + "Derived", base);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(derived, nullptr);
    rt::class_addMethod<int, int>(base, greet, &originalGreet);
  }

  // The template arguments have to be exactly those of the method, or the send answers 0 without
  // running it.
  int send(const rt::Id& object, int value) { return rt::msgSend<int, int>(object.get(), greet, value); }

  rt::SEL greet = rt::sel_registerName("greet:");
  rt::Class* base = nullptr;
  rt::Class* derived = nullptr;
};

TEST_F(HookTest, ReplacementRunsAndCallsThePreviousImplementationOnceWithTheSameArguments) {
  makeClasses("HookOwn");
  rt::Id object = rt::makeOfClass<rt::Object>(base);

  // The inner parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  ASSERT_TRUE((rt::MSHookMessageEx<int, int>(base, greet, &firstHook, &previousOfFirst)));
  EXPECT_EQ(&originalGreet, previousOfFirst);

  // The original makes 10 of 5 and the hook adds 1, giving 11.
  EXPECT_EQ(2 * 5 + 1, send(object, 5));
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("first", calls[0].who);
  EXPECT_EQ("original", calls[1].who);
  for (const Call& call : calls) {
    EXPECT_EQ(object.get(), call.self) << call.who;
    EXPECT_EQ(greet, call.cmd) << call.who;
    EXPECT_EQ(5, call.argument) << call.who;
  }
}

TEST_F(HookTest, AHookOfAnInheritedMethodIsInstalledOnTheSubclassAlone) {
  makeClasses("HookInherited");
  rt::Id baseObject = rt::makeOfClass<rt::Object>(base);
  rt::Id derivedObject = rt::makeOfClass<rt::Object>(derived);

  ASSERT_TRUE((rt::MSHookMessageEx<int, int>(derived, greet, &firstHook, &previousOfFirst)));
  EXPECT_EQ(&originalGreet, previousOfFirst);
  // Fatal, because the next line dereferences the result.
  ASSERT_NE(nullptr, derived->ownMethod(greet));
  EXPECT_EQ(reinterpret_cast<rt::IMP>(&firstHook), derived->ownMethod(greet)->imp);
  EXPECT_EQ(reinterpret_cast<rt::IMP>(&originalGreet), base->ownMethod(greet)->imp);

  EXPECT_EQ(7, send(derivedObject, 3));
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("first", calls[0].who);
  EXPECT_EQ("original", calls[1].who);
  EXPECT_EQ(derivedObject.get(), calls[1].self);

  calls.clear();
  // 3 doubled without the hook's 1: the superclass still runs its own implementation.
  EXPECT_EQ(6, send(baseObject, 3));
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("original", calls[0].who);
}

TEST_F(HookTest, HookingTwiceChainsTheHooks) {
  makeClasses("HookTwice");
  rt::Id object = rt::makeOfClass<rt::Object>(derived);

  ASSERT_TRUE((rt::MSHookMessageEx<int, int>(derived, greet, &firstHook, &previousOfFirst)));
  ASSERT_TRUE((rt::MSHookMessageEx<int, int>(derived, greet, &secondHook, &previousOfSecond)));
  EXPECT_EQ(&originalGreet, previousOfFirst);
  // The second installation finds the first hook as the current implementation, so that is what it
  // hands back.
  EXPECT_EQ(&firstHook, previousOfSecond);

  // The last hook installed runs first, but its addition comes last: 4 becomes 8, then 9, then
  // 109.
  EXPECT_EQ(2 * 4 + 1 + 100, send(object, 4));
  std::vector<std::string> order;
  for (const Call& call : calls) order.push_back(call.who);
  EXPECT_EQ((std::vector<std::string>{"second", "first", "original"}), order);
}

TEST_F(HookTest, ExistingInstancesAnswerWithTheReplacement) {
  makeClasses("HookExisting");
  rt::Id object = rt::makeOfClass<rt::Object>(derived);
  // Sending before the hook matters: a lookup remembered from this send must not survive the
  // installation.
  EXPECT_EQ(2, send(object, 1));
  ASSERT_TRUE((rt::MSHookMessageEx<int, int>(derived, greet, &firstHook, &previousOfFirst)));
  EXPECT_EQ(3, send(object, 1));
}

TEST_F(HookTest, RefusedHooksInstallNothingAndLeavePreviousNull) {
  makeClasses("HookRefused");
  rt::Id object = rt::makeOfClass<rt::Object>(derived);
  // The record inherited from the base. Comparing this pointer again at the end shows that no
  // refused call gave the subclass a method of its own.
  const rt::Method* before = rt::class_getInstanceMethod(derived, greet);

  struct Case {
    const char* what;
    rt::Class* cls;
    rt::SEL sel;
    Greet replacement;
  };
  const Case cases[] = {
      {"class not found", rt::objc_getClass("HookRefusedMissing"), greet, &unrelatedHook},
      {"selector not answered", derived, rt::sel_registerName("hookRefusedUnknown:"), &unrelatedHook},
      {"no selector", derived, nullptr, &unrelatedHook},
      {"no replacement", derived, greet, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts non-null, so a null afterwards proves that the refused call cleared it.
    Greet previous = &originalGreet;
    EXPECT_FALSE((rt::MSHookMessageEx<int, int>(c.cls, c.sel, c.replacement, &previous)));
    EXPECT_EQ(nullptr, previous);
  }

  // The answering implementation returns int; a replacement returning long is refused.
  rt::Implementation<long, int> wrongPrevious = &wrongSignatureHook;
  EXPECT_FALSE((rt::MSHookMessageEx<long, int>(derived, greet, &wrongSignatureHook, &wrongPrevious)));
  EXPECT_EQ(nullptr, wrongPrevious);

  // A null slot for the previous implementation is allowed.
  EXPECT_FALSE((rt::MSHookMessageEx<int, int>(nullptr, greet, &unrelatedHook, static_cast<Greet*>(nullptr))));

  EXPECT_EQ(before, rt::class_getInstanceMethod(derived, greet));
  EXPECT_FALSE(rt::class_respondsToSelector(derived, rt::sel_registerName("hookRefusedUnknown:")));
  // 10 is 5 doubled and nothing more, so no replacement took hold.
  EXPECT_EQ(10, send(object, 5));
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("original", calls[0].who);
}

}  // namespace
