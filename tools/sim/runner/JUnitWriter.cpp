/*
 * Writes the results of a suite as JUnit XML, built in memory and returned as a string. write goes
 * over the results twice, because the counts and total time are attributes of the root element and
 * must be written before the first test case. Writer wraps libxml2's streaming writer, which emits
 * elements in call order, so attributes have to come straight after start and each start needs its
 * end. Attribute values and text pass through xmlText on the way, so scenario output with stray
 * bytes still gives a readable document.
 */
#include "tools/sim/runner/JUnitWriter.h"

#include <glib.h>
#include <libxml/xmlwriter.h>

#include <cassert>
#include <cstdio>
#include <filesystem>

namespace sim {

namespace {

// Text an XML 1.0 document can hold: valid UTF-8 (bad bytes become U+FFFD) without the control
// characters XML forbids.
std::string xmlText(std::string_view text) {
  constexpr const char* kReplacement = "\xEF\xBF\xBD";
  std::string result;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    // Negative (as unsigned) for a bad or cut sequence, and for NUL.
    gunichar c = g_utf8_get_char_validated(p, end - p);
    // The two error codes are -1 and -2, which as unsigned numbers are the two largest values, far
    // above any character.
    if (c >= static_cast<gunichar>(-2)) {
      result += kReplacement;
      // Moves on by one byte only, so decoding picks up again at the next good character. A
      // three-byte sequence cut after two bytes gives two replacement characters.
      ++p;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    bool allowed = c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
    if (allowed) {
      result.append(p, next);
    } else {
      result += kReplacement;
    }
    p = next;
  }
  return result;
}

const xmlChar* xml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

class Writer {
 public:
  Writer() : buffer_(xmlBufferCreate()), writer_(xmlNewTextWriterMemory(buffer_, 0)) {
    assert(buffer_ && writer_ && "libxml2 could not make a writer");
    xmlTextWriterSetIndent(writer_, 1);
    xmlTextWriterSetIndentString(writer_, reinterpret_cast<const xmlChar*>("  "));
    xmlTextWriterStartDocument(writer_, nullptr, "UTF-8", nullptr);
  }
  // writer_ is null after finish, which has already freed it, so it is not freed twice. The buffer
  // goes last because the writer flushes into it.
  ~Writer() {
    if (writer_) xmlFreeTextWriter(writer_);
    xmlBufferFree(buffer_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void start(const char* element) { xmlTextWriterStartElement(writer_, reinterpret_cast<const xmlChar*>(element)); }
  void attribute(const char* name, std::string_view value) {
    // The string made by xmlText lives until the end of this statement, which is long enough for
    // the call that reads its pointer.
    xmlTextWriterWriteAttribute(writer_, reinterpret_cast<const xmlChar*>(name), xml(xmlText(value)));
  }
  void text(std::string_view value) { xmlTextWriterWriteString(writer_, xml(xmlText(value))); }
  void end() { xmlTextWriterEndElement(writer_); }

  // Can be called once, as the last call: it frees the writer, and the other methods need one.
  std::string finish() {
    xmlTextWriterEndDocument(writer_);
    xmlFreeTextWriter(writer_);  // flushes into the buffer
    writer_ = nullptr;
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                       static_cast<std::size_t>(xmlBufferLength(buffer_)));
  }

 private:
  // Has to be declared before writer_, since members are initialised in this order and the writer
  // is made from the buffer.
  xmlBufferPtr buffer_;
  xmlTextWriterPtr writer_;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

std::string JUnitWriter::seconds(double value) {
  char buffer[32];
  // Three decimals, so 1.5 becomes "1.500". JUnitMerge formats its total with this too.
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  return buffer;
}

std::string JUnitWriter::folderOf(const std::string& file) {
  // "a/b/../c/x.scenario" gives "a/c". A bare file name has an empty parent, which becomes ".".
  std::string folder = std::filesystem::path(file).parent_path().lexically_normal().string();
  return folder.empty() ? "." : folder;
}

std::string JUnitWriter::write(const std::vector<ScenarioResult>& results, std::string_view suiteName,
                               const Run& run) {
  std::size_t failures = 0;
  std::size_t errors = 0;
  std::size_t skipped = 0;
  double total = 0;
  for (const ScenarioResult& result : results) {
    // Each comparison adds 0 or 1. A passed result raises none of the three counts but is still
    // part of tests.
    failures += result.status() == ScenarioResult::Status::Failed;
    errors += result.status() == ScenarioResult::Status::Error;
    skipped += result.status() == ScenarioResult::Status::NotPlayed;
    total += result.realSeconds;
  }
  Writer writer;
  writer.start("testsuite");
  writer.attribute("name", suiteName);
  writer.attribute("tests", std::to_string(results.size()));
  writer.attribute("failures", std::to_string(failures));
  writer.attribute("errors", std::to_string(errors));
  writer.attribute("skipped", std::to_string(skipped));
  writer.attribute("time", seconds(total));
  if (!run.timestamp.empty()) writer.attribute("timestamp", run.timestamp);
  if (!run.properties.empty()) {
    writer.start("properties");
    for (const auto& [name, value] : run.properties) {
      writer.start("property");
      writer.attribute("name", name);
      writer.attribute("value", value);
      writer.end();
    }
    writer.end();
  }
  for (const ScenarioResult& result : results) {
    writer.start("testcase");
    writer.attribute("name", result.name);
    writer.attribute("classname", folderOf(result.file));
    writer.attribute("file", result.file);
    writer.attribute("time", seconds(result.realSeconds));
    ScenarioResult::Status status = result.status();
    if (status == ScenarioResult::Status::NotPlayed) {
      writer.start("skipped");
      // Relies on the NotPlayed status going together with a reason held in notPlayed.
      writer.attribute("message", *result.notPlayed);
      writer.end();
    } else if (status != ScenarioResult::Status::Passed) {
      std::vector<std::string> messages = result.messages();
      bool error = status == ScenarioResult::Status::Error;
      writer.start(error ? "error" : "failure");
      // An error shows its last message and a failure its first, while the element's text holds
      // them all. A result with either status must have at least one message, as front and back
      // need an entry.
      writer.attribute("message", error ? messages.back() : messages.front());
      writer.attribute("type", error ? "scenario error" : "expectation");
      writer.text(joined(messages));
      writer.end();
    }
    // Separate from the status branches, so a passed or unplayed scenario shows its warnings too.
    if (!result.warnings.empty()) {
      writer.start("system-err");
      writer.text(joined(result.warnings));
      writer.end();
    }
    writer.end();
  }
  writer.end();
  return writer.finish();
}

}  // namespace sim
