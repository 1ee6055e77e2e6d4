/*
 * These tests drive the object runtime through its free functions: interned selectors, classes
 * registered by name, instance variables held in slots, and typed message sends. A typical test
 * registers classes, adds variables, then creates instances, because variables are refused once
 * instances exist, while methods may be added or replaced at any time. Lookups climb from a class
 * to its ancestors, and failed ones answer null or a default value. Classes registered by one test
 * stay for the rest of the process, as does the call counter, which the test using it sets back to
 * zero.
 */
#include "runtime/Runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The class table is process-wide: every test registers classes under names of its own.
rt::Class* rootClass() { return rt::Object::staticClass(); }

// The C++ type is the same for all these instances; only the runtime class they carry differs.
rt::Id makeInstance(rt::Class* cls) { return rt::makeOfClass<rt::Object>(cls); }

int answer42(rt::Object*, rt::SEL) { return 42; }
int answer7(rt::Object*, rt::SEL) { return 7; }
int addTen(rt::Object*, rt::SEL, int value) { return value + 10; }
// Returns a string so that sends are also tested with a class type, and reports the receiver and
// selector it was really given.
std::string describe(rt::Object* self, rt::SEL cmd) {
  return std::string(rt::class_getName(rt::object_getClass(self))) + " " + rt::sel_getName(cmd);
}

// Counts runs of countCall, to prove that a refused send did not reach the implementation.
int callCount = 0;
void countCall(rt::Object*, rt::SEL) { ++callCount; }

TEST(SelectorTest, NamesAreInterned) {
  rt::SEL first = rt::sel_registerName("rtTestSelector:");
  // The name comes from a separate string, so equal selectors show that the text is compared and
  // not its address.
  EXPECT_EQ(first, rt::sel_registerName(std::string("rtTestSelector:")));
  // The colon is part of the name, and it is also what marks a selector as taking an argument.
  EXPECT_NE(first, rt::sel_registerName("rtTestSelector"));
  EXPECT_STREQ("rtTestSelector:", rt::sel_getName(first));
  EXPECT_TRUE(rt::sel_takesArgument(first));
  EXPECT_FALSE(rt::sel_takesArgument(rt::sel_registerName("rtTestSelector")));
  EXPECT_FALSE(rt::sel_takesArgument(rt::sel_registerName("")));
}

TEST(ClassTest, RegisteredClassesAreFoundByNameAndKnowTheirAncestors) {
  rt::Class* base = rt::registerClass("RtLookupBase", rootClass());
  rt::Class* derived = rt::registerClass("RtLookupDerived", base);
  rt::Class* other = rt::registerClass("RtLookupOther", rootClass());
  ASSERT_NE(base, nullptr);
  ASSERT_NE(derived, nullptr);

  EXPECT_EQ(base, rt::objc_getClass("RtLookupBase"));
  EXPECT_EQ(derived, rt::objc_getClass("RtLookupDerived"));
  EXPECT_EQ(nullptr, rt::objc_getClass("RtLookupMissing"));
  EXPECT_EQ(nullptr, rt::objc_getClass(""));
  EXPECT_STREQ("RtLookupDerived", rt::class_getName(derived));
  EXPECT_EQ(base, rt::class_getSuperclass(derived));
  // The root ends the chain of superclasses with null.
  EXPECT_EQ(nullptr, rt::class_getSuperclass(rootClass()));

  rt::Id object = makeInstance(derived);
  EXPECT_EQ(derived, rt::object_getClass(object.get()));
  EXPECT_TRUE(rt::object_isKindOfClass(object.get(), derived));
  EXPECT_TRUE(rt::object_isKindOfClass(object.get(), base));
  EXPECT_TRUE(rt::object_isKindOfClass(object.get(), rootClass()));
  EXPECT_FALSE(rt::object_isKindOfClass(object.get(), other));
  // Kinship goes upwards only: a base instance is not of the derived kind. The temporary object
  // lives until the whole expression is evaluated, so its raw pointer holds for the call.
  EXPECT_FALSE(rt::object_isKindOfClass(makeInstance(base).get(), derived));
}

