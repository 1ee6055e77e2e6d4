/*
 * Turns the live state of a run into one JSON object. The capture method fills the top-level
 * fields and calls slider for each scroll view; slider starts from the recursive description that
 * view makes and adds scrolling and extension fields to it. For each view, the extra fields depend
 * on its C++ type or on the methods it responds to. A missing image, mask, timer or similar object
 * becomes null instead of a left-out key.
 */
#include "tools/sim/session/StateJson.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "host/ExtensionProbe.h"
#include "runtime/Runtime.h"
#include "tools/sim/session/ScreenReader.h"
#include "ui/AccessibilityElements.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace sim {

using nlohmann::json;

namespace {

json point(const foundation::Point& p) { return json::array({p.x, p.y}); }
json size(const foundation::Size& s) { return json::array({s.width, s.height}); }
json rect(const foundation::Rect& r) { return json::array({r.x(), r.y(), r.width(), r.height()}); }

json color(const std::optional<ui::Color>& c) {
  if (!c) return nullptr;
  return json::array({c->red, c->green, c->blue, c->alpha});
}

json image(const ui::ImagePtr& picture) {
  if (!picture) return nullptr;
  return {{"source", picture->source()}, {"width", picture->width()}, {"height", picture->height()}};
}

// Indexes into the subviews, -1 for a view that is not among them.
template <class Views>
json indexesIn(const std::vector<ui::ViewPtr>& subviews, const Views& views) {
  // Started as an array because a default json is null: an empty list must come out as [].
  json result = json::array();
  for (const auto& view : views) {
    // Views are matched by identity and keep their own order: with subviews A, B, C, the views C
    // and X give [2, -1].
    long index = -1;
    for (std::size_t i = 0; i < subviews.size(); ++i) {
      if (subviews[i].get() == view.get()) {
        index = static_cast<long>(i);
        break;
      }
    }
    result.push_back(index);
  }
  return result;
}

void addButton(json& out, const ui::Button& button) {
  // A missing title is null and an empty one is \"\". Both branches are wrapped in json because
  // the conditional operator needs a common type.
  out["title"] = button.titleForState(ui::kControlStateNormal) ? json(*button.titleForState(ui::kControlStateNormal))
                                                               : json(nullptr);
  out["title_color"] = color(button.titleColorForState(ui::kControlStateNormal));
  out["background_color"] = color(button.backgroundColor());
  out["image"] = image(button.imageForState(ui::kControlStateNormal));
  out["adjusts_image_when_highlighted"] = button.adjustsImageWhenHighlighted();
  const auto& layer = button.layerIfAny();
  if (layer && layer->mask()) {
    out["mask"] = {{"frame", rect(layer->mask()->frame())}, {"contents", image(layer->mask()->contents())}};
  } else {
    out["mask"] = nullptr;
  }
  json actions = json::array();
  for (const ui::Control::TargetAction& action : button.actions()) {
    // A null name becomes an empty string, as json cannot be built from a null character pointer.
    const char* name = rt::sel_getName(action.action);
    actions.push_back({{"action", name ? name : ""}, {"events", action.events}});
  }
  out["actions"] = actions;
}

void addContactButton(json& out, ui::View& button) {
  out["phone_number"] = StateJson::value(probe::phoneNumber(&button));
  out["kind"] = StateJson::value(probe::kind(&button));
  foundation::ValuePtr mail = probe::mail(&button);
  // A value of another type than a dictionary is reported as null, just like a missing one.
  out["mail"] = mail && mail->asDictionary() ? StateJson::value(mail) : json(nullptr);
}

void addLabel(json& out, const ui::Label& label) {
  out["text"] = label.text() ? json(*label.text()) : json(nullptr);
  out["text_color"] = color(label.textColor());
  out["font_size"] = label.font().pointSize;
  out["alignment"] = label.textAlignment();
}

}  // namespace

json StateJson::value(const foundation::ValuePtr& v) {
  if (!v) return nullptr;
  using Type = foundation::Value::Type;
  switch (v->type()) {
    case Type::String:
      return *v->asString();
    case Type::Integer:
      return v->integerValue();
    case Type::Real:
      return v->doubleValue();
    case Type::Boolean:
      return v->boolValue();
    case Type::DateValue:
      // A braced list of pairs that start with a string becomes an object, here one with the
      // single key date. The wrapper keeps a date distinguishable from a plain number.
      return {{"date", v->asDate()->secondsSinceReference}};
    case Type::DataValue:
      // Only the length is reported, so two data values of equal size look the same in the output.
      return {{"data_bytes", v->asData()->size()}};
    case Type::ArrayValue: {
      json items = json::array();
      // Items recurse through this method, and a null item is kept as null so that later items
      // don't shift position.
      for (const foundation::ValuePtr& item : *v->asArray()) items.push_back(value(item));
      return items;
    }
    case Type::DictionaryValue: {
      // An empty dictionary must give {} and not null. The library's default object type sorts its
      // keys, so the output order doesn't depend on the dictionary's.
      json entries = json::object();
      for (const auto& [key, item] : *v->asDictionary()) entries[key] = value(item);
      return entries;
    }
  }
  // Reached only by a type that has no case above; a new value type needs its own case or it is
  // reported as null.
  return nullptr;
}

