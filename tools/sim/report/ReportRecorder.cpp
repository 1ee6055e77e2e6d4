/*
 * Turns the events and line records of a running scenario into report pages, pictures and state
 * listings as they arrive. prepare() and start() come before the run, onEvent() and onLine()
 * during it, then addRecording() if there is a recording, and finish() last. A played line is held
 * back until the next one, so that events and an error that come after its record still reach it;
 * writeLine() then appends it and changes pages where its index crosses into the next. Failures
 * during the run do not stop it: note() keeps the first, and finish() answers it before putting
 * anything in place.
 */
#include "tools/sim/report/ReportRecorder.h"

#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>

#include "tools/sim/report/ScenarioPage.h"
#include "tools/sim/support/OutputFile.h"
#include "tools/sim/support/OutputPaths.h"
#include "tools/sim/support/JpegEncoding.h"
#include "tools/sim/support/PngEncoding.h"

namespace sim {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The error of a line an include brought in names where it was written.
std::string errorText(const ScenarioError& error) {
  return error.place.empty() ? error.message : error.place + ": " + error.message;
}

std::string pictureName(int line) {
  char name[32];
  std::snprintf(name, sizeof name, "line-%04d.jpg", line);
  return name;
}

// Compares a surface, whose rows may be padded to `stride`, with a copy kept without padding. At 4
// bytes a pixel a row 320 wide is 1280 bytes; whatever the stride adds is left out, since it is no
// part of the picture. The size test keeps memcmp within `kept`.
bool samePixels(const PixelRows& pixels, const std::vector<unsigned char>& kept) {
  const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
  if (kept.size() != rowBytes * static_cast<std::size_t>(pixels.height)) return false;
  for (int y = 0; y < pixels.height; ++y) {
    const unsigned char* row = pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride;
    if (std::memcmp(row, kept.data() + rowBytes * static_cast<std::size_t>(y), rowBytes) != 0) return false;
  }
  return true;
}

// A digest of the pixels that tells two pictures apart: 128 bits of XXH3, a hash made for telling
// data apart at memory speed (a cryptographic digest costs more than the JPEG it saves, and OpenSSL's
// would be set up anew in each scenario's process).
std::optional<std::string> pixelDigest(const PixelRows& pixels) {
  XXH3_state_t* state = XXH3_createState();
  if (!state) return std::nullopt;
  bool made = XXH3_128bits_reset(state) == XXH_OK;
  // The size goes in first: the rows are hashed without a mark between them, so the same bytes
  // laid out as 2x3 and as 3x2 would otherwise give one digest.
  const int size[2] = {pixels.width, pixels.height};
  made = made && XXH3_128bits_update(state, size, sizeof size) == XXH_OK;
  const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
  for (int y = 0; made && y < pixels.height; ++y) {
    made = XXH3_128bits_update(state, pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride, rowBytes) == XXH_OK;
  }
  XXH128_canonical_t digest{};
  if (made) XXH128_canonicalFromHash(&digest, XXH3_128bits_digest(state));
  XXH3_freeState(state);
  if (!made) return std::nullopt;
  // The 16 raw bytes serve as a map key and may hold zeros, so the length is passed along.
  return std::string(reinterpret_cast<const char*>(digest.digest), sizeof digest.digest);
}

// Drops the stride's padding, giving the layout samePixels() expects. The buffer is reused from
// picture to picture, and resize() fits it to the new size.
void keepPixels(const PixelRows& pixels, std::vector<unsigned char>& kept) {
  const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
  kept.resize(rowBytes * static_cast<std::size_t>(pixels.height));
  for (int y = 0; y < pixels.height; ++y) {
    std::memcpy(kept.data() + rowBytes * static_cast<std::size_t>(y),
                pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride, rowBytes);
  }
}

// The number of a page file of an earlier report ("page-0012.html" is 12), or 0.
std::size_t pageNumber(const std::string& name) {
  // At most nine digits, so that stoul cannot overflow: 999999999 fits in 32 bits.
  static const std::regex pageFile(R"(page-(\d{4,9})\.html)");
  std::smatch match;
  if (!std::regex_match(name, match, pageFile)) return 0;
  return std::stoul(match[1].str());
}

// The elements a state JSON marks visible, in its order.
std::vector<ReportElement> visibleElements(const json& state) {
  std::vector<ReportElement> elements;
  auto all = state.find("accessibility");
  if (all == state.end() || !all->is_array()) return elements;
  for (const json& element : *all) {
    // An element without the flag counts as not visible.
    if (!element.value("visible", false)) continue;
    std::string traits;
    for (const json& name : element.value("traits", json::array())) {
      if (name.is_string()) traits += (traits.empty() ? "" : ", ") + name.get<std::string>();
    }
    elements.push_back({element.value("label", ""), traits});
  }
  return elements;
}

// A picture of a report: a line's screen (PNG in reports before their pictures were JPEG) or the
// recording.
bool isPicture(const std::string& name) {
  static const std::regex picture(R"(line-\d{4,}\.(jpg|png)|recording\.(webp|gif))");
  return std::regex_match(name, picture);
}

}  // namespace