TEST(ClassTest, RegisteringANameAgainNeedsTheSameSuperclass) {
  rt::Class* base = rt::registerClass("RtRegisterBase", rootClass());
  rt::Class* cls = rt::registerClass("RtRegisterTwice", base);
  ASSERT_NE(cls, nullptr);
  // Repeating a registration with the same superclass gives back the existing class, while another
  // superclass or none gives null.
  EXPECT_EQ(cls, rt::registerClass("RtRegisterTwice", base));
  EXPECT_EQ(nullptr, rt::registerClass("RtRegisterTwice", rootClass()));
  EXPECT_EQ(nullptr, rt::registerClass("RtRegisterTwice", nullptr));
  // The refused attempts must not have moved the class to another superclass.
  EXPECT_EQ(base, rt::class_getSuperclass(rt::objc_getClass("RtRegisterTwice")));
  EXPECT_EQ(nullptr, rt::registerClass("", rootClass()));
}

TEST(ClassTest, MakeUsesTheTypesOwnClassUnlessGivenOne) {
  rt::Id plain = rt::make<rt::Object>();
  EXPECT_STREQ("NSObject", rt::class_getName(rt::object_getClass(plain.get())));

  // A null class falls back to the class of the C++ type, so a failed class lookup still yields a
  // plain object.
  rt::Id fallback = rt::makeOfClass<rt::Object>(nullptr);
  EXPECT_EQ(rootClass(), rt::object_getClass(fallback.get()));

  EXPECT_TRUE(rt::is<rt::Object>(plain.get()));
  EXPECT_FALSE(rt::is<rt::Object>(nullptr));
  EXPECT_EQ(plain.get(), rt::as_if<rt::Object>(plain.get()));
  // The cast gives the null a pointer type that matches the template.
  EXPECT_EQ(nullptr, rt::as_if<rt::Object>(static_cast<rt::Object*>(nullptr)));
  // Turns a raw pointer back into a reference equal to the one already held.
  EXPECT_EQ(plain, rt::ref(plain.get()));
  EXPECT_EQ(nullptr, rt::ref<rt::Object>(nullptr));
}

// One sweep of null arguments through the whole interface: nothing crashes, lookups answer null.
TEST(RuntimeNullTest, EveryCallAcceptsNull) {
  // A working class, variable, method and instance let each call below be null in one argument at
  // a time, so the null under test is the reason for the answer.
  rt::Class* cls = rt::registerClass("RtNullSweep", rootClass());
  // Has to precede the instance made below, since a class with instances takes no more variables.
  const rt::Ivar* ivar = rt::class_addIvar(cls, "_field");
  rt::SEL sel = rt::sel_registerName("rtNullSweep");
  rt::class_addMethod<int>(cls, sel, &answer42);
  rt::Id object = makeInstance(cls);

  EXPECT_EQ(nullptr, rt::sel_getName(nullptr));
  EXPECT_FALSE(rt::sel_takesArgument(nullptr));
  EXPECT_EQ(nullptr, rt::objc_getClass(nullptr));
  EXPECT_EQ(nullptr, rt::object_getClass(nullptr));
  EXPECT_EQ(nullptr, rt::class_getName(nullptr));
  EXPECT_EQ(nullptr, rt::class_getSuperclass(nullptr));
  EXPECT_FALSE(rt::object_isKindOfClass(nullptr, cls));
  EXPECT_FALSE(rt::object_isKindOfClass(object.get(), nullptr));

  EXPECT_EQ(nullptr, rt::class_getInstanceVariable(nullptr, "_field"));
  EXPECT_EQ(nullptr, rt::class_getInstanceVariable(cls, nullptr));
  EXPECT_EQ(nullptr, rt::class_addIvar(nullptr, "_other"));
  EXPECT_EQ(nullptr, rt::class_addIvar(cls, nullptr));
  // 0 is also the true offset of a first variable, so this answer alone does not tell a failed
  // lookup from a found one.
  EXPECT_EQ(0, rt::ivar_getOffset(nullptr));
  EXPECT_EQ(nullptr, rt::ivar_getName(nullptr));
  EXPECT_EQ(nullptr, rt::object_getIvarAtOffset(nullptr, 0));
  EXPECT_EQ(nullptr, rt::object_getIvar(nullptr, ivar));
  EXPECT_EQ(nullptr, rt::object_getIvar(object.get(), nullptr));
  rt::object_setIvar(nullptr, ivar, object);
  rt::object_setIvar(object.get(), nullptr, object);
  // The two writes above had a null object or a null variable, so the field is still empty.
  EXPECT_EQ(nullptr, rt::object_getIvar(object.get(), ivar));

  EXPECT_EQ(nullptr, rt::class_getInstanceMethod(nullptr, sel));
  EXPECT_EQ(nullptr, rt::class_getInstanceMethod(cls, nullptr));
  EXPECT_FALSE(rt::class_respondsToSelector(nullptr, sel));
  EXPECT_FALSE(rt::class_respondsToSelector(cls, nullptr));
  // None of these three registrations may take effect: the send after them still answers 42, not
  // 7.
  rt::class_addMethod<int>(nullptr, sel, &answer7);
  rt::class_addMethod<int>(cls, nullptr, &answer7);
  rt::class_addMethod<int>(cls, sel, rt::Implementation<int>{});
  EXPECT_EQ(42, rt::msgSend<int>(object.get(), sel));

  // With no receiver or no selector, the send answers the zero value of its return type.
  EXPECT_EQ(0, rt::msgSend<int>(nullptr, sel));
  EXPECT_EQ(0, rt::msgSend<int>(object.get(), nullptr));
  EXPECT_EQ(0, rt::msgSend<int>(nullptr, nullptr));
  rt::msgSend<void, rt::Object*>(nullptr, sel, nullptr);
}

