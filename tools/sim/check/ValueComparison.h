#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sim::check {

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, About };

// `~=` passes for numbers this close.
inline constexpr double kAboutTolerance = 0.01;

// ==, !=, <, <=, >, >= or ~=.
std::optional<CompareOp> parseCompareOp(std::string_view text);
std::string_view compareOpText(CompareOp op);

// Whether `actual OP expected` holds. Numbers compare by value whatever their JSON type (2 == 2.0);
// == and != compare other values as JSON; the orderings and ~= hold only between numbers.
bool compareValues(const nlohmann::json& actual, CompareOp op, const nlohmann::json& expected);

// A value as compact JSON for a message, cut after a few hundred characters.
std::string shortJson(const nlohmann::json& value);

}  // namespace sim::check
