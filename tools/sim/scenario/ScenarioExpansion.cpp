/*
 * Flattens a scenario and its includes into one command list by recursion, with one frame for each
 * file being expanded. Frames are linked to their parents, and that chain serves the value lookup,
 * the loop check and the places named in messages. Each file is tokenized first and its defaults
 * gathered, then its lines are substituted, parsed, placed and appended in order, an include being
 * followed at once by its file's lines. All levels write to one shared result. An ordinary error
 * unwinds the whole recursion, while a run fault only drops its line.
 */
#include "tools/sim/scenario/ScenarioExpansion.h"

#include <memory>

#include "tools/sim/scenario/ScenarioParser.h"
#include "tools/sim/scenario/Tokenizer.h"
#include "tools/sim/support/AbsolutePath.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// A file being expanded, and the include line of the file that brought it in.
struct Frame {
  std::string file;             // as messages name it
  fs::path folder;              // where the names in it are, for reading
  fs::path relativeFolder;      // the same, relative to the scenario's folder ("" for the scenario's own)
  fs::path identity;            // the file's absolute path, to find loops
  // Points at a frame on the call stack of the including file's expansion, which outlives this one
  // because the recursion returns first.
  const Frame* parent = nullptr;
  int includeLine = 0;          // the line of `parent` that brought it in
  int scenarioLine = 0;         // the scenario's line that brought it in, at the outermost include
  std::map<std::string, std::string> given;     // by the include line
  std::map<std::string, std::string> defaults;  // by its param lines
};

// Why a line cannot be expanded; `stopsTheRun` as in the Result.
struct LineFault {
  std::string message;
  bool stopsTheRun = false;
};

// Holds references only, so the parameters, the reader and the result must outlive it.
class Expander {
 public:
  Expander(const std::map<std::string, std::string>& parameters, const ScenarioExpansion::ReadFile& read,
           ScenarioExpansion::Result& result)
      : parameters_(parameters), read_(read), result_(result) {}