// The members after options_ read from it and not from the parameter, which has been moved from by
// then. This relies on options_ being declared first.
ReportRecorder::ReportRecorder(Options options)
    : options_(std::move(options)), device_(options_.device), root_(options_.root), orientation_(options_.orientation) {}

// Whatever was not put in place is removed by its PendingFile.
ReportRecorder::~ReportRecorder() = default;

std::optional<std::string> ReportRecorder::prepare() {
  if (auto error = OutputPaths::checkFolder(options_.folder)) return error;
  // Anything of those names that is not a file would stop the report at its end: say so now.
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(options_.folder, ec)) {
    const std::string name = entry.path().filename().string();
    if ((isPicture(name) || name == "index.html") && !entry.is_regular_file(ec)) {
      return "cannot use the report folder " + options_.folder.string() + ": " + name + " in it is not a file";
    }
  }
  return std::nullopt;
}

void ReportRecorder::start(std::string_view name, std::string_view scenarioText) {
  name_ = name;
  text_ = scenarioText;
  // Cut from the member copy, so that the lines do not depend on the caller's text after this
  // call. Page numbers are worked out from positions in lines_, so pages_ gets the same lines in
  // the same order.
  lines_ = ScenarioReport::shownLines(text_);
  std::vector<int> numbers;
  numbers.reserve(lines_.size());
  for (const ShownLine& line : lines_) numbers.push_back(line.number);
  pages_ = ReportPages(std::move(numbers), options_.linesPerPage);
}

void ReportRecorder::onEvent(const Event& event) {
  // The held line has already taken its events out of events_, so later ones are added to it
  // directly and stay in order.
  if (held_ && event.line == held_->number) {
    held_->events.push_back(event);
    return;
  }
  events_[event.line].push_back(event);
}

void ReportRecorder::onLine(const LineRecord& record) {
  device_ = record.device;
  root_ = record.root;
  orientation_ = record.orientation;
  // Searches from the first line not yet written; this needs lines_ ascending by number. A record
  // for a line that is not shown, or one already passed, changes the device, root and orientation
  // above and nothing else.
  auto found = std::lower_bound(lines_.begin() + static_cast<std::ptrdiff_t>(nextIndex_), lines_.end(), record.line,
                                [](const ShownLine& line, int number) { return line.number < number; });
  if (found == lines_.end() || found->number != record.line) return;
  const std::size_t index = static_cast<std::size_t>(found - lines_.begin());
  // The held line stands before the lines skipped since, so it is written first. No result is
  // known yet, hence nullptr: errors are filled in by finish().
  writeHeldLine(nullptr);
  writeLinesBefore(index, nullptr);

  ReportLine line;
  line.number = found->number;
  line.text = std::string(found->text);
  line.played = true;
  line.time = record.time;
  if (auto events = events_.find(line.number); events != events_.end()) {
    line.events = std::move(events->second);
    events_.erase(events);
  }
  bool hasState = true;
  // Moving just the clock needs an earlier state to start from; without one the record's own state
  // is taken, if it has one.
  if (record.onlyClockMoved && !states_.empty()) {
    states_.moveClockTo(record.time);
  } else if (record.state) {
    states_.moveTo(*record.state);
  } else {
    hasState = false;
  }
  if (hasState) {
    const std::size_t page = pages_.pageOf(index);
    // A page can be opened by itself, so its changes need a whole state to build on. With 1000
    // lines a page, index 999 is on page 0 and index 1000 starts page 1, where the state is
    // written whole again.
    const bool whole = pageWithWholeState_ != page;
    if (whole) pageWithWholeState_ = page;
    line.state = ReportState{whole, whole ? states_.whole() : states_.changes()};
    // Listed again only when they changed, and once on each page.
    if (!record.onlyClockMoved && record.state) {
      std::vector<ReportElement> elements = visibleElements(*record.state);
      if (elements != elements_) {
        elements_ = std::move(elements);
        // Makes the test below hold even on a page that has listed its elements before.
        pageListingElements_.reset();
      }
    }
    if (pageListingElements_ != page) {
      pageListingElements_ = page;
      line.elements = elements_;
    }
  }
  if (record.onlyClockMoved) {
    line.picture = lastPicture_;
  } else if (record.picture) {
    line.picture = keep(record.picture, line.number);
  }
  ++played_;
  held_ = std::move(line);
  heldIndex_ = index;
}