class IvarTest : public ::testing::Test {
 protected:
  // Offsets count bytes and each variable takes one owning reference, so neighbouring variables
  // lie this far apart. The type is signed because negative offsets are tested too.
  static constexpr auto kSlot = static_cast<std::ptrdiff_t>(sizeof(rt::Id));
};

TEST_F(IvarTest, VariablesAreFoundByNameThroughTheAncestorsAndReadAtTheirOffsets) {
  rt::Class* base = rt::registerClass("RtIvarBase", rootClass());
  rt::Class* derived = rt::registerClass("RtIvarDerived", base);
  const rt::Ivar* inherited = rt::class_addIvar(base, "_scrollView");
  const rt::Ivar* own = rt::class_addIvar(derived, "_delegate");
  ASSERT_NE(inherited, nullptr);
  ASSERT_NE(own, nullptr);

  EXPECT_EQ(inherited, rt::class_getInstanceVariable(derived, "_scrollView"));
  EXPECT_EQ(own, rt::class_getInstanceVariable(derived, "_delegate"));
  EXPECT_EQ(nullptr, rt::class_getInstanceVariable(base, "_delegate"));
  EXPECT_EQ(nullptr, rt::class_getInstanceVariable(derived, "_missing"));
  EXPECT_STREQ("_scrollView", rt::ivar_getName(inherited));
  // The ancestor's variable comes first, at 0, and the subclass's follows one slot later.
  EXPECT_EQ(0, rt::ivar_getOffset(inherited));
  EXPECT_EQ(kSlot, rt::ivar_getOffset(own));

  rt::Id object = makeInstance(derived);
  rt::Id scrollView = rt::make<rt::Object>();
  rt::Id delegate = rt::make<rt::Object>();
  // A slot that was never written reads as null.
  EXPECT_EQ(nullptr, rt::object_getIvar(object.get(), inherited));
  rt::object_setIvar(object.get(), inherited, scrollView);
  rt::object_setIvar(object.get(), own, delegate);

  EXPECT_EQ(scrollView, rt::object_getIvar(object.get(), rt::class_getInstanceVariable(derived, "_scrollView")));
  EXPECT_EQ(delegate, rt::object_getIvar(object.get(), own));
  EXPECT_EQ(scrollView, rt::object_getIvarAtOffset(object.get(), rt::ivar_getOffset(inherited)));
  EXPECT_EQ(delegate, rt::object_getIvarAtOffset(object.get(), rt::ivar_getOffset(own)));
  // The variables hold owning references.
  std::weak_ptr<rt::Object> watched = scrollView;
  // With the local reference dropped, only the object's slot can keep the target alive.
  scrollView.reset();
  EXPECT_FALSE(watched.expired());
}