  // False when it stopped at an error (in the result).
  bool expand(const Frame& frame, std::string_view text) {
    std::vector<std::string_view> lines = ScenarioParser::lines(text);
    std::vector<std::vector<Token>> tokens(lines.size());
    std::vector<std::string> tokenErrors(lines.size());
    // A copy, because the defaults found below are added to it; included files take this copy as
    // their parent and so see those defaults too.
    Frame self = frame;
    // A param line gives its default to the whole file, wherever it stands.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Faults met in this pass are not reported yet: token errors are kept, and a bad param line
      // is parsed again below, so the error reported is the first in line order.
      if (!tokenize(lines[i], tokens[i], tokenErrors[i]) || tokens[i].empty() || !tokens[i][0].isWord("param")) continue;
      std::string error;
      auto command = ScenarioParser::parseTokens(tokens[i], error);
      // insert leaves an existing entry alone, so of two param lines for one name in a file the
      // first counts.
      if (command) self.defaults.insert({command->as<cmd::Param>()->name, command->as<cmd::Param>()->value});
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      if (!tokenErrors[i].empty()) return fail(self, number, {tokenErrors[i]});
      if (tokens[i].empty()) continue;
      if (!tokens[i][0].isWord("param")) {
        std::optional<LineFault> fault;
        // Substitution works on words already split, so a value with spaces stays one argument. It
        // starts at 1 because the command word is never substituted, and param lines are skipped
        // altogether, which keeps a "${" in a default as written.
        for (std::size_t k = 1; k < tokens[i].size() && !fault; ++k) fault = substitute(self, tokens[i][k].text);
        if (fault && fault->stopsTheRun) {
          noteRunFault(self, number, std::move(fault->message));
          continue;
        }
        if (fault) return fail(self, number, *fault);
      }
      std::string error;
      std::optional<Command> command = ScenarioParser::parseTokens(tokens[i], error);
      if (!command) return fail(self, number, {error});
      // The count covers the whole result, whatever file a line is in, and is checked before the
      // append, so the list never grows past the limit.
      if (result_.commands.size() >= ScenarioExpansion::kMostCommands) {
        return fail(self, number,
                    {"more than " + std::to_string(ScenarioExpansion::kMostCommands) + " lines with those included"});
      }
      place(self, number, *command);
      const auto* include = command->as<cmd::Include>();
      if (const auto* tags = command->as<cmd::Tags>()) {
        result_.tags.insert(result_.tags.end(), tags->words.begin(), tags->words.end());
      }
      // Copied out because the command is moved into the list next, and the included lines
      // appended after it may reallocate that list; a pointer into the command would not survive.
      std::optional<cmd::Include> included;
      if (include) included = *include;
      result_.commands.push_back(std::move(*command));
      if (included && !expandInclude(self, number, *included)) return false;
    }
    return true;
  }

 private:
  bool expandInclude(const Frame& frame, int number, const cmd::Include& include) {
    const fs::path path = (frame.folder / include.file).lexically_normal();
    // Noted before the loop check and the read, so files that fail either are listed too.
    result_.includedFiles.push_back(path);
    Frame next;
    next.file = path.string();
    next.folder = path.parent_path();
    next.relativeFolder = (frame.relativeFolder / include.file).lexically_normal().parent_path();
    next.identity = absolutePath(path);
    next.parent = &frame;
    next.includeLine = number;
    next.scenarioLine = frame.parent ? frame.scenarioLine : number;
    next.given.insert(include.parameters.begin(), include.parameters.end());
    // Only the files still open above this one are compared, so including the same file twice in a
    // row is allowed. The chain is built from the inside out, and reads "call.scenario ->
    // a.scenario -> call.scenario" when the second includes the first.
    for (const Frame* outer = &frame; outer; outer = outer->parent) {
      if (outer->identity != next.identity) continue;
      std::string chain = next.file;
      for (const Frame* f = &frame; f; f = f->parent) chain = f->file + " -> " + chain;
      noteRunFault(frame, number, "include loop: " + chain);
      // True lets the including file go on with its next line, as the loop is already noted.
      return true;
    }
    std::string reason;
    std::optional<std::string> text = read_(path, reason);
    if (!text) return fail(frame, number, {"include: cannot read " + path.string() + ": " + reason});
    return expand(next, *text);
  }

  // Where the line was written, for commands and messages; and the files it names, made relative to the
  // scenario's folder.
  void place(const Frame& frame, int number, Command& command) const {
    command.line = frame.parent ? frame.scenarioLine : number;
    if (frame.parent) command.included = std::make_shared<IncludedPlace>(placeOf(frame, number));
    // With a relative folder of "steps", "anna.vcf" becomes "steps/anna.vcf". An absolute name
    // stays as it is, and so does a name in a file from the scenario's own folder, where the
    // relative folder is empty.
    auto fromScenario = [&](std::string& file) {
      if (!frame.relativeFolder.empty() && fs::path(file).is_relative()) {
        file = (frame.relativeFolder / file).lexically_normal().string();
      }
    };
    if (auto* contacts = std::get_if<cmd::Contacts>(&command.body)) fromScenario(contacts->file);
    if (auto* expect = std::get_if<cmd::ExpectSnapshot>(&command.body)) fromScenario(expect->file);
  }

  static IncludedPlace placeOf(const Frame& frame, int number) {
    IncludedPlace where{{frame.file, number}, {}};
    // Each frame keeps the line number of its include but not the file that line is in, hence the
    // parent's name is paired with the frame's own number.
    for (const Frame* f = &frame; f->parent; f = f->parent) where.includedFrom.push_back({f->parent->file, f->includeLine});
    return where;
  }

  static ScenarioError errorAt(const Frame& frame, int number, std::string message) {
    // The line is always one of the scenario's own; for an included line the true position goes
    // into the place.
    ScenarioError error{frame.parent ? frame.scenarioLine : number, std::move(message)};
    if (frame.parent) error.place = placeOf(frame, number).text();
    return error;
  }

  // Returns false so that callers can pass the stop straight up through every level.
  bool fail(const Frame& frame, int number, LineFault fault) {
    result_.error = errorAt(frame, number, std::move(fault.message));
    return false;
  }

  // A fault that stops the run; the expansion goes on past its line to find the others.
  void noteRunFault(const Frame& frame, int number, std::string message) {
    result_.runFaults.push_back(errorAt(frame, number, std::move(message)));
  }

  // Every enclosing include line is asked before the run's parameters, and those before any
  // default. A value set by the outermost include therefore beats a param line in the file itself:
  // N=1 there and "param N=2" here give 1.
  std::optional<std::string> valueOf(const Frame& frame, const std::string& name) const {
    for (const Frame* f = &frame; f; f = f->parent) {
      if (auto it = f->given.find(name); it != f->given.end()) return it->second;
    }
    if (auto it = parameters_.find(name); it != parameters_.end()) return it->second;
    for (const Frame* f = &frame; f; f = f->parent) {
      if (auto it = f->defaults.find(name); it != f->defaults.end()) return it->second;
    }
    return std::nullopt;
  }

  // Replaces each ${NAME} of an argument by its value, and each $${ by ${.
  std::optional<LineFault> substitute(const Frame& frame, std::string& text) const {
    // This also lets "$${" through to the loop, since it contains "${". The argument is
    // overwritten only at the end, so a fault leaves it untouched.
    if (text.find("${") == std::string::npos) return std::nullopt;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
      // Both characters of the escape are consumed together with its brace, so "$${A}" yields
      // "${A}" and the name is not looked up.
      if (text.compare(i, 3, "$${") == 0) {
        out += "${";
        i += 3;
      } else if (text.compare(i, 2, "${") == 0) {
        std::size_t close = text.find('}', i + 2);
        if (close == std::string::npos) return LineFault{"${ without its } (write $${ for ${ itself)"};
        std::string name = text.substr(i + 2, close - i - 2);
        if (!isParameterName(name)) {
          return LineFault{"${" + name + "}: " + shown(name) +
                           " is not a parameter name (letters, digits and _, not starting with a digit)"};
        }
        auto value = valueOf(frame, name);
        if (!value) {
          return LineFault{"parameter " + name + " has no value (give it by include ... " + name + "=VALUE, --param " +
                               name + "=VALUE or a 'param " + name + "=VALUE' line)",
                           true};
        }
        // The value is not scanned again: a "${" inside it stays literal, and values cannot refer
        // to each other endlessly.
        out += *value;
        i = close + 1;
      } else {
        out += text[i++];
      }
    }
    text = std::move(out);
    return std::nullopt;
  }

  const std::map<std::string, std::string>& parameters_;
  const ScenarioExpansion::ReadFile& read_;
  ScenarioExpansion::Result& result_;
};

}  // namespace

ScenarioExpansion::Result ScenarioExpansion::expand(const Source& scenario,
                                                    const std::map<std::string, std::string>& parameters,
                                                    const ReadFile& read) {
  Result result;
  Frame top;
  top.file = scenario.file;
  top.folder = scenario.folder;
  // Only the file name is joined to the folder, as the name used in messages may carry a path of
  // its own. The identity is then formed as for includes, so an include of the scenario itself is
  // found as a loop.
  top.identity = absolutePath(fs::path(scenario.folder) / fs::path(scenario.file).filename());
  Expander(parameters, read, result).expand(top, scenario.text);
  // A run fault takes the place of an ordinary error, even of one that ended the expansion,
  // because it concerns the whole run.
  if (!result.runFaults.empty()) {
    result.error = result.runFaults.front();
    result.errorStopsTheRun = true;
  }
  return result;
}

}  // namespace sim
