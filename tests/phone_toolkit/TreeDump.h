#pragma once

#include <functional>
#include <string>

#include "ui/View.h"

// A view tree as text, one line a view, indented by depth: everything of it the extension sets or a
// user sees (class, frame, alpha, hidden, tag, colours, accessibility, scrolling, images, titles,
// texts and fonts, layers and masks), in subview order. Which class each view is, is asked of the
// toolkit that made it.
using ClassNameOf = std::function<std::string(const ui::View&)>;
std::string dumpTree(const ui::View* root, const ClassNameOf& className);
