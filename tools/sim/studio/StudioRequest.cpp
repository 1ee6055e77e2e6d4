/*
 * Turns one JSON text into a typed StudioRequest, or into nothing plus a message in `error`. The
 * size is checked first, then the JSON, then "type", and the branch for that type checks only the
 * fields it uses, ignoring extra ones. The first failed check ends the reading, so `error` names
 * one problem; on success it is left untouched. No state is kept between calls.
 */
#include "tools/sim/studio/StudioRequest.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace sim {

using nlohmann::json;

namespace {

std::optional<double> numberField(const json& message, const char* name, std::string& error) {
  auto field = message.find(name);
  if (field == message.end() || !field->is_number()) {
    error = std::string("\"") + name + "\" must be a number";
    return std::nullopt;
  }
  double value = field->get<double>();
  if (!std::isfinite(value) || std::fabs(value) > StudioRequestReader::kFarthest) {
    error = std::string("\"") + name + "\" is out of range";
    return std::nullopt;
  }
  return value;
}

// Pointer is filled by position, so it must be an aggregate whose first two members are x and y.
template <typename Pointer>
std::optional<StudioRequest> pointer(const json& message, std::string& error) {
  auto x = numberField(message, "x", error);
  if (!x) return std::nullopt;
  auto y = numberField(message, "y", error);
  if (!y) return std::nullopt;
  return Pointer{*x, *y};
}

}  // namespace

std::optional<StudioRequest> StudioRequestReader::read(std::string_view text, std::string& error) {
  if (text.size() > kLongest) {
    error = "the message is longer than " + std::to_string(kLongest) + " bytes";
    return std::nullopt;
  }
  // The `false` turns exceptions off: malformed text comes back as a discarded value, tested next.
  json message = json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    error = "the message is not a JSON object";
    return std::nullopt;
  }
  auto typeField = message.find("type");
  if (typeField == message.end() || !typeField->is_string()) {
    error = "the message has no \"type\"";
    return std::nullopt;
  }
  const std::string type = typeField->get<std::string>();
  if (type == "down") return pointer<studio::PointerDown>(message, error);
  if (type == "move") return pointer<studio::PointerMove>(message, error);
  if (type == "up") return pointer<studio::PointerUp>(message, error);
  if (type == "key") {
    auto key = message.find("key");
    static constexpr std::string_view kKeys = " r123set";
    // The size test must come before [0]; it also refuses a multi-byte UTF-8 character.
    if (key == message.end() || !key->is_string() || key->get_ref<const std::string&>().size() != 1 ||
        kKeys.find(key->get_ref<const std::string&>()[0]) == std::string_view::npos) {
      error = "\"key\" must be one of space, r, 1, 2, 3, s, e, t";
      return std::nullopt;
    }
    return studio::Key{key->get_ref<const std::string&>()[0]};
  }
  if (type == "record") return studio::Record{};
  if (type == "stop-record") return studio::StopRecord{};
  if (type == "live") return studio::Live{};
  if (type == "open") {
    auto file = message.find("file");
    if (file == message.end() || !file->is_string() || file->get_ref<const std::string&>().empty()) {
      error = "\"file\" must be a file name";
      return std::nullopt;
    }
    return studio::Open{file->get<std::string>()};
  }
  if (type == "line") {
    auto line = message.find("line");
    // A number written 3.0 is a float and is refused. The upper limit keeps the cast to int below
    // in range.
    if (line == message.end() || !line->is_number_integer() || line->get<long long>() < 0 ||
        line->get<long long>() > 10'000'000) {
      error = "\"line\" must be a line number";
      return std::nullopt;
    }
    return studio::StepToLine{static_cast<int>(line->get<long long>())};
  }
  if (type == "time") {
    auto seconds = numberField(message, "seconds", error);
    if (!seconds) return std::nullopt;
    // With numberField's bound, the accepted range is 0 to 100000 seconds.
    if (*seconds < 0) {
      error = "\"seconds\" must not be negative";
      return std::nullopt;
    }
    return studio::StepToTime{*seconds};
  }
  error = "no message of the type \"" + type + "\"";
  return std::nullopt;
}

}  // namespace sim
