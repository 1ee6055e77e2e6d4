/*
 * Reads JUnit files with libxml2 and joins their test cases into one new document. runOf checks
 * the suite's name and extracts the run identity from the properties, while merge checks only for
 * a <testsuite> root and writes the identity it is handed, so comparing the runs of the inputs is
 * left to the caller. merge first collects the cases of all inputs by name, refusing duplicates,
 * and only then builds the output, recounting the totals from the cases themselves rather than
 * from the inputs' attributes.
 */
#include "tools/sim/runner/JUnitMerge.h"
#include "tools/sim/runner/JUnitWriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace sim {

namespace {

// Freeing the document frees its whole tree, so an xmlNode pointer is valid only while the
// Document it came from lives.
struct DocumentFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

std::string nameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

std::string attribute(xmlNode* node, const char* name) {
  // xmlGetProp returns an allocated copy, which has to be freed here. A missing attribute gives
  // null and so reads the same as an empty one.
  xmlChar* value = xmlGetProp(node, xml(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

bool hasChild(const xmlNode* node, const std::string& name) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && nameOf(child) == name) return true;
  }
  return false;
}

// The input read with the blank text between elements dropped, so that a merged file is indented afresh.
Document read(const JUnitMerge::Input& input) {
  // Text that does not parse gives a null Document, which suiteOf turns into a null suite, so
  // callers need just one check for both kinds of bad input.
  return Document(xmlReadMemory(input.xml.data(), static_cast<int>(input.xml.size()), input.file.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

xmlNode* suiteOf(const Document& document) {
  xmlNode* suite = document ? xmlDocGetRootElement(document.get()) : nullptr;
  return suite && nameOf(suite) == "testsuite" ? suite : nullptr;
}

std::string notAJUnitFile(const std::string& file) {
  return file + " is not a JUnit file of tapdeck-sim test (no <testsuite> at its root)";
}

struct Case {
  xmlNode* node;
  std::string file;  // the input it came from
};

}  // namespace

std::optional<RunIdentity> JUnitMerge::runOf(const Input& input, std::string& error) {
  Document document = read(input);
  xmlNode* suite = suiteOf(document);
  if (!suite) {
    error = notAJUnitFile(input.file);
    return std::nullopt;
  }
  if (std::string name = attribute(suite, "name"); name != kSuiteName) {
    error = input.file + " is not a JUnit file of tapdeck-sim test (its suite is named '" + name + "')";
    return std::nullopt;
  }
  const xmlNode* properties = nullptr;
  for (const xmlNode* node = suite->children; node && !properties; node = node->next) {
    if (node->type == XML_ELEMENT_NODE && nameOf(node) == "properties") properties = node;
  }
  // This reason stands when the suite has no properties element. Otherwise the string is handed on
  // to fromProperties.
  std::string reason = "no <properties>";
  std::optional<RunIdentity> run;
  if (properties) {
    std::vector<std::pair<std::string, std::string>> list;
    for (xmlNode* node = properties->children; node; node = node->next) {
      if (node->type == XML_ELEMENT_NODE && nameOf(node) == "property")
        list.emplace_back(attribute(node, "name"), attribute(node, "value"));
    }
    run = RunIdentity::fromProperties(list, reason);
  }
  if (!run) error = input.file + " does not say which run of tapdeck-sim test it is of (" + reason + ")";
  return run;
}

std::optional<JUnitMerge::Merged> JUnitMerge::merge(const std::vector<Input>& inputs, const RunIdentity& run,
                                                    std::string& error) {
  // The parsed inputs are kept until the end because the cases point into their trees. Growth of
  // the vector moves only the owning pointers, not the trees.
  std::vector<Document> documents;
  std::map<std::string, Case> cases;  // by name, so in name order
  std::string overlaps;
  for (const Input& input : inputs) {
    documents.push_back(read(input));
    xmlNode* suite = suiteOf(documents.back());
    if (!suite) {
      error = notAJUnitFile(input.file);
      return std::nullopt;
    }
    for (xmlNode* node = suite->children; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE || nameOf(node) != "testcase") continue;
      std::string caseName = attribute(node, "name");
      // emplace leaves the first case of a name in place, so found names the file that had it
      // first and the message can list both.
      auto [found, added] = cases.emplace(caseName, Case{node, input.file});
      if (!added) {
        overlaps += "\n  '" + caseName + "' in " + found->second.file +
                    (found->second.file == input.file ? " twice" : " and " + input.file);
      }
    }
  }
  // Checked only after all inputs are read, so that one message lists every overlap.
  if (!overlaps.empty()) {
    error = "test cases in more than one input:" + overlaps;
    return std::nullopt;
  }

  Merged merged;
  double time = 0;
  Document out(xmlNewDoc(xml("1.0")));
  xmlNode* suite = xmlNewDocNode(out.get(), nullptr, xml("testsuite"), nullptr);
  xmlDocSetRootElement(out.get(), suite);
  xmlNode* properties = xmlNewChild(suite, nullptr, xml("properties"), nullptr);
  for (const auto& [name, value] : run.properties()) {
    xmlNode* property = xmlNewChild(properties, nullptr, xml("property"), nullptr);
    xmlSetProp(property, xml("name"), xml(name.c_str()));
    xmlSetProp(property, xml("value"), xml(value.c_str()));
  }
  for (const auto& [name, testCase] : cases) {
    merged.tests += 1;
    // hasChild gives 0 or 1, so a case with several failure elements counts once. It looks at
    // direct children only.
    merged.failures += hasChild(testCase.node, "failure");
    merged.errors += hasChild(testCase.node, "error");
    merged.skipped += hasChild(testCase.node, "skipped");
    // A missing time attribute reads as an empty string, for which strtod returns 0. The total
    // adds the times as written in the files, so it carries their rounding.
    time += std::strtod(attribute(testCase.node, "time").c_str(), nullptr);
    // The copy is deep (the 1) and made for the output document, because the original node belongs
    // to its input's tree and would be freed twice if it were linked into both.
    xmlAddChild(suite, xmlDocCopyNode(testCase.node, out.get(), 1));
  }
  // The attributes in the order JUnitWriter writes them.
  xmlSetProp(suite, xml("name"), xml(kSuiteName));
  // The counts are known only after the loop over the cases. Setting attributes after adding
  // children does not change where they appear, which is in the start tag.
  xmlSetProp(suite, xml("tests"), xml(std::to_string(merged.tests).c_str()));
  xmlSetProp(suite, xml("failures"), xml(std::to_string(merged.failures).c_str()));
  xmlSetProp(suite, xml("errors"), xml(std::to_string(merged.errors).c_str()));
  xmlSetProp(suite, xml("skipped"), xml(std::to_string(merged.skipped).c_str()));
  xmlSetProp(suite, xml("time"), xml(JUnitWriter::seconds(time).c_str()));

  xmlChar* bytes = nullptr;
  int size = 0;
  // The dump allocates the buffer itself, hence the xmlFree once its bytes are copied. The final 1
  // asks for indentation, which libxml2 adds only where no text stands between elements.
  xmlDocDumpFormatMemoryEnc(out.get(), &bytes, &size, "UTF-8", 1);
  merged.xml.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  xmlFree(bytes);
  return merged;
}

}  // namespace sim