void ReportRecorder::writeHeldLine(const ScenarioResult* result) {
  if (!held_) return;
  ReportLine line = std::move(*held_);
  // Emptied before the line is written, so that a second call finds nothing and cannot write it
  // twice.
  held_.reset();
  if (result && result->error && result->error->line == line.number) line.error = errorText(*result->error);
  writeLine(heldIndex_, std::move(line));
}

void ReportRecorder::writeLinesBefore(std::size_t index, const ScenarioResult* result) {
  // writeLine() moves nextIndex_ on by one here, which ends the loop.
  while (nextIndex_ < index) {
    ReportLine line;
    line.number = lines_[nextIndex_].number;
    line.text = std::string(lines_[nextIndex_].text);
    if (result && result->error && result->error->line == line.number) line.error = errorText(*result->error);
    writeLine(nextIndex_, std::move(line));
  }
}

void ReportRecorder::writeLine(std::size_t index, ReportLine line) {
  if (auto events = events_.find(line.number); events != events_.end()) {
    line.events.insert(line.events.end(), events->second.begin(), events->second.end());
    events_.erase(events);
  }
  const std::size_t page = pages_.pageOf(index);
  // Lines are written in index order without gaps, so pages open one after another and none is
  // skipped.
  if (openPage_ != page) {
    closePage(partialReport());
    openPage(page);
  }
  note((page == 0 ? firstPageLines_ : pageFile_).append(ScenarioPage::lineItem(line)));
  nextIndex_ = index + 1;
}

ScenarioReport ReportRecorder::partialReport() const {
  ScenarioReport report;
  report.result.name = name_;
  report.device = device_;
  report.orientation = orientation_;
  report.root = root_;
  report.indexPage = options_.indexPage;
  return report;
}

void ReportRecorder::openPage(std::size_t page) {
  openPage_ = page;
  // The first page's lines wait for the summary, which comes with the result.
  if (page == 0) {
    note(firstPageLines_.open(this->page()));
    return;
  }
  note(pageFile_.open(options_.folder / ReportPages::fileName(page)));
  note(pageFile_.append(ScenarioPage::pageStart(partialReport(), pages_, page, 0)));
}

void ReportRecorder::closePage(const ScenarioReport& report) {
  // Does nothing when no page is open. For page 0 it just forgets the page: firstPageLines_ stays
  // pending until finish() joins it to the summary.
  if (!openPage_) return;
  if (*openPage_ > 0) {
    note(pageFile_.append(ScenarioPage::pageEnd(report, pages_, *openPage_)));
    note(pageFile_.close());
    pendingFiles_.push_back(std::move(pageFile_));
    // A fresh file for the next page, as the closed one now belongs to pendingFiles_.
    pageFile_ = PendingFile();
  }
  openPage_.reset();
}

std::optional<ReportPicture> ReportRecorder::keep(cairo_surface_t* picture, int line) {
  const PixelRows pixels = PixelRows::of(picture);
  // The same pixels as the picture before: shown again, neither encoded nor written again.
  if (lastPicture_ && pixels.data && pixels.width == lastWidth_ && pixels.height == lastHeight_ &&
      samePixels(pixels, lastPixels_)) {
    return lastPicture_;
  }
  // The same pixels as an earlier picture of this scenario: that one is shown.
  const std::optional<std::string> digest = pixels.data ? pixelDigest(pixels) : std::nullopt;
  std::optional<ReportPicture> kept;
  // Without a digest the picture counts as new: it costs an encoding but is still shown.
  if (auto written = digest ? written_.find(*digest) : written_.end(); written != written_.end()) {
    kept = written->second;
  } else {
    auto jpeg = encodeJpeg(pixels);
    if (!jpeg) {
      // The noted error makes finish() refuse the report, so the line's missing picture is never
      // published.
      note("cannot make the picture after line " + std::to_string(line));
      return std::nullopt;
    }
    kept = ReportPicture{pictureName(line), pixels.width, pixels.height};
    if (!pictures_.isMade()) note(pictures_.make(options_.folder, "pictures"));
    if (pictures_.isMade()) {
      PendingFile file;
      note(file.open(pictures_.path() / kept->file));
      note(file.append(*jpeg));
      note(file.commit());
    }
    if (digest) written_.emplace(*digest, *kept);
  }
  // Done for a reused picture too. With screens A, B, A, A the third is found by its digest and
  // becomes the last one, so the fourth matches by comparison without being hashed.
  keepPixels(pixels, lastPixels_);
  lastWidth_ = pixels.width;
  lastHeight_ = pixels.height;
  lastPicture_ = kept;
  return kept;
}

