/*
 * Builds the text of scenario lines and appends them to a file that create() has newly made. add()
 * first calls catchUp(), which writes a wait for the virtual time that has passed, and then puts
 * the action's own line. Both go through put(), which keeps the first failure in error_ and
 * refuses every later line. The static builders touch no file and return text without the line
 * break, which put() adds.
 */
#include "tools/sim/play/ScenarioWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "tools/sim/support/NumberText.h"

namespace sim {

ScenarioWriter::ScenarioWriter(std::filesystem::path file, std::FILE* stream)
    : file_(std::move(file)), stream_(stream) {}

// stream_ is never null here, because create() constructs a writer only around an open stream.
ScenarioWriter::~ScenarioWriter() { std::fclose(stream_); }

std::unique_ptr<ScenarioWriter> ScenarioWriter::create(const std::filesystem::path& file, std::string& error) {
  // O_EXCL: the check that the file is new and its making are one step.
  int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    // errno is copied first, since building the message may change it.
    int code = errno;
    error = code == EEXIST ? file.string() + " exists already (it is not replaced; name a new file)"
                           : "cannot write " + file.string() + ": " + std::strerror(code);
    return nullptr;
  }
  // On success the stream owns the descriptor, so fclose() closes both; on failure it must be
  // closed here.
  std::FILE* stream = ::fdopen(descriptor, "w");
  if (!stream) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    ::close(descriptor);
    return nullptr;
  }
  return std::unique_ptr<ScenarioWriter>(new ScenarioWriter(file, stream));
}

bool ScenarioWriter::add(double now, std::string_view line) { return catchUp(now) && put(line); }

bool ScenarioWriter::catchUp(double now) {
  std::int64_t milliseconds = std::llround(now * 1000);
  // A moment at or before the written time gets no wait: with 1500 ms written, 1.25 s leaves the
  // clock alone and the line simply follows.
  if (milliseconds <= writtenMilliseconds_) return !error_;
  if (!put(waitLine(milliseconds - writtenMilliseconds_))) return false;
  writtenMilliseconds_ = milliseconds;
  return true;
}

bool ScenarioWriter::put(std::string_view line) {
  if (error_) return false;
  bool written = std::fwrite(line.data(), 1, line.size(), stream_) == line.size() && std::fputc('\n', stream_) != EOF &&
                 std::fflush(stream_) == 0;
  if (!written) error_ = "cannot write " + file_.string() + ": " + std::strerror(errno);
  return written;
}

ScenarioWriter::Reference ScenarioWriter::nextReference() {
  // A picture already there is someone's: the count goes past it rather than over it.
  for (;;) {
    // The count is a member, so a second call gives a new name even if the first picture was never
    // written.
    std::string name = file_.stem().string() + "-" + std::to_string(++references_) + ".png";
    std::error_code ec;
    if (!std::filesystem::exists(file_.parent_path() / name, ec)) return {name, file_.parent_path() / name};
  }
}

std::string ScenarioWriter::waitLine(std::int64_t milliseconds) {
  std::string seconds = std::to_string(milliseconds / 1000);
  // 1050 ms gives part 50, padded to "050" and trimmed to "05", hence "wait 1.05". A nonzero part
  // guarantees that the trimming stops.
  if (std::int64_t part = milliseconds % 1000) {
    std::string digits = std::to_string(part);
    digits.insert(0, 3 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    seconds += "." + digits;
  }
  return "wait " + seconds;
}

std::string ScenarioWriter::tapLine(std::string_view label) { return "tap " + word(label, true); }

std::string ScenarioWriter::tapLine(double x, double y) { return "tap " + numberText(x) + " " + numberText(y); }

std::string ScenarioWriter::scrollLine(double offset) { return "scroll " + numberText(offset); }

std::string ScenarioWriter::dragCardLine(double offset) { return "drag-card " + numberText(offset); }

std::string ScenarioWriter::orientationLine(int orientation) { return "orientation " + std::to_string(orientation); }

std::string ScenarioWriter::contactsLine(const std::filesystem::path& file, std::string_view favourites) {
  return "contacts " + word(file.string()) + " " + word(favourites);
}

std::string ScenarioWriter::expectOpenLine(std::string_view url) { return "expect open " + word(url); }

std::string ScenarioWriter::expectSnapshotLine(std::string_view file) { return "expect snapshot " + word(file); }

std::string ScenarioWriter::expectVisibleLine(std::string_view label) { return "expect visible " + word(label, true); }

bool ScenarioWriter::canWrite(std::string_view text) { return text.find('\n') == std::string_view::npos; }

std::string ScenarioWriter::word(std::string_view text, bool always) {
  // Empty text is quoted, or the word would vanish from its line. A line break is neither quoted
  // for nor escaped, so canWrite() has to be asked beforehand.
  bool plain = !always && !text.empty() && text.find_first_of(" \t\r\v\f\"\\#") == std::string_view::npos;
  if (plain) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace sim
