#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcard {

// One unfolded line of a vCard, "[group.]NAME[;PARAM...]:value" (RFC 2425, 2426, 6350 and vCard 2.1).
// Names are kept in upper case, the group as written. Parameters keep their order; a 2.1 parameter
// without a name ("TEL;CELL;PREF") counts as TYPE, or as ENCODING for the names of encodings. Quoted
// parameter values lose their quotes; values are split at commas outside quotes, and TYPE values at
// every comma (4.0 writes TYPE="voice,cell").
class ContentLine {
 public:
  using Parameter = std::pair<std::string, std::vector<std::string>>;

  // Nothing, with a reason, when the text is not a property.
  static std::optional<ContentLine> parse(std::string_view text, std::string& error);

  const std::string& group() const { return group_; }
  const std::string& name() const { return name_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  // Raw, still in its transfer encoding, character set and escapes.
  const std::string& value() const { return value_; }

  // Every value of the parameters with this upper-case name, in order.
  std::vector<std::string> parameterValues(std::string_view name) const;
  bool hasParameter(std::string_view name) const;
  // Whether TYPE holds this value, ignoring case.
  bool hasType(std::string_view type) const;

 private:
  std::string group_;
  std::string name_;
  std::vector<Parameter> parameters_;
  std::string value_;
};

}  // namespace vcard