std::optional<std::string> ReportRecorder::addRecording(const fs::path& file) {
  fs::path copy = options_.folder / ("recording" + file.extension().string());
  std::error_code ec;
  // A recording already at its place in the folder is linked without a copy, and recordingFile_
  // stays empty. If there is no such file yet, the answer is false and the copy is made.
  if (!fs::equivalent(file, copy, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has failed without reaching its end, which this catches.
    if (!in.good() && !in.eof()) return "cannot copy the recording into the report: cannot read " + file.string();
    PendingFile pending;
    std::optional<std::string> error = pending.open(copy);
    if (!error) error = pending.append(bytes);
    if (!error) error = pending.close();
    if (error) return "cannot copy the recording into the report: " + *error;
    recordingFile_ = std::move(pending);
  }
  recording_ = ReportPicture{copy.filename().string(), 0, 0};
  return std::nullopt;
}

std::optional<std::string> ReportRecorder::finish(const ScenarioResult& result) {
  writeHeldLine(&result);
  writeLinesBefore(lines_.size(), &result);
  // A scenario without shown lines has opened no page, yet the first page is put together from
  // firstPageLines_ below.
  if (!openPage_ && !firstPageLines_.isPending()) openPage(0);

  ScenarioReport report = partialReport();
  report.result = result;
  report.recording = recording_;
  // Written lines took their events with them, and by now all shown lines are written, so what is
  // left belongs to no shown line.
  for (auto& [number, events] : events_) {
    for (Event& event : events) otherEvents_.push_back(std::move(event));
  }
  events_.clear();
  report.otherEvents = std::move(otherEvents_);
  closePage(report);

  PendingFile first;
  note(first.open(page()));
  note(first.append(ScenarioPage::pageStart(report, pages_, 0, played_)));
  note(first.appendAndDrop(firstPageLines_));
  note(first.append(ScenarioPage::pageEnd(report, pages_, 0)));
  // Up to here there are just scratch files; returning now leaves the earlier report untouched.
  if (error_) return error_;

  // Found before this report's pictures come in beside them.
  const std::vector<fs::path> earlier = earlierFiles();
  // The first page last, so that nothing it links to is missing once it is there.
  if (recordingFile_) note(recordingFile_->commit());
  note(pictures_.moveInto(options_.folder));
  for (PendingFile& file : pendingFiles_) note(file.commit());
  note(first.commit());
  if (error_) return error_;
  std::error_code ec;
  // Reached once everything is in place. A file that cannot be removed does not fail the report.
  for (const fs::path& file : earlier) fs::remove(file, ec);
  return std::nullopt;
}

std::vector<fs::path> ReportRecorder::earlierFiles() const {
  std::error_code ec;
  std::vector<fs::path> earlier;
  for (const fs::directory_entry& entry : fs::directory_iterator(options_.folder, ec)) {
    const std::string name = entry.path().filename().string();
    // With 2 pages now, an earlier page-0003.html goes (3 > 2), while page-0002.html has a
    // successor. Other names give 0, which is below any count.
    const bool earlierPage = pageNumber(name) > pages_.count();
    const bool earlierPicture =
        isPicture(name) && !pictures_.holds(name) && !(recording_ && recording_->file == name);
    if ((earlierPage || earlierPicture) && entry.is_regular_file(ec)) earlier.push_back(entry.path());
  }
  return earlier;
}

void ReportRecorder::note(std::optional<std::string> error) {
  // Later errors are often consequences of the first, so the first is kept.
  if (error && !error_) error_ = std::move(error);
}

}  // namespace sim
