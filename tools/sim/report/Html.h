#pragma once

#include <string>
#include <string_view>

namespace sim {

// The pieces every report page shares: escaping and the document around a page's body, with the style
// and the script inline so that a page needs nothing from anywhere but its own folder.
class Html {
 public:
  // Text made safe for an element's content and for a quoted attribute value: & < > " and ' become
  // character references.
  static std::string escape(std::string_view text);

  // A whole HTML document: `title` (escaped here) and `body`, which must already be HTML. With
  // `withScript`, the page's script comes last in the body: the arrow keys step through the elements
  // of class "line" (on to the page a link rel="next" or rel="prev" names, at the line its data-line
  // names), and a click on a link of class "picture" (or Enter on its line) shows its picture large in
  // a dialog, where the arrow keys go on stepping; it makes the lines focusable, each named by its
  // heading, and titles the pictures' links "Enlarge". Opening a `details` with a data-time (a line's state) that shows changes (a `pre` of
  // class "changes", or none) puts the whole state beside them: the whole state (a `pre` of class
  // "state") shown before it on the page with the changes of each state after that applied, and the
  // time of its data-time.
  static std::string document(std::string_view title, std::string_view body, bool withScript);
  // The same document in two parts, for a body written in pieces between them.
  static std::string documentStart(std::string_view title);
  static std::string documentEnd(bool withScript);
};

}  // namespace sim
