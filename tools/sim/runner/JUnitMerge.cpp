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

struct DocumentFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

std::string nameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

std::string attribute(xmlNode* node, const char* name) {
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

struct Case {
  xmlNode* node;
  std::string file;  // the input it came from
};

}  // namespace

std::optional<JUnitMerge::Merged> JUnitMerge::merge(const std::vector<Input>& inputs, std::string& error) {
  std::vector<Document> documents;
  std::map<std::string, Case> cases;  // by name, so in name order
  std::string overlaps;
  std::optional<std::string> suiteName;
  for (const Input& input : inputs) {
    // Blank text between elements is dropped so that the merged file is indented afresh.
    documents.emplace_back(xmlReadMemory(input.xml.data(), static_cast<int>(input.xml.size()), input.file.c_str(),
                                         nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                                                      XML_PARSE_NOWARNING));
    xmlNode* suite = documents.back() ? xmlDocGetRootElement(documents.back().get()) : nullptr;
    if (!suite || nameOf(suite) != "testsuite") {
      error = input.file + " is not a JUnit file of tapdeck-sim test (no <testsuite> at its root)";
      return std::nullopt;
    }
    std::string name = attribute(suite, "name");
    if (suiteName && *suiteName != name) {
      error = input.file + " is of the suite '" + name + "', the files before it of '" + *suiteName + "'";
      return std::nullopt;
    }
    suiteName = name;
    for (xmlNode* node = suite->children; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE || nameOf(node) != "testcase") continue;
      std::string caseName = attribute(node, "name");
      auto [found, added] = cases.emplace(caseName, Case{node, input.file});
      if (!added) {
        overlaps += "\n  '" + caseName + "' in " + found->second.file +
                    (found->second.file == input.file ? " twice" : " and " + input.file);
      }
    }
  }
  if (!overlaps.empty()) {
    error = "test cases in more than one input:" + overlaps;
    return std::nullopt;
  }

  Merged merged;
  std::size_t skipped = 0;
  double time = 0;
  Document out(xmlNewDoc(xml("1.0")));
  xmlNode* suite = xmlNewDocNode(out.get(), nullptr, xml("testsuite"), nullptr);
  xmlDocSetRootElement(out.get(), suite);
  for (const auto& [name, testCase] : cases) {
    merged.tests += 1;
    merged.failures += hasChild(testCase.node, "failure");
    merged.errors += hasChild(testCase.node, "error");
    skipped += hasChild(testCase.node, "skipped");
    time += std::strtod(attribute(testCase.node, "time").c_str(), nullptr);
    xmlAddChild(suite, xmlDocCopyNode(testCase.node, out.get(), 1));
  }
  // The attributes in the order JUnitWriter writes them.
  xmlSetProp(suite, xml("name"), xml(suiteName.value_or("tapdeck-sim").c_str()));
  xmlSetProp(suite, xml("tests"), xml(std::to_string(merged.tests).c_str()));
  xmlSetProp(suite, xml("failures"), xml(std::to_string(merged.failures).c_str()));
  xmlSetProp(suite, xml("errors"), xml(std::to_string(merged.errors).c_str()));
  xmlSetProp(suite, xml("skipped"), xml(std::to_string(skipped).c_str()));
  xmlSetProp(suite, xml("time"), xml(JUnitWriter::seconds(time).c_str()));

  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(out.get(), &bytes, &size, "UTF-8", 1);
  merged.xml.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  xmlFree(bytes);
  return merged;
}

}  // namespace sim
