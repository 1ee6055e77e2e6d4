/*
 * Keeps one class's own methods and variables and works out where each variable sits in an
 * instance. Lookups here don't climb to the superclass; callers walk the chain. Slot counts are
 * computed live until fixLayout freezes them, after which addIvar refuses.
 */
#include "runtime/Class.h"

#include "runtime/Object.h"

namespace rt {

Class::Class(std::string name, Class* superclass) : name_(std::move(name)), superclass_(superclass) {}

const Method* Class::ownMethod(SEL sel) const {
  auto it = methods_.find(sel);
  return it == methods_.end() ? nullptr : &it->second;
}

void Class::setMethod(const Method& method) { methods_[method.selector] = method; }

const Ivar* Class::ownIvar(std::string_view name) const {
  for (const Ivar& ivar : ivars_) {
    if (ivar.name == name) return &ivar;
  }
  return nullptr;
}

const Ivar* Class::addIvar(std::string name) {
  if (layoutFixed_ || ownIvar(name)) return nullptr;
  std::size_t inherited = superclass_ ? superclass_->instanceSlotCount() : 0;
  // With 2 inherited slots and 1 own variable, the new one becomes slot 3, at byte 3 * sizeof(Id).
  std::ptrdiff_t offset = static_cast<std::ptrdiff_t>((inherited + ivars_.size()) * sizeof(Id));
  ivars_.push_back(Ivar{std::move(name), offset});
  // A variable added to an ancestor later would shift this offset, so the ancestors are frozen
  // now.
  if (superclass_) superclass_->fixLayout();
  return &ivars_.back();
}

std::size_t Class::instanceSlotCount() const {
  if (layoutFixed_) return fixedSlotCount_;
  return (superclass_ ? superclass_->instanceSlotCount() : 0) + ivars_.size();
}

void Class::fixLayout() {
  if (layoutFixed_) return;  // its ancestors were fixed with it
  // Ancestors go first: the next line reads the superclass's fixedSlotCount_, which is 0 until it
  // is fixed.
  if (superclass_) superclass_->fixLayout();
  fixedSlotCount_ = (superclass_ ? superclass_->fixedSlotCount_ : 0) + ivars_.size();
  layoutFixed_ = true;
}

}  // namespace rt
