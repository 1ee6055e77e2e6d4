#pragma once

#include "ui/View.h"

namespace ui {

// A view that scrolls its content: the content offset is its bounds origin. Each change of the offset
// is told to the delegate with scrollViewDidScroll: when the delegate answers it. Unlike a plain view,
// a scroll view clips its content to its bounds until told otherwise.
class ScrollView : public View {
 public:
  static rt::Class* staticClass();

  ScrollView() { setClipsToBounds(true); }
  explicit ScrollView(const foundation::Rect& frame) : View(frame) { setClipsToBounds(true); }

  foundation::Point contentOffset() const { return bounds().origin; }
  void setContentOffset(const foundation::Point& offset);  // immediate
  foundation::Size contentSize() const { return contentSize_; }
  void setContentSize(const foundation::Size& size) { contentSize_ = size; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
  rt::Id delegate() const { return delegate_.lock(); }
  void setDelegate(const rt::Id& delegate) { delegate_ = delegate; }

  // A user's drag to an offset: nothing while scrolling is disabled. Answers whether it scrolled.
  bool userScrollTo(const foundation::Point& offset);

 private:
  foundation::Size contentSize_;
  bool scrollEnabled_ = true;
  bool showsHorizontal_ = true;
  bool showsVertical_ = true;
  rt::WeakId delegate_;
};

}  // namespace ui
