/*
 * Turns the words of one scenario line into a typed command body, and holds the table that ties a
 * command's first word to its parser and its help lines. commandRow finds the row for a word; the
 * row's parse step then takes an ArgumentReader, checks the number of words, converts them and
 * returns a filled struct. When it returns nothing, the message is already in the reader. Nothing
 * is played here: the checks concern what the line says by itself. The table is constant, so
 * parsers share no state beyond the reader handed to them.
 */
#include "tools/sim/scenario/CommandTable.h"

#include <array>
#include <charconv>

#include "foundation/RunLoop.h"
#include "tools/sim/check/PixelComparison.h"
#include "tools/sim/support/NumberText.h"
#include "ui/Screen.h"

namespace sim {

namespace {

using Parsed = std::optional<CommandBody>;

// For commands whose line is a single word. T has to be one of CommandBody's alternatives, since
// its type alone records which command was read.
template <typename T>
Parsed noArgument(ArgumentReader& reader) {
  if (!reader.count(0, 0, "no argument")) return std::nullopt;
  return T{};
}

// A command of one real argument, read into its only field.
template <typename T>
Parsed oneReal(ArgumentReader& reader, const char* what) {
  if (!reader.count(1, 1, what)) return std::nullopt;
  // Index 0 is the command's own word, so the argument sits at index 1: "scroll 40" has two tokens
  // and gives 40.
  auto value = reader.real(1, what);
  if (!value) return std::nullopt;
  return T{*value};
}

// Tries the types in a fixed order, so the way a value is written decides the type stored: 1
// becomes an integer, 1.0 a real, and 1 in quotes a string. Null means that none fits; parseSet
// turns it into the message.
foundation::ValuePtr settingValue(const Token& token) {
  if (token.quoted) return foundation::Value::string(token.text);
  if (token.text == "true") return foundation::Value::boolean(true);
  if (token.text == "false") return foundation::Value::boolean(false);
  std::string_view word = token.text;
  // std::from_chars does not accept a leading plus sign, so it is dropped first: +5 is read as 5.
  if (word.starts_with('+')) word.remove_prefix(1);
  std::int64_t integer = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, integer);
  // Both tests are needed. 2.5 parses as 2 but stops at the point, so ptr is not at the end; a
  // number beyond 64 bits sets a range error. Either way the word goes on to be tried as a real.
  if (ec == std::errc() && ptr == end) return foundation::Value::integer(integer);
  if (auto real = parseReal(token.text)) return foundation::Value::real(*real);
  return nullptr;
}

// A JSON literal: a number, "text", true, false or null.
std::optional<nlohmann::json> jsonLiteral(const Token& token) {
  // Quotes are looked at before the words are compared, so a quoted "true" stays text while the
  // bare word is a boolean.
  if (token.quoted) return nlohmann::json(token.text);
  if (token.text == "true") return nlohmann::json(true);
  if (token.text == "false") return nlohmann::json(false);
  // A JSON null is a value to compare with, not a failure. That is why the result is an optional:
  // only the empty optional says that the word is no literal.
  if (token.text == "null") return nlohmann::json(nullptr);
  // Integers are tried before reals so that 2 is kept as a JSON integer and not as a
  // floating-point number.
  if (auto integer = parseInteger(token.text)) return nlohmann::json(*integer);
  if (auto real = parseReal(token.text)) return nlohmann::json(*real);
  return std::nullopt;
}

Parsed parseDevice(ArgumentReader& reader) {
  if (!reader.count(1, 1, "a device name (iphone4, iphone5 or ipad)")) return std::nullopt;
  const std::string& name = reader.tokens[1].text;
  // The lookup serves only as a test here; the command keeps the name, not the device found.
  if (!ui::Screen::deviceNamed(name)) return reader.fail("unknown device " + shown(name) + " (iphone4, iphone5 or ipad)");
  return cmd::Device{name};
}

Parsed parseContacts(ArgumentReader& reader) {
  if (!reader.count(1, 2, "FILE.vcf and an optional choice of favourites")) return std::nullopt;
  // A missing choice becomes "all". A given one is stored as written, and its meaning is not
  // examined at this stage.
  cmd::Contacts contacts{reader.tokens[1].text, reader.tokens.size() > 2 ? reader.tokens[2].text : "all"};
  if (contacts.file.empty()) return reader.fail("contacts needs a file name");
  return contacts;
}

Parsed parseOrientation(ArgumentReader& reader) {
  if (!reader.count(1, 1, "one of 1 to 4, 'portrait' or 'landscape'")) return std::nullopt;
  const Token& word = reader.tokens[1];
  if (word.isWord("portrait")) return cmd::Orientation{1};
  // The two words stand for 1 and 3, so orientations 2 and 4 can be asked for only by number.
  if (word.isWord("landscape")) return cmd::Orientation{3};
  auto value = word.quoted ? std::nullopt : parseInteger(word.text);
  // The range is tested on the wider integer, before the cast to int, so a huge number is refused
  // and not cut down to one that happens to fit. A quoted number counts as text and is refused as
  // well.
  if (!value || *value < 1 || *value > 4) {
    return reader.fail("orientation must be 1 to 4, 'portrait' or 'landscape', not " + shown(word.text));
  }
  return cmd::Orientation{static_cast<int>(*value)};
}

Parsed parseDismiss(ArgumentReader& reader) {
  if (!reader.count(0, 1, "nothing or 'cell-first'")) return std::nullopt;
  // One token is the command's word alone. Past this line there is exactly one argument, because
  // count has already refused more.
  if (reader.tokens.size() == 1) return cmd::Dismiss{false};
  if (!reader.tokens[1].isWord("cell-first")) {
    return reader.fail("dismiss takes nothing or 'cell-first', not " + shown(reader.tokens[1].text));
  }
  return cmd::Dismiss{true};
}

// The label forms go first because a quoted first word marks them: tap "contact" 3 is the third
// element labelled contact, while tap contact 3 is the avatar with tag 3. The forms left after
// them take exactly two words, which the count call makes sure of before tokens[2] is read.
Parsed parseTap(ArgumentReader& reader) {
  const auto& tokens = reader.tokens;
  if (tokens.size() == 2 && tokens[1].quoted) return cmd::TapLabel{tokens[1].text};
  if (tokens.size() == 3 && tokens[1].quoted) {
    auto number = tokens[2].quoted ? std::nullopt : parseInteger(tokens[2].text);
    // 0 is refused here because TapLabel uses it for a line that gave no number, where the label
    // must belong to a single element.
    if (!number || *number < 1) {
      return reader.fail("tap \"LABEL\" N: N counts the elements so labelled from 1, not " + shown(tokens[2].text));
    }
    return cmd::TapLabel{tokens[1].text, *number};
  }
  if (!reader.count(2, 2, "'\"LABEL\"', '\"LABEL\" N', 'contact K', 'contact \"NAME\"', 'option M', 'option call|message|mail' or 'X Y'")) {
    return std::nullopt;
  }
  const Token& what = tokens[2];
  if (tokens[1].isWord("contact")) {
    // The quotes choose between name and tag: "3" in quotes is a contact shown as 3, a bare 3 is
    // the tag.
    if (what.quoted) return cmd::TapContactNamed{what.text};
    auto tag = parseInteger(what.text);
    // Tags start at 0, unlike the option numbers below, which start at 1.
    if (!tag || *tag < 0) {
      return reader.fail("tap: the contact's tag must be an integer from 0, or its name in quotes, not " + shown(what.text));
    }
    return cmd::TapContact{*tag};
  }
  if (tokens[1].isWord("option")) {
    if (what.isWord("call") || what.isWord("message") || what.isWord("mail")) return cmd::TapOptionNamed{what.text};
    auto number = what.quoted ? std::nullopt : parseInteger(what.text);
    if (!number || *number < 1) {
      return reader.fail("tap: the option must be call, message, mail or its number from 1, not " + shown(what.text));
    }
    return cmd::TapOption{*number};
  }
  // Two words that matched no keyword must be coordinates, so a misspelt one, as in "tap contct
  // 3", ends as a failed reading of X.
  auto x = reader.real(1, "X");
  if (!x) return std::nullopt;
  auto y = reader.real(2, "Y");
  if (!y) return std::nullopt;
  return cmd::TapPoint{*x, *y};
}

// A wait longer than the whole virtual clock, from time 0, could never end where it says.
const double kClockSeconds = foundation::RunLoop::secondsOf(foundation::RunLoop::kLastTick);
// Shared by both forms of wait, so that their limit is worded alike.
std::string clockLimitText() { return numberText(kClockSeconds) + " (all the virtual clock holds)"; }

// wait until visible|hidden "LABEL" [within S]
Parsed parseWaitUntil(ArgumentReader& reader) {
  const auto& tokens = reader.tokens;
  constexpr const char* kUsage = "wait until takes visible \"LABEL\" or hidden \"LABEL\", then optionally within S";
  // Four tokens are wait until visible "LABEL"; six add within S. Five would be a "within" without
  // its number or a stray word, so that count gets the usage message.
  if (tokens.size() != 4 && tokens.size() != 6) return reader.fail(kUsage);
  if (!tokens[2].isWord("visible") && !tokens[2].isWord("hidden")) return reader.fail(kUsage);
  if (!tokens[3].quoted) return reader.fail("wait until: the label must be in quotes, not " + shown(tokens[3].text));
  // The line above has left only two possible words, so anything but "visible" means hidden. The
  // 10 seconds stand unless a "within" replaces them.
  cmd::WaitUntil wait{tokens[3].text, tokens[2].isWord("visible"), 10};
  if (tokens.size() == 6) {
    if (!tokens[4].isWord("within")) return reader.fail(kUsage);
    auto seconds = reader.real(5, "S");
    if (!seconds) return std::nullopt;
    if (*seconds < 0) return reader.fail("wait until: S must not be negative");
    if (*seconds > kClockSeconds) return reader.fail("wait until: S must be at most " + clockLimitText());
    wait.within = *seconds;
  }
  return wait;
}

Parsed parseWait(ArgumentReader& reader) {
  // Handed over before the count check, which would refuse the longer form. A bare "wait until"
  // goes there too and gets that form's usage message.
  if (reader.tokens.size() > 1 && reader.tokens[1].isWord("until")) return parseWaitUntil(reader);
  if (!reader.count(1, 1, "S or 'idle'")) return std::nullopt;
  if (reader.tokens[1].isWord("idle")) return cmd::WaitIdle{};
  auto seconds = reader.real(1, "S");
  if (!seconds) return std::nullopt;
  if (*seconds < 0) return reader.fail("wait: S must not be negative");
  // The bound itself is allowed: a wait of exactly kClockSeconds passes.
  if (*seconds > kClockSeconds) return reader.fail("wait: S must be at most " + clockLimitText());
  return cmd::Wait{*seconds};
}

Parsed parseSet(ArgumentReader& reader) {
  if (!reader.count(2, 2, "KEY VALUE")) return std::nullopt;
  foundation::ValuePtr value = settingValue(reader.tokens[2]);
  if (!value) {
    return reader.fail("set: the value must be true, false, a number or \"text\", not " + shown(reader.tokens[2].text));
  }
  // The key is taken as written; whether any setting goes by that name is not asked here.
  return cmd::Set{reader.tokens[1].text, std::move(value)};
}

Parsed parseUnset(ArgumentReader& reader) {
  if (!reader.count(1, 1, "KEY")) return std::nullopt;
  return cmd::Unset{reader.tokens[1].text};
}

Parsed parseSettings(ArgumentReader& reader) {
  if (!reader.count(1, 1, "'none' or 'garbage'")) return std::nullopt;
  const Token& word = reader.tokens[1];
  if (word.isWord("none")) return cmd::SettingsNone{};
  if (word.isWord("garbage")) return cmd::SettingsGarbage{};
  return reader.fail("settings takes 'none' or 'garbage', not " + shown(word.text));
}

Parsed parseSnapshot(ArgumentReader& reader) {
  if (!reader.count(1, 1, "FILE.png")) return std::nullopt;
  const std::string& file = reader.tokens[1].text;
  // Tested before the ending so that an empty name gets its own message and not the one about
  // .png.
  if (file.empty()) return reader.fail("snapshot needs a file name");
  if (!file.ends_with(".png")) return reader.fail("snapshot: the file must end with .png, not " + shown(file));
  return cmd::Snapshot{file};
}

Parsed parseState(ArgumentReader& reader) {
  if (!reader.count(0, 1, "an optional FILE")) return std::nullopt;
  if (reader.tokens.size() == 1) return cmd::State{};
  // In cmd::State an empty name means a "state:" line. Let through, an explicit empty name would
  // quietly turn a request for a file into printed output.
  if (reader.tokens[1].text.empty()) return reader.fail("state: the file name is empty");
  return cmd::State{reader.tokens[1].text};
}

// To be called only from parseExpect, once it has seen four tokens with a valid operator in the
// third. The token indexes and the unchecked dereference of parseCompareOp's result rest on that.
// For "expect log.length >= 1" the path is log.length, the operator >= and the expected value the
// integer 1.
Parsed parseExpectState(ArgumentReader& reader) {
  const auto& tokens = reader.tokens;
  cmd::ExpectState expect;
  expect.pathText = tokens[1].text;
  std::string error;
  auto path = check::StatePath::parse(tokens[1].text, error);
  // The path parser reports into the local string; fail passes its reason on to the reader with
  // the command's word in front.
  if (!path) return reader.fail("expect " + error);
  expect.path = std::move(*path);
  expect.compare = *check::parseCompareOp(tokens[2].text);
  auto value = jsonLiteral(tokens[3]);
  if (!value) {
    return reader.fail("expect: the value must be a number, \"text\", true, false or null, not " + shown(tokens[3].text));
  }
  expect.expected = std::move(*value);
  return expect;
}

Parsed parseExpectSnapshot(ArgumentReader& reader) {
  const auto& tokens = reader.tokens;
  // The tokens include "expect" and "snapshot", so three means a file alone and four a file with
  // its percentage.
  if (tokens.size() < 3 || tokens.size() > 4) {
    return reader.fail("expect snapshot takes FILE.png and an optional MAX_DIFF_PERCENT");
  }
  cmd::ExpectSnapshot expect{tokens[2].text, check::kDefaultMaxDiffPercent};
  // The second test refuses a bare ".png", which has the right ending but no name before it.
  if (!expect.file.ends_with(".png") || expect.file == ".png") {
    return reader.fail("expect snapshot: the file must end with .png, not " + shown(expect.file));
  }
  if (tokens.size() == 4) {
    auto percent = reader.real(3, "MAX_DIFF_PERCENT");
    if (!percent) return std::nullopt;
    // The value is a percentage, not a fraction: 0.5 lets 5 pixels in 1000 differ, and 1 lets 10.
    if (*percent < 0 || *percent > 100) {
      return reader.fail("expect snapshot: MAX_DIFF_PERCENT must be from 0 to 100, not " + shown(tokens[3].text));
    }
    expect.maxDiffPercent = *percent;
  }
  return expect;
}

Parsed parseExpect(ArgumentReader& reader) {
  const auto& tokens = reader.tokens;
  // Comparisons go first, so a keyword can also begin a state path: "expect log == null" checks
  // the state and is not the log form. A snapshot line with a percentage has four tokens too, but
  // in "expect snapshot a.png 1" the third is a file name and no operator, so it falls through to
  // its own branch.
  if (tokens.size() == 4 && !tokens[2].quoted && check::parseCompareOp(tokens[2].text)) return parseExpectState(reader);
  // The view points into the token or at a literal, and both outlive its use here. A missing or
  // quoted first word gives an empty view, which matches none of the keywords below.
  std::string_view what = tokens.size() > 1 && !tokens[1].quoted ? std::string_view(tokens[1].text) : "";
  if (what == "open") {
    if (tokens.size() != 3) return reader.fail("expect open takes one URL (in quotes if it holds spaces)");
    return cmd::ExpectOpen{tokens[2].text};
  }
  if (what == "no-open") {
    if (tokens.size() != 2) return reader.fail("expect no-open takes nothing more");
    return cmd::ExpectNoOpen{};
  }
  if (what == "log") {
    if (tokens.size() != 3) return reader.fail("expect log takes one \"TEXT\" (or it is a path: expect log.length == 1)");
    return cmd::ExpectLog{tokens[2].text};
  }
  if (what == "snapshot") return parseExpectSnapshot(reader);
  if (what == "visible" || what == "hidden" || what == "focus") {
    // Labels must be quoted here, whereas the open and log forms above accept a bare word too.
    if (tokens.size() != 3 || !tokens[2].quoted) {
      return reader.fail("expect " + std::string(what) + " takes one \"LABEL\" in quotes");
    }
    if (what == "focus") return cmd::ExpectFocus{tokens[2].text};
    return cmd::ExpectVisible{tokens[2].text, what == "visible"};
  }
  // Four tokens that fit no form so far look like a comparison with a wrong operator, as in
  // "expect log.length = 1", so the message names that word and does not list the forms.
  if (tokens.size() == 4) {
    return reader.fail("expect: " + shown(tokens[2].text) + " is not a comparison (==, !=, <, <=, >, >= or ~=)");
  }
  return reader.fail(
      "expect takes open URL, no-open, log \"TEXT\", snapshot FILE.png [MAX_DIFF_PERCENT] or PATH OP VALUE");
}

Parsed parseFocus(ArgumentReader& reader) {
  if (!reader.count(1, 1, "first, next, previous or last")) return std::nullopt;
  const Token& word = reader.tokens[1];
  using Move = cmd::Focus::Move;
  if (word.isWord("first")) return cmd::Focus{Move::First};
  if (word.isWord("next")) return cmd::Focus{Move::Next};
  if (word.isWord("previous")) return cmd::Focus{Move::Previous};
  if (word.isWord("last")) return cmd::Focus{Move::Last};
  return reader.fail("focus takes first, next, previous or last, not " + shown(word.text));
}

Parsed parseTree(ArgumentReader& reader) {
  if (!reader.count(0, 1, "an optional FILE")) return std::nullopt;
  if (reader.tokens.size() == 1) return cmd::Tree{};
  // As with state, an empty name would be taken for output as "tree:" lines, so it is refused.
  if (reader.tokens[1].text.empty()) return reader.fail("tree: the file name is empty");
  return cmd::Tree{reader.tokens[1].text};
}

// NAME=VALUE, the name checked; the value may be empty.
std::optional<std::pair<std::string, std::string>> parameterPair(ArgumentReader& reader, std::size_t index) {
  const std::string& text = reader.tokens[index].text;
  // Splits at the first equals sign, so the value may hold others: A=b=c gives the name A and the
  // value b=c. With no sign at all, substr takes the whole text as the name, and the npos test
  // refuses it before equals + 1 is used.
  std::size_t equals = text.find('=');
  std::string name = text.substr(0, equals);
  if (equals == std::string::npos || !isParameterName(name)) {
    reader.fail(reader.name + ": " + shown(text) +
                " is not NAME=VALUE (NAME: letters, digits and _, not starting with a digit)");
    return std::nullopt;
  }
  return std::pair{name, text.substr(equals + 1)};
}

Parsed parseInclude(ArgumentReader& reader) {
  // The number of parameters has no upper limit, so the size is tested directly and not through
  // count.
  if (reader.tokens.size() < 2) return reader.fail("include takes FILE and then any NAME=VALUE");
  cmd::Include include{reader.tokens[1].text, {}};
  if (include.file.empty()) return reader.fail("include needs a file name");
  for (std::size_t i = 2; i < reader.tokens.size(); ++i) {
    auto pair = parameterPair(reader, i);
    if (!pair) return std::nullopt;
    // A name may come twice with the same value, and both pairs are then kept. Two different
    // values are refused, since nothing would tell which is meant: A=1 A=1 passes, A=1 A=2 fails
    // at the second.
    for (const auto& [name, value] : include.parameters) {
      if (name == pair->first && value != pair->second) {
        return reader.fail("include: " + name + " has two values, " + shown(value) + " and " + shown(pair->second));
      }
    }
    include.parameters.push_back(std::move(*pair));
  }
  return include;
}

Parsed parseParam(ArgumentReader& reader) {
  if (!reader.count(1, 1, "NAME=VALUE")) return std::nullopt;
  // Goes through the same step as an include line's parameters, so both accept the same names.
  auto pair = parameterPair(reader, 1);
  if (!pair) return std::nullopt;
  return cmd::Param{pair->first, pair->second};
}

Parsed parseTags(ArgumentReader& reader) {
  if (reader.tokens.size() < 2) return reader.fail("tags takes one WORD or more");
  cmd::Tags tags;
  for (std::size_t i = 1; i < reader.tokens.size(); ++i) {
    // One empty tag fails the whole line. Repeated tags are kept, in the order written.
    if (reader.tokens[i].text.empty()) return reader.fail("tags: a tag is empty");
    tags.words.push_back(reader.tokens[i].text);
  }
  return tags;
}

// Each row's help lines start with two spaces; descriptions start at the 34th column.
constexpr std::array kTable = {
    CommandRow{"device", "  device iphone4|iphone5|ipad    choose the device (before the host starts)\n", parseDevice},
    CommandRow{"contacts",
               "  contacts FILE.vcf [CHOICE]     the favourites and address book from a vCard file (before the host starts;\n"
               "                                 the file next to the scenario; CHOICE as for --favourites, default all)\n",
               parseContacts},
    CommandRow{"orientation", "  orientation N                  1 to 4, portrait (1) or landscape (3)\n", parseOrientation},
    CommandRow{"start", "  start                          build the switcher (implied by the first command that needs it)\n",
               noArgument<cmd::Start>},
    CommandRow{"present", "  present                        present the switcher\n", noArgument<cmd::Present>},
    CommandRow{"dismiss",
               "  dismiss [cell-first]           dismiss it (controller first, or the home card's cell first)\n",
               parseDismiss},
    CommandRow{"new-root", "  new-root                       give the switcher window a new root view controller\n",
               noArgument<cmd::NewRoot>},
    CommandRow{"tap",
               "  tap contact K | \"NAME\"         touch the avatar whose tag is K, or whose name is NAME\n"
               "  tap option M | call|message|mail   touch the M-th option button (from 1), or the one that does that\n"
               "  tap X Y                        touch a point of the window\n"
               "  tap \"LABEL\" [N]                touch the visible element a screen reader calls LABEL (the Nth\n"
               "                                 of those so labelled, in reading order, from 1)\n",
               parseTap},
    CommandRow{"scroll", "  scroll X                       drag the contact row to content offset X\n",
               [](ArgumentReader& reader) { return oneReal<cmd::Scroll>(reader, "X"); }},
    CommandRow{"drag-card", "  drag-card V                    scroll an app card vertically to offset V\n",
               [](ArgumentReader& reader) { return oneReal<cmd::DragCard>(reader, "V"); }},
    CommandRow{"scroll-cards", "  scroll-cards X                 scroll the card row to offset X\n",
               [](ArgumentReader& reader) { return oneReal<cmd::ScrollCards>(reader, "X"); }},
    CommandRow{"wait",
               "  wait S | idle                  advance the virtual clock by S seconds, or until nothing moves (at most 10 s)\n"
               "  wait until visible|hidden \"LABEL\" [within S]   advance it until that holds (at most S s, default 10)\n",
               parseWait},
    CommandRow{"set", "  set KEY VALUE                  write a setting: true, false, a number or \"text\"\n", parseSet},
    CommandRow{"unset", "  unset KEY                      remove a setting\n", parseUnset},
    CommandRow{"settings",
               "  settings none|garbage          delete the settings file, or fill it with bytes that do not parse\n",
               parseSettings},
    CommandRow{"snapshot", "  snapshot FILE.png              draw the screen into a PNG file (under --out)\n", parseSnapshot},
    CommandRow{"state", "  state [FILE]                   the state as JSON, to a file (under --out) or as a 'state:' line\n",
               parseState},
    CommandRow{"tree", "  tree [FILE]                    the view tree, one view a line, to a file (under --out) or as 'tree:' lines\n",
               parseTree},
    CommandRow{"focus",
               "  focus first|next|previous|last move a screen reader's cursor over the visible elements ('speak:' lines)\n",
               parseFocus},
    CommandRow{"activate", "  activate                       a screen reader's double tap: touch the focused element\n",
               noArgument<cmd::Activate>},
    CommandRow{"expect",
               "  expect open URL                exactly that URL was opened since the last 'expect open'/'expect no-open'\n"
               "  expect no-open                 no URL was opened since then\n"
               "  expect log \"TEXT\"              that log line was written since the last 'expect log'\n"
               "  expect PATH OP VALUE           a check on the state JSON: sliders[-1].contact_parent == 2, log.length >= 1;\n"
               "                                 OP: == != < <= > >= ~= (within 0.01); VALUE: number, \"text\", true, false, null\n"
               "  expect snapshot FILE.png [PCT] the screen matches the reference FILE.png (next to the scenario) but for at\n"
               "                                 most PCT % of pixels (default 0: none); --update-snapshots writes it instead\n"
               "  expect visible|hidden \"LABEL\"  an element labelled LABEL is visible now, or none is\n"
               "  expect focus \"LABEL\"           the screen reader's cursor is on the element labelled LABEL\n",
               parseExpect},
    CommandRow{"include",
               "  include FILE [NAME=VALUE ...]  play FILE's lines here (FILE and the files it names: next to it), with\n"
               "                                 ${NAME} set to VALUE in them (NAME=\"VALUE WITH SPACES\" quoted)\n",
               parseInclude},
    CommandRow{"param",
               "  param NAME=VALUE               ${NAME}'s value when no include line or --param gives one (NAME=\"A B\"\n"
               "                                 for spaces; one value a name; $${ writes ${)\n",
               parseParam},
    CommandRow{"tags", "  tags WORD ...                  words that test's --grep and --grep-invert match besides the name\n",
               parseTags},
};

// A group has no end of its own: it runs to the row where the next one starts. "The device" thus
// covers device, contacts and orientation, because "start" opens the next group. Each firstWord
// must match a row's word, and the groups must follow the table's order; moving a row in the table
// can move it into another group.
constexpr std::array kGroups = {
    CommandGroup{"The device", "device"},
    CommandGroup{"The switcher", "start"},
    CommandGroup{"Touches and scrolls", "tap"},
    CommandGroup{"The clock", "wait"},
    CommandGroup{"Settings", "set"},
    CommandGroup{"What the screen shows, written out", "snapshot"},
    CommandGroup{"A screen reader", "focus"},
    CommandGroup{"Checks", "expect"},
    CommandGroup{"Shared steps, parameters and tags", "include"},
};

}  // namespace

// The table has static storage, so this span, and the pointers commandRow gives out, stay valid as
// long as the program runs.
std::span<const CommandRow> commandTable() { return kTable; }

std::span<const CommandGroup> commandGroups() { return kGroups; }

// A linear search for an exact match, case included. Null means that the word starts no command,
// so test the result before calling its parse step.
const CommandRow* commandRow(std::string_view word) {
  for (const CommandRow& row : kTable) {
    if (row.word == word) return &row;
  }
  return nullptr;
}

// The rows are joined without a separator because each help text ends with its own line break; a
// new row without one would run into the next.
std::string languageHelp() {
  std::string help = "\nScenario: one command a line, '#' starts a comment.\n";
  for (const CommandRow& row : kTable) help += row.help;
  return help;
}

}  // namespace sim