TEST_F(IvarTest, BadOffsetsReadNothing) {
  rt::Class* cls = rt::registerClass("RtIvarOffsets", rootClass());
  const rt::Ivar* ivar = rt::class_addIvar(cls, "_only");
  rt::Id object = makeInstance(cls);
  // The slot is filled, so a null read below means that the offset was refused and not that the
  // slot was empty.
  rt::object_setIvar(object.get(), ivar, rt::make<rt::Object>());

  // With a single variable the only valid offset is 0. Others must be refused whether they miss
  // the storage or fall between slot starts.
  const std::ptrdiff_t badOffsets[] = {
      -kSlot,     // before the storage
      -1,         // just before it
      1,          // inside the first slot
      kSlot / 2,  // misaligned
      kSlot,      // one past the last slot
      1 << 20,    // far beyond
  };
  for (std::ptrdiff_t offset : badOffsets) {
    EXPECT_EQ(nullptr, rt::object_getIvarAtOffset(object.get(), offset)) << "offset " << offset;
  }
  EXPECT_NE(nullptr, rt::object_getIvarAtOffset(object.get(), 0));
}

TEST_F(IvarTest, AVariableOfAnotherClassIsNeitherReadNorWritten) {
  rt::Class* owner = rt::registerClass("RtIvarOwner", rootClass());
  rt::Class* stranger = rt::registerClass("RtIvarStranger", rootClass());
  const rt::Ivar* ownerField = rt::class_addIvar(owner, "_field");
  const rt::Ivar* strangerField = rt::class_addIvar(stranger, "_field");
  // Both variables share a name and an offset, so the class that declares them is all that can
  // tell them apart. Without this match the test would prove little.
  ASSERT_EQ(rt::ivar_getOffset(ownerField), rt::ivar_getOffset(strangerField));

  rt::Id object = makeInstance(owner);
  rt::Id value = rt::make<rt::Object>();
  rt::object_setIvar(object.get(), ownerField, value);
  // Were this write accepted, it would land in the same slot and replace the value stored just
  // before.
  rt::object_setIvar(object.get(), strangerField, rt::make<rt::Object>());
  EXPECT_EQ(value, rt::object_getIvar(object.get(), ownerField));
  EXPECT_EQ(nullptr, rt::object_getIvar(object.get(), strangerField));
}

TEST_F(IvarTest, AddingIsRefusedForTakenNamesAndOnceInstancesExist) {
  rt::Class* base = rt::registerClass("RtIvarRefusalBase", rootClass());
  rt::Class* derived = rt::registerClass("RtIvarRefusalDerived", base);
  ASSERT_NE(nullptr, rt::class_addIvar(base, "_name"));
  EXPECT_EQ(nullptr, rt::class_addIvar(base, "_name"));     // taken on the class
  EXPECT_EQ(nullptr, rt::class_addIvar(derived, "_name"));  // taken on an ancestor
  EXPECT_EQ(nullptr, rt::class_addIvar(base, ""));

  rt::Id instance = makeInstance(derived);
  EXPECT_EQ(nullptr, rt::class_addIvar(derived, "_late"));
  // The only instance is of the subclass, yet its ancestor is closed to new variables as well.
  EXPECT_EQ(nullptr, rt::class_addIvar(base, "_late"));
}

// A subclass places its variables after its ancestors': a variable added to an ancestor afterwards
// would share a slot with the subclass's, so it is refused.
TEST_F(IvarTest, AnAncestorTakesNoVariablesOnceASubclassHasSome) {
  rt::Class* base = rt::registerClass("RtIvarLayoutBase", rootClass());
  rt::Class* derived = rt::registerClass("RtIvarLayoutDerived", base);
  rt::Class* empty = rt::registerClass("RtIvarLayoutEmpty", base);
  ASSERT_NE(nullptr, rt::class_addIvar(base, "_early"));
  ASSERT_NE(nullptr, empty);  // a subclass without variables fixes nothing
  ASSERT_NE(nullptr, rt::class_addIvar(base, "_second"));

  ASSERT_NE(nullptr, rt::class_addIvar(derived, "_own"));
  EXPECT_EQ(nullptr, rt::class_addIvar(base, "_late"));
  // The refusal reaches beyond the direct superclass, up to the root.
  EXPECT_EQ(nullptr, rt::class_addIvar(rootClass(), "_late"));
  // The subclass itself stays open, having neither instances nor a subclass with variables.
  EXPECT_NE(nullptr, rt::class_addIvar(derived, "_ownSecond"));
}

