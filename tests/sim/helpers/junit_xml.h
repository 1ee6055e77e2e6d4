/*
 * Turns the text of a JUnit report into plain maps and strings that a test can compare. parse()
 * builds libxml2's tree, walks the root's children once, copies what it needs and frees the tree,
 * so the result holds no pointer into it. Failures are kept in the document itself: check valid()
 * before reading the rest, which stays empty after an error.
 */
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// A JUnit report read back with libxml2, an XML parser of its own: the suite's attributes and each
// test case's attributes, outcome element ("failure", "error" or none), its message and its text.
struct JUnitDocument {
  struct Case {
    std::map<std::string, std::string> attributes;
    std::string outcome;
    std::string message;
    std::string text;
  };
  std::map<std::string, std::string> suite;
  // The suite's <properties>, each name and value in order.
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<Case> cases;
  std::string parseError;

  bool valid() const { return parseError.empty(); }
  const std::string& error() const { return parseError; }

  static JUnitDocument parse(const std::string& xml) {
    JUnitDocument document;
    // The parser copies nothing from the caller's string that must outlive this call; "junit.xml"
    // only names the document in messages, and the last option forbids network access.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "junit.xml", nullptr, XML_PARSE_NONET);
    if (!doc) {
      document.parseError = "not well-formed XML:\n" + xml;
      return document;
    }
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root || name(root) != "testsuite") {
      document.parseError = "the root is not <testsuite>";
    } else {
      document.suite = attributes(root);
      for (xmlNodePtr node = root->children; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && name(node) == "properties") {
          for (xmlNodePtr property = node->children; property; property = property->next) {
            // The whitespace between elements is a text node of its own and is passed over, here
            // and among the test cases' children.
            if (property->type != XML_ELEMENT_NODE) continue;
            auto pair = attributes(property);
            // operator[] on the map gives an empty string for a missing attribute instead of
            // failing.
            document.properties.emplace_back(pair["name"], pair["value"]);
          }
        }
        if (node->type != XML_ELEMENT_NODE || name(node) != "testcase") continue;
        Case testCase{attributes(node), "", "", ""};
        for (xmlNodePtr child = node->children; child; child = child->next) {
          if (child->type != XML_ELEMENT_NODE) continue;
          testCase.outcome = name(child);
          testCase.message = attributes(child)["message"];
          xmlChar* content = xmlNodeGetContent(child);
          testCase.text = content ? reinterpret_cast<const char*>(content) : "";
          // libxml2 hands over an allocated copy of the text, which the caller must release once
          // it is in the string.
          xmlFree(content);
        }
        document.cases.push_back(std::move(testCase));
      }
    }
    xmlFreeDoc(doc);
    return document;
  }

 private:
  static std::string name(xmlNodePtr node) { return reinterpret_cast<const char*>(node->name); }
  static std::map<std::string, std::string> attributes(xmlNodePtr node) {
    std::map<std::string, std::string> result;
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
      // An attribute with an empty value has no child nodes and gives null, stored as an empty
      // string.
      xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
      result[reinterpret_cast<const char*>(attribute->name)] = value ? reinterpret_cast<const char*>(value) : "";
      xmlFree(value);
    }
    return result;
  }
};
