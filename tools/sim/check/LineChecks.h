#pragma once

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/sim/check/CheckResult.h"
#include "tools/sim/check/StatePath.h"
#include "tools/sim/check/ValueComparison.h"

// The checks of `expect` lines other than pictures, on what happened since the previous check of the
// same kind (the caller keeps that place) or on the state JSON of the moment.
namespace sim::check {

// Exactly one URL opened, and it is `url` (as text).
CheckResult checkOpen(std::span<const std::string> openedSince, std::string_view url);
// No URL opened.
CheckResult checkNoOpen(std::span<const std::string> openedSince);
// A log line equal to `text` among those written.
CheckResult checkLog(std::span<const std::string> linesSince, std::string_view text);
// `PATH OP VALUE` on the state.
CheckResult checkState(const nlohmann::json& state, const StatePath& path, CompareOp op,
                       const nlohmann::json& expected);

}  // namespace sim::check
