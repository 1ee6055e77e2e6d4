#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Timer.h"
#include "foundation/Value.h"
#include "host/Host.h"
#include "runtime/Runtime.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

// Reads the extension's objects the way a host-side tool does: through the runtime, without the
// extension's C++ types.
namespace probe {

inline rt::SEL sel(const char* name) { return rt::sel_registerName(name); }

// The runtime class name of an object ("" for none).
inline std::string_view className(const rt::Object* object) {
  if (!object) return {};
  const char* name = rt::class_getName(rt::object_getClass(object));
  return name ? std::string_view(name) : std::string_view();
}
inline bool respondsTo(const rt::Object* object, const char* selector) {
  return object && rt::class_respondsToSelector(rt::object_getClass(object), sel(selector));
}

// The sliders in the root view of the switcher, oldest first.
inline std::vector<std::shared_ptr<ui::ScrollView>> slidersIn(const ui::ViewPtr& root) {
  std::vector<std::shared_ptr<ui::ScrollView>> result;
  if (!root) return result;
  for (const ui::ViewPtr& view : root->subviews()) {
    if (className(view.get()) == "TapdeckView") result.push_back(std::static_pointer_cast<ui::ScrollView>(view));
  }
  return result;
}

// The slider the extension drives: the newest in the current root view.
inline std::shared_ptr<ui::ScrollView> slider(host::Host& host) {
  auto all = slidersIn(host.switcherController() ? host.switcherController()->view() : nullptr);
  return all.empty() ? nullptr : all.back();
}

inline std::vector<ui::ViewPtr> contactsMoved(ui::ScrollView* slider) {
  return rt::msgSend<std::vector<ui::ViewPtr>>(slider, sel("contactsMoved"));
}
inline std::vector<std::shared_ptr<ui::Button>> contactOptionButtons(ui::ScrollView* slider) {
  return rt::msgSend<std::vector<std::shared_ptr<ui::Button>>>(slider, sel("contactOptionButtons"));
}
inline std::shared_ptr<ui::Button> contactParent(ui::ScrollView* slider) {
  return rt::msgSend<std::shared_ptr<ui::Button>>(slider, sel("contactParent"));
}
inline std::shared_ptr<foundation::Timer> animationTimer(ui::ScrollView* slider) {
  return rt::msgSend<std::shared_ptr<foundation::Timer>>(slider, sel("animationTimer"));
}
inline std::int32_t actualOrientation(ui::ScrollView* slider) {
  return rt::msgSend<std::int32_t>(slider, sel("actualOrientation"));
}
inline foundation::ValuePtr phoneNumber(ui::View* button) {
  return rt::msgSend<foundation::ValuePtr>(button, sel("getPhoneNumber"));
}
inline foundation::ValuePtr kind(ui::View* button) { return rt::msgSend<foundation::ValuePtr>(button, sel("getKindOfCall")); }
inline foundation::ValuePtr mail(ui::View* button) { return rt::msgSend<foundation::ValuePtr>(button, sel("getMailAdress")); }
inline foundation::Point oldPosition(ui::View* cell) {
  return rt::msgSend<foundation::Point>(cell, sel("getOldPosition"));
}

// The cell (contact view) of row index k, and its button.
inline ui::ViewPtr cell(ui::ScrollView* slider, std::size_t k) {
  auto views = slider->subviews();
  return k < views.size() ? views[k] : nullptr;
}
inline std::shared_ptr<ui::Button> button(ui::ScrollView* slider, std::size_t k) {
  auto c = cell(slider, k);
  if (!c || c->subviewList().empty()) return nullptr;
  return std::dynamic_pointer_cast<ui::Button>(c->subviewList().front());
}

// The window point at the centre of a view (model geometry).
inline foundation::Point windowCenter(const ui::View& view) {
  auto parent = view.superview();
  if (!parent) return view.center();
  return parent->convertToRoot(view.center());
}

}  // namespace probe
