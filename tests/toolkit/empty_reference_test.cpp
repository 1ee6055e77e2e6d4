// The rule of empty references (toolkit/Toolkit.h), which the shared code relies on instead of testing
// first: every operation addressed to nothing does nothing, and every value read from nothing is zero,
// false or nothing. Written against the toolkit's headers only, so that it holds for any toolkit.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "toolkit/Toolkit.h"

namespace {

// One row of the table below. The check is stored as a function, not as a result, so the toolkit
// is called while that row's own test runs and a crash can be pinned to one operation.
struct Case {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores, which is what GoogleTest accepts there.
  const char* operation;
  // True when the operation held the rule; an operation that breaks it ends the process instead.
  std::function<bool()> holds;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as Case. Without it a parameter would be printed as a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.operation; }

// Takes the common reference type, so one check serves values, images, layers and views alike. It
// tests emptiness alone, not which type came back.
bool nothing(const tk::Ref& ref) { return !ref; }
// Zero is taken to be a default-made Rect, so the origin and the size are checked together: a
// frame of (0, 0, 40, 40) would not pass.
bool zero(const tk::Rect& rect) { return rect == tk::Rect(); }
bool zero(const tk::Point& point) { return point == tk::Point(); }
// For operations that give back no value to compare. Coming back from the call is the whole check:
// true is reached only when the operation neither ended the process nor threw.
template <class F>
bool done(F operation) {
  operation();
  return true;
}

// Makes a new view at each call, so no row sees what another did to its view. Rows use it where an
// argument or receiver must be real, leaving the empty reference as the only unusual part.
tk::View liveView() { return tk::ContactView::initWithFrame(tk::Rect(0, 0, 40, 40)); }
// The view is a temporary that is let go when this statement ends, so the class handed back must
// stay usable without that instance.
tk::Class someClass() { return tk::object_getClass(liveView()); }
// A real selector, so that in the msgSend rows the receiver is the only thing missing.
tk::Selector someSelector() { return tk::sel_registerName("description"); }
// Built during static initialization, before main runs, unlike the views, which are made inside
// the checks. The lambdas below can name it without capturing it because it has static storage.
const tk::Color kRed = tk::Color::colorWithRed(1, 0, 0, 1);

// Most rows address an empty receiver. Those with "nothing" in their name turn this round: the
// receiver or container is made properly and a key, object, class or subview is empty. The order
// of rows only groups them, as none depends on another. An operation without a row is not covered
// here, so a new one in the toolkit needs its own.
const Case kCases[] = {
    // Foundation
    {"isString", [] { return !tk::isString(tk::Value()); }},
    {"UTF8String", [] { return tk::UTF8String(tk::Value()).empty(); }},
    {"numberContents", [] { return !tk::numberContents(tk::Value()).isNumber; }},
    {"boolValue", [] { return !tk::boolValue(tk::Value()); }},
    {"floatValue", [] { return tk::floatValue(tk::Value()) == 0; }},
    {"intValue", [] { return tk::intValue(tk::Value()) == 0; }},
    {"integerValue", [] { return tk::integerValue(tk::Value()) == 0; }},
    {"count", [] { return tk::count(tk::Value()) == 0; }},
    {"isArray", [] { return !tk::isArray(tk::Value()); }},
    {"objectAtIndex", [] { return nothing(tk::objectAtIndex(tk::Value(), 0)); }},
    {"objectForKey_text", [] { return nothing(tk::objectForKey(tk::Value(), "key")); }},
    {"objectForKey_nothingAsKey",
     [] {
       // The entry has a real key and a real value, so an empty answer below comes from the empty
       // key and not from an empty dictionary.
       tk::DictionaryEntry entry{"key", tk::stringWithUTF8("value")};
       // The braces pass a pointer and a count of 1 over the local entry, which therefore has to
       // live until the dictionary is made. The key is an empty Value here, where the row above
       // passes text.
       return nothing(tk::objectForKey(tk::dictionaryWithEntries({&entry, 1}), tk::Value()));
     }},
    {"allKeys", [] { return nothing(tk::allKeys(tk::Value())); }},
    {"sortedKeys", [] { return tk::sortedKeys(tk::Value()).empty(); }},
    {"dictionaryWithEntries_nothingAsObject",
     [] {
       // The key is sound and only the object is missing. Foundation's own dictionaries cannot
       // hold nil, so a toolkit has to settle this case before it stores the entry.
       tk::DictionaryEntry entry{"key", tk::Value()};
       // The entry must be left out altogether: a key kept with an empty object would give a count
       // of 1.
       return tk::count(tk::dictionaryWithEntries({&entry, 1})) == 0;
     }},
    // the runtime
    {"retained", [] { return nothing(tk::retained(nullptr)); }},
    {"unretained", [] { return tk::unretained(tk::Object()) == nullptr; }},
    {"objc_getClass", [] { return tk::objc_getClass(nullptr) == nullptr; }},
    {"sel_registerName", [] { return tk::sel_registerName(nullptr) == nullptr; }},
    {"object_getClass", [] { return tk::object_getClass(tk::Object()) == nullptr; }},
    {"class_getName", [] { return tk::class_getName(nullptr) == nullptr; }},
    {"isKindOfClass", [] { return !tk::isKindOfClass(tk::Object(), someClass()); }},
    {"isKindOfClass_nothingAsClass", [] { return !tk::isKindOfClass(liveView(), nullptr); }},
    {"instanceVariable", [] { return nothing(tk::instanceVariable(tk::Object(), "_scrollView")); }},
    {"msgSend", [] { return done([] { tk::msgSend(tk::Object(), someSelector()); }); }},
    {"msgSendReturningLong", [] { return tk::msgSendReturningLong(tk::Object(), someSelector()) == 0; }},
    // images, layers, timers, controllers
    {"imageWithData", [] { return nothing(tk::Image::imageWithData(tk::Data())); }},
    {"imageWithContentsOfFile", [] { return nothing(tk::Image::imageWithContentsOfFile(nullptr)); }},
    {"Layer_setFrame", [] { return done([] { tk::Layer().setFrame(tk::Rect(1, 2, 3, 4)); }); }},
    {"Layer_setContents", [] { return done([] { tk::Layer().setContents(tk::Image()); }); }},
    {"Layer_setMask", [] { return done([] { tk::Layer().setMask(tk::Layer::layer()); }); }},
    {"Timer_invalidate", [] { return done([] { tk::Timer().invalidate(); }); }},
    {"viewOfController", [] { return nothing(tk::viewOfController(tk::Object())); }},
    // views
    {"View_cast", [] { return nothing(tk::View::cast(tk::Object())); }},
    {"View_frame", [] { return zero(tk::View().frame()); }},
    {"View_setFrame", [] { return done([] { tk::View().setFrame(tk::Rect(1, 2, 3, 4)); }); }},
    {"View_center", [] { return zero(tk::View().center()); }},
    {"View_setCenter", [] { return done([] { tk::View().setCenter({1, 2}); }); }},
    {"View_alpha", [] { return tk::View().alpha() == 0; }},
    {"View_setAlpha", [] { return done([] { tk::View().setAlpha(0.5); }); }},
    {"View_tag", [] { return tk::View().tag() == 0; }},
    {"View_setTag", [] { return done([] { tk::View().setTag(3); }); }},
    {"View_setBackgroundColor", [] { return done([] { tk::View().setBackgroundColor(kRed); }); }},
    {"View_superview", [] { return nothing(tk::View().superview()); }},
    {"View_subviews", [] { return tk::View().subviews().empty(); }},
    {"View_subviewCount", [] { return tk::View().subviewCount() == 0; }},
    {"View_subviewAtIndex", [] { return nothing(tk::View().subviewAtIndex(0)); }},
    {"View_addSubview", [] { return done([] { tk::View().addSubview(liveView()); }); }},
    {"View_addSubview_nothing",
     [] {
       // Kept in a variable because the count has to be read from the same view that was asked to
       // add the subview.
       tk::View view = liveView();
       view.addSubview(tk::View());
       // Surviving the call is not enough here: an empty reference stored in the list would make
       // the count 1. The check relies on a new ContactView having no subviews of its own.
       return view.subviewCount() == 0;
     }},
    {"View_removeFromSuperview", [] { return done([] { tk::View().removeFromSuperview(); }); }},
    {"View_layer", [] { return nothing(tk::View().layer()); }},
    {"View_setIsAccessibilityElement", [] { return done([] { tk::View().setIsAccessibilityElement(true); }); }},
    {"View_accessibilityLabel", [] { return !tk::View().accessibilityLabel(); }},
    {"View_setAccessibilityLabel", [] { return done([] { tk::View().setAccessibilityLabel(tk::Text("x")); }); }},
    // scroll views
    {"ScrollView_cast", [] { return nothing(tk::ScrollView::cast(tk::Object())); }},
    {"ScrollView_contentOffset", [] { return zero(tk::ScrollView().contentOffset()); }},
    {"ScrollView_setContentOffset", [] { return done([] { tk::ScrollView().setContentOffset({1, 2}); }); }},
    {"ScrollView_setContentSize", [] { return done([] { tk::ScrollView().setContentSize({1, 2}); }); }},
    {"ScrollView_isScrollEnabled", [] { return !tk::ScrollView().isScrollEnabled(); }},
    {"ScrollView_setScrollEnabled", [] { return done([] { tk::ScrollView().setScrollEnabled(true); }); }},
    {"ScrollView_setShowsHorizontalScrollIndicator",
     [] { return done([] { tk::ScrollView().setShowsHorizontalScrollIndicator(false); }); }},
    // buttons and labels
    {"Button_addTarget",
     [] { return done([] { tk::Button().addTarget(liveView(), someSelector(), tk::kControlEventTouchUpInside); }); }},
    {"Button_setImage", [] { return done([] { tk::Button().setImage(tk::Image(), tk::kControlStateNormal); }); }},
    {"Button_setTitle", [] { return done([] { tk::Button().setTitle(tk::Text("AB"), tk::kControlStateNormal); }); }},
    {"Button_setTitleColor", [] { return done([] { tk::Button().setTitleColor(kRed, tk::kControlStateNormal); }); }},
    {"Button_setAdjustsImageWhenHighlighted",
     [] { return done([] { tk::Button().setAdjustsImageWhenHighlighted(false); }); }},
    {"Label_setText", [] { return done([] { tk::Label().setText(tk::Text("Ann")); }); }},
    {"Label_setTextColor", [] { return done([] { tk::Label().setTextColor(kRed); }); }},
    {"Label_setFont", [] { return done([] { tk::Label().setFont(tk::Font::systemFontOfSize(14)); }); }},
    {"Label_setTextAlignment", [] { return done([] { tk::Label().setTextAlignment(tk::kTextAlignmentCenter); }); }},
    // the address book
    {"ABAddressBookGetPersonWithRecordID", [] { return nothing(tk::ABAddressBookGetPersonWithRecordID({}, 1)); }},
    {"ABRecordCopyValue", [] { return nothing(tk::ABRecordCopyValue({}, tk::PersonTextProperty::FirstName)); }},
    {"ABRecordCopyEmailAddresses", [] { return nothing(tk::ABRecordCopyEmailAddresses({})); }},
    {"ABMultiValueGetCount", [] { return tk::ABMultiValueGetCount({}) == 0; }},
    {"ABMultiValueCopyLabelAtIndex", [] { return nothing(tk::ABMultiValueCopyLabelAtIndex({}, 0)); }},
    {"ABMultiValueCopyValueAtIndex", [] { return nothing(tk::ABMultiValueCopyValueAtIndex({}, 0)); }},
    {"ABPersonCopyThumbnailImageData", [] { return nothing(tk::ABPersonCopyThumbnailImageData({})); }},
    // the extension's classes
    {"ContactButton_cast", [] { return nothing(tk::ContactButton::cast(tk::Object())); }},
    {"ContactButton_setPhoneNumber", [] { return done([] { tk::ContactButton().setPhoneNumber(tk::stringWithUTF8("1")); }); }},
    {"ContactButton_setKindOfCall", [] { return done([] { tk::ContactButton().setKindOfCall(tk::stringWithUTF8("1")); }); }},
    {"ContactButton_setMailAdress", [] { return done([] { tk::ContactButton().setMailAdress(tk::Value()); }); }},
    {"ContactButton_getPhoneNumber", [] { return nothing(tk::ContactButton().getPhoneNumber()); }},
    {"ContactButton_getKindOfCall", [] { return nothing(tk::ContactButton().getKindOfCall()); }},
    {"ContactButton_getMailAdress", [] { return nothing(tk::ContactButton().getMailAdress()); }},
    {"ContactView_cast", [] { return nothing(tk::ContactView::cast(tk::Object())); }},
    {"ContactView_setPosition", [] { return done([] { tk::ContactView().setPosition({1, 2}); }); }},
    {"ContactView_getOldPosition", [] { return zero(tk::ContactView().getOldPosition()); }},
};

// Needs no set-up or tear-down, since each check makes the objects it uses.
class EmptyReference : public testing::TestWithParam<Case> {};

// A wrong value fails this one test, names the operation and lets the others run. A crash stops
// the whole run, and the name of the test that had just started then tells which operation broke
// the rule.
TEST_P(EmptyReference, DoesNothingAndReadsAsZero) { EXPECT_TRUE(GetParam().holds()) << GetParam().operation; }

// Names each test after its operation, as in
// EveryOperation/EmptyReference.DoesNothingAndReadsAsZero/View_frame, so one can be picked with a
// filter. Without the naming function GoogleTest would number them, and the numbers would shift
// whenever a row is inserted.
INSTANTIATE_TEST_SUITE_P(EveryOperation, EmptyReference, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& each) { return std::string(each.param.operation); });

}  // namespace