TEST(MessageSendTest, WalksTheClassChainAndPrefersTheNearestImplementation) {
  rt::Class* base = rt::registerClass("RtSendBase", rootClass());
  rt::Class* middle = rt::registerClass("RtSendMiddle", base);
  rt::Class* leaf = rt::registerClass("RtSendLeaf", middle);
  rt::SEL value = rt::sel_registerName("rtSendValue");
  rt::SEL plusTen = rt::sel_registerName("rtSendPlusTen:");
  rt::SEL name = rt::sel_registerName("rtSendDescribe");
  rt::class_addMethod<int>(base, value, &answer42);
  rt::class_addMethod<int, int>(base, plusTen, &addTen);
  rt::class_addMethod<std::string>(base, name, &describe);
  // Overrides one of the base's three methods halfway down the chain; the leaf has none of its
  // own.
  rt::class_addMethod<int>(middle, value, &answer7);

  rt::Id leafObject = makeInstance(leaf);
  rt::Id baseObject = makeInstance(base);
  // The climb from the leaf stops at the middle class, giving 7, while the base instance never
  // sees that override and gives 42.
  EXPECT_EQ(7, rt::msgSend<int>(leafObject.get(), value));
  EXPECT_EQ(42, rt::msgSend<int>(baseObject.get(), value));
  EXPECT_EQ(15, (rt::msgSend<int, int>(leafObject.get(), plusTen, 5)));
  // The method is found on the base, but it receives the leaf object itself, hence the leaf's
  // name.
  EXPECT_EQ("RtSendLeaf rtSendDescribe", rt::msgSend<std::string>(leafObject.get(), name));
  // Inheriting shares the very same method record instead of copying it.
  EXPECT_EQ(rt::class_getInstanceMethod(base, plusTen), rt::class_getInstanceMethod(leaf, plusTen));
  EXPECT_TRUE(rt::class_respondsToSelector(leaf, plusTen));
  EXPECT_FALSE(rt::class_respondsToSelector(rootClass(), plusTen));
}

TEST(MessageSendTest, FailedSendsAnswerTheDefaultWithoutRunningAnything) {
  rt::Class* cls = rt::registerClass("RtSendFailures", rootClass());
  rt::SEL counted = rt::sel_registerName("rtSendCounted");
  rt::SEL plusTen = rt::sel_registerName("rtSendFailuresPlusTen:");
  rt::class_addMethod<void>(cls, counted, &countCall);
  rt::class_addMethod<int, int>(cls, plusTen, &addTen);
  rt::Id object = makeInstance(cls);
  callCount = 0;

  // An unanswered selector gives the default of the return type asked for: 0 for a number, an
  // empty string for a string.
  EXPECT_EQ(0, rt::msgSend<int>(object.get(), rt::sel_registerName("rtSendNobodyAnswers")));
  EXPECT_EQ("", rt::msgSend<std::string>(object.get(), rt::sel_registerName("rtSendNobodyAnswers")));
  // Signatures must match exactly: another return type or another argument list is refused.
  EXPECT_EQ(0, rt::msgSend<int>(object.get(), counted));
  rt::msgSend<void, int>(object.get(), counted, 1);
  EXPECT_EQ(0, rt::msgSend<int>(object.get(), plusTen));
  // The value 5 would fit either type, but int and long are different signatures. The answer is 0,
  // where a matching send would give 15.
  EXPECT_EQ(0, (rt::msgSend<int, long>(object.get(), plusTen, 5)));
  EXPECT_EQ(0, (rt::msgSend<long, int>(object.get(), plusTen, 5)));
  // Neither mismatched send to the counting method may have run it.
  EXPECT_EQ(0, callCount);

  rt::msgSend<void>(object.get(), counted);
  rt::msgSend<void>(nullptr, counted);
  // Only the send to the real object counts; the one to null runs nothing.
  EXPECT_EQ(1, callCount);
}

TEST(MessageSendTest, AddingAMethodAgainReplacesItForExistingInstances) {
  rt::Class* cls = rt::registerClass("RtSendReplace", rootClass());
  rt::SEL value = rt::sel_registerName("rtSendReplaceValue");
  // Made before the class has any method: unlike variables, methods reach instances that already
  // exist, because each send looks them up anew.
  rt::Id object = makeInstance(cls);
  rt::class_addMethod<int>(cls, value, &answer42);
  EXPECT_EQ(42, rt::msgSend<int>(object.get(), value));
  rt::class_addMethod<int>(cls, value, &answer7);
  EXPECT_EQ(7, rt::msgSend<int>(object.get(), value));
}

}  // namespace