json StateJson::view(const ui::View& v, double now) {
  // Some of the probe calls below take a non-const view, although this method takes a const one.
  auto& mutableView = const_cast<ui::View&>(v);
  json out;
  out["class"] = std::string(probe::className(&v));
  out["frame"] = rect(v.frame());
  out["center"] = point(v.center());
  out["alpha"] = v.alpha();
  out["tag"] = v.tag();
  out["animating"] = v.isAnimating(now);
  // Views without this method get no old_position key at all, so readers of the JSON can't count
  // on finding it.
  if (probe::respondsTo(&v, "getOldPosition")) out["old_position"] = point(probe::oldPosition(&mutableView));
  // These checks are independent: a ui::Button that also responds to getPhoneNumber gets both
  // groups of fields in one object.
  if (const auto* button = dynamic_cast<const ui::Button*>(&v)) addButton(out, *button);
  if (probe::respondsTo(&v, "getPhoneNumber")) addContactButton(out, mutableView);
  if (const auto* label = dynamic_cast<const ui::Label*>(&v)) addLabel(out, *label);
  json children = json::array();
  // The same time is handed down the whole tree, so that every animating flag refers to one
  // moment.
  for (const ui::ViewPtr& child : v.subviewList()) children.push_back(view(*child, now));
  out["subviews"] = children;
  return out;
}

json StateJson::slider(host::Host& host, ui::ScrollView& s) {
  json out = view(s, host.now());
  out["scroll_enabled"] = s.isScrollEnabled();
  out["content_offset"] = point(s.contentOffset());
  out["content_size"] = size(s.contentSize());
  out["shows_horizontal_scroll_indicator"] = s.showsHorizontalScrollIndicator();
  // The list of sliders can include ones already taken out of the window; they are described in
  // full, and this flag tells them apart.
  out["in_window"] = s.isDescendantOf(&host.window());
  out["actual_orientation"] = probe::actualOrientation(&s);
  auto parent = probe::contactParent(&s);
  out["contact_parent"] = parent ? json(parent->tag()) : json(nullptr);
  // Both lists below are indexed against this one list, so their numbers can be compared with each
  // other.
  auto subviews = s.subviews();
  out["contacts_moved"] = indexesIn(subviews, probe::contactsMoved(&s));
  out["contact_option_buttons"] = indexesIn(subviews, probe::contactOptionButtons(&s));
  auto timer = probe::animationTimer(&s);
  out["animation_timer"] = timer ? json{{"valid", timer->isValid()}, {"fire_time", timer->fireDate()}} : json(nullptr);
  return out;
}

json StateJson::accessibility(host::Host& host) {
  json elements = json::array();
  for (const ui::AccessibilityElement& element : ui::accessibilityElements(host.window(), host.now())) {
    elements.push_back({{"label", element.label},
                        {"traits", ScreenReader::traitNames(element.traits)},
                        {"frame", rect(element.frame)},
                        {"visible", element.visible}});
  }
  return elements;
}

json StateJson::capture(host::Host& host, const std::vector<std::shared_ptr<ui::ScrollView>>& sliders,
                        const std::optional<std::string>& focus) {
  json out;
  // The slider and accessibility methods read the host's clock again themselves, so the parts
  // agree on the time only while the clock stands still during a capture.
  out["time"] = host.now();
  const ui::DeviceProfile& device = ui::Screen::main().device();
  out["device"] = {{"name", device.name}, {"width", device.points.width}, {"height", device.points.height}};
  out["orientation"] = host.orientation();
  json log = json::array();
  for (const foundation::LogLine& line : foundation::Log::shared().lines()) log.push_back(line.text);
  out["log"] = log;
  out["opened"] = ui::Application::shared().openedURLs();
  ui::ViewPtr container = host.container();
  out["container"] = container ? json{{"frame", rect(container->frame())}} : json(nullptr);
  std::shared_ptr<ui::ScrollView> icons;
  // Without a controller, or before its view is loaded, icons stays null and is reported as such.
  if (host.iconController() && host.iconController()->isViewLoaded()) icons = host.iconController()->scrollView();
  out["icon_scroll_view"] = icons ? json{{"alpha", icons->alpha()}} : json(nullptr);
  json all = json::array();
  // Each pointer is dereferenced unchecked, so the caller must not pass null sliders.
  for (const auto& s : sliders) all.push_back(slider(host, *s));
  out["sliders"] = all;
  out["accessibility"] = accessibility(host);
  out["focus"] = focus ? json(*focus) : json(nullptr);
  return out;
}

}  // namespace sim
