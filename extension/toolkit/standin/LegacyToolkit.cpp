/*
 * Parses the text on each call and opens through the shared application.
 */
#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

void openURLText(const std::string& text) {
  ui::Application::shared().openURL(foundation::URL::URLWithString(text));
}

}  // namespace tapdeck
