/*
 * Keeps target-action pairs and, when an enabled control is touched, messages the living targets
 * whose event mask overlaps, in the order they were added.
 */
#include "ui/Control.h"

#include "runtime/Runtime.h"

namespace ui {

rt::Class* Control::staticClass() {
  static rt::Class* cls = rt::registerClass("UIControl", View::staticClass());
  return cls;
}

void Control::addTarget(const rt::Id& target, rt::SEL action, unsigned events) {
  if (!action) return;
  for (TargetAction& existing : actions_) {
    // A repeated pair merges its masks: 64 added to 1 gives one entry with 65, so one send
    // messages the target once.
    if (existing.action == action && existing.target.lock() == target) {
      existing.events |= events;
      return;
    }
  }
  actions_.push_back(TargetAction{target, action, events});
}

void Control::sendActionsForControlEvents(unsigned events) {
  // Keeps the control alive if an action drops its last other owner.
  auto self = rt::ref(this);
  // A copy: an action may change this control's actions.
  std::vector<TargetAction> actions = actions_;
  for (const TargetAction& entry : actions) {
    if (!(entry.events & events)) continue;
    rt::Id target = entry.target.lock();
    if (!target) continue;
    if (rt::sel_takesArgument(entry.action)) {
      rt::msgSend<void, rt::Object*>(target.get(), entry.action, this);
    } else {
      rt::msgSend<void>(target.get(), entry.action);
    }
  }
}

void Control::touchUpInside() {
  if (enabled_) sendActionsForControlEvents(kControlEventTouchUpInside);
}

}  // namespace ui
