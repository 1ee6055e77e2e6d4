#pragma once

namespace tk {

// What keeps a platform object alive, counted by the toolkit: an Objective-C object's own count on the
// phone, a shared owner on the stand-in. Each toolkit defines the two; called only with a non-null owner.
void retainOwner(void* owner);
void releaseOwner(void* owner);

// A counted reference to a platform object, or nothing. The object is what the reference points at
// (its identity); the owner is what the toolkit counts, the object itself where the platform counts
// its objects. Copies count; moves hand the count over. A toolkit's call that keeps an object it is
// given takes the reference by value, so that a caller done with its own can move it in.
class Ref {
 public:
  Ref() = default;
  // Takes over one count of the owner (for the toolkit's implementations).
  Ref(void* object, void* owner) : object_(object), owner_(owner) {}
  Ref(const Ref& other) : object_(other.object_), owner_(other.owner_) {
    if (owner_) retainOwner(owner_);
  }
  Ref(Ref&& other) noexcept : object_(other.object_), owner_(other.owner_) {
    other.object_ = nullptr;
    other.owner_ = nullptr;
  }
  Ref& operator=(const Ref& other) {
    if (other.owner_) retainOwner(other.owner_);
    void* released = owner_;
    object_ = other.object_;
    owner_ = other.owner_;
    if (released) releaseOwner(released);
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this == &other) return *this;
    void* released = owner_;
    object_ = other.object_;
    owner_ = other.owner_;
    other.object_ = nullptr;
    other.owner_ = nullptr;
    if (released) releaseOwner(released);
    return *this;
  }
  ~Ref() {
    if (owner_) releaseOwner(owner_);
  }

  explicit operator bool() const { return object_ != nullptr; }
  void* object() const { return object_; }
  void* owner() const { return owner_; }
  // Empties the reference without releasing its count, which the caller (a toolkit) takes over; the
  // owner it held, or null.
  void* disown() {
    void* owner = owner_;
    object_ = nullptr;
    owner_ = nullptr;
    return owner;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.object_ == b.object_; }

 private:
  void* object_ = nullptr;
  void* owner_ = nullptr;
};

// The typed references of the toolkit's headers derive from Ref; each is made from a Ref only by the
// toolkit, which knows the object is of that kind.

}  // namespace tk
