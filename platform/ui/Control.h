#pragma once

#include <vector>

#include "runtime/Selector.h"
#include "ui/View.h"

namespace ui {

inline constexpr unsigned kControlEventTouchUpInside = 1u << 6;
inline constexpr unsigned kControlStateNormal = 0;

// A view that sends actions to targets on control events. Targets are weak: the control does not keep
// them alive. An action that takes an argument receives the control.
class Control : public View {
 public:
  static rt::Class* staticClass();

  using View::View;

  struct TargetAction {
    rt::WeakId target;
    rt::SEL action = nullptr;
    unsigned events = 0;
  };

  void addTarget(const rt::Id& target, rt::SEL action, unsigned events);
  const std::vector<TargetAction>& actions() const { return actions_; }
  void sendActionsForControlEvents(unsigned events);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  void touchUpInside() override;

 private:
  std::vector<TargetAction> actions_;
  bool enabled_ = true;
};

}  // namespace ui
