#pragma once

#include "runtime/Object.h"
#include "ui/View.h"

namespace ui {

// A controller of one view, loaded on first use by sending loadView through the runtime, so that a
// subclass's (or a hook's) loadView decides what the view is.
class ViewController : public rt::Object {
 public:
  static rt::Class* staticClass();

  // The view, loading it first if needed.
  ViewPtr view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(ViewPtr view) { view_ = std::move(view); }

 private:
  ViewPtr view_;
};

}  // namespace ui
