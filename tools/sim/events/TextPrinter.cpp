/*
 * Writes an event as text according to its kind. The fields are read with at(), which throws when
 * a key is missing, so whoever builds an event must fill in the fields listed for its kind. The
 * line end and the flush after the switch serve all kinds.
 */
#include "tools/sim/events/TextPrinter.h"

#include <cstdio>

#include "tools/sim/support/NumberText.h"

namespace sim {

using nlohmann::json;

namespace {

// At most three decimals: a point of the window, not float noise.
std::string number(const json& value) { return shownNumber(value.get<double>()); }

// A string goes out bare, where dump() would put it in quotes.
std::string text(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

void TextPrinter::onEvent(const Event& event) {
  const json& f = event.fields;
  switch (event.kind) {
    case Event::Kind::Log:
      out_ << "log: " << text(f.at("text"));
      break;
    case Event::Kind::Open:
      out_ << "open: " << text(f.at("url"));
      break;
    case Event::Kind::Tap:
      out_ << "tap: " << number(f.at("x")) << " " << number(f.at("y")) << " -> " << text(f.at("hit"));
      // A null note is left out; text() would print it as the word null.
      if (f.at("note").is_string()) out_ << " (" << text(f.at("note")) << ")";
      break;
    case Event::Kind::Snapshot:
      out_ << "snapshot: " << text(f.at("path"));
      break;
    case Event::Kind::State:
      // Invalid UTF-8 is replaced, since dump() would otherwise throw on it.
      out_ << "state: " << f.at("state").dump(-1, ' ', false, json::error_handler_t::replace);
      break;
    case Event::Kind::Expect:
      if (f.at("passed").get<bool>()) {
        out_ << "expect: ok " << text(f.at("expected"));
      } else {
        out_ << "expect: FAIL " << text(f.at("message"));
      }
      break;
    case Event::Kind::Frames:
      out_ << "frames: " << f.at("count").get<long>() << " in " << text(f.at("folder"));
      break;
    case Event::Kind::Recording: {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.2f", f.at("seconds").get<double>());
      out_ << "recording: " << text(f.at("path")) << " (" << f.at("frames").get<long>() << " frames, " << seconds
           << " s)";
      break;
    }
    case Event::Kind::Report:
      out_ << "report: " << text(f.at("path"));
      break;
    case Event::Kind::Speak:
      out_ << "speak: " << text(f.at("text"));
      break;
    case Event::Kind::Tree: {
      const json& lines = f.at("lines");
      // The newline goes before each view but the first, as the last one gets its own after the
      // switch.
      for (std::size_t i = 0; i < lines.size(); ++i) out_ << (i ? "\ntree: " : "tree: ") << text(lines[i]);
      break;
    }
  }
  out_ << "\n";
  out_.flush();
}

}  // namespace sim
