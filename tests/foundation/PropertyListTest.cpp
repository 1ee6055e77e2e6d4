/*
 * Checks reading and writing of property lists in XML and binary form: round trips, limits on
 * depth and size, refusal of malformed input, and reading files by device path. Well-formed lists
 * come mostly from the writer itself, while odd or broken ones are put together byte by byte, made
 * by patching the trailer of a valid list, or typed as XML. A failed read gives a null value, so a
 * test asserts on the result before it dereferences it. The file tests point the shared DeviceRoot
 * at a temporary folder and put its old layers back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "foundation/DevicePaths.h"
#include "foundation/DeviceRoot.h"
#include "foundation/PropertyList.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// Writes the low `width` bytes of the value, highest first: 0x0102 in 4 bytes becomes 00 00 01 02.
// Higher bits are dropped silently, and the width must not exceed 8, or the shift would reach the
// size of the type.
void appendBigEndian(Bytes& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Hand-made binary lists: objects are added as raw bytes and referred to by index.
class BinaryListBuilder {
 public:
  explicit BinaryListBuilder(std::size_t referenceSize = 1) : referenceSize_(referenceSize) {}

  // A marker with its count, the count following as an integer object when it does not fit the nibble.
  static Bytes marker(std::uint8_t kind, std::uint64_t count) {
    // The low nibble holds counts up to 14; the value 15 says that an integer object with the real
    // count follows. Three characters of kind 5 give 0x53, while twenty give 0x5F, 0x13 and the
    // count in 8 bytes, 0x13 marking an integer of 2^3 bytes.
    if (count < 15) return {static_cast<std::uint8_t>(kind << 4 | count)};
    Bytes out{static_cast<std::uint8_t>(kind << 4 | 0xF), 0x13};
    appendBigEndian(out, count, 8);
    return out;
  }
  static Bytes ascii(std::string_view text) {
    Bytes out = marker(0x5, text.size());
    out.insert(out.end(), text.begin(), text.end());
    return out;
  }
  static Bytes integer(std::uint8_t value) { return {0x10, value}; }

  // The index returned is the one that references use. The tests mostly ignore it and count by
  // hand: the first object added is 0, the next 1.
  std::size_t add(Bytes object) {
    objects_.push_back(std::move(object));
    return objects_.size() - 1;
  }
  // References are written as given, without a check that the object exists. That lets a test name
  // an object it adds later, the array itself, or none at all.
  std::size_t addArray(const std::vector<std::uint64_t>& references) {
    Bytes out = marker(0xA, references.size());
    for (std::uint64_t reference : references) appendBigEndian(out, reference, referenceSize_);
    return add(std::move(out));
  }
  // The marker counts pairs, and the references follow as all keys, then all values. Both vectors
  // need the same length, since only the number of keys is recorded.
  std::size_t addDictionary(const std::vector<std::uint64_t>& keys,
                            const std::vector<std::uint64_t>& values) {
    Bytes out = marker(0xD, keys.size());
    for (std::uint64_t reference : keys) appendBigEndian(out, reference, referenceSize_);
    for (std::uint64_t reference : values) appendBigEndian(out, reference, referenceSize_);
    return add(std::move(out));
  }
  // Lays out header, objects, offset table and trailer. The first object lands at offset 8, right
  // after the magic. `top` defaults to 0, so a test adds its outermost container first.
  Bytes build(std::uint64_t top = 0) const {
    Bytes out = bytesOf("bplist00");
    std::vector<std::uint64_t> offsets;
    for (const Bytes& object : objects_) {
      offsets.push_back(out.size());
      out.insert(out.end(), object.begin(), object.end());
    }
    std::uint64_t tableOffset = out.size();
    // Each entry takes 4 bytes whatever the list's size, and the trailer must state that same
    // width further down, or the reader would split the table wrongly.
    for (std::uint64_t offset : offsets) appendBigEndian(out, offset, 4);
    // These 6 bytes, the two widths and the three 8-byte numbers make up a trailer of 32 bytes.
    // TrailerField counts on exactly this order and size.
    out.insert(out.end(), 6, 0);
    out.push_back(4);
    out.push_back(static_cast<std::uint8_t>(referenceSize_));
    appendBigEndian(out, objects_.size(), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
  }

 private:
  std::size_t referenceSize_;
  std::vector<Bytes> objects_;
};

// Trailer fields, counted back from the end of the list.
enum class TrailerField {
  OffsetSize = 26,
  ReferenceSize = 25,
  ObjectCount = 24,
  TopObject = 16,
  TableOffset = 8
};

// Takes the list by value, so one valid list can serve many cases without being changed. The list
// must hold a full trailer, because the position is counted back from its end with no check.
Bytes withTrailer(Bytes list, TrailerField field, std::uint64_t value) {
  std::size_t at = list.size() - static_cast<std::size_t>(field);
  if (field == TrailerField::OffsetSize || field == TrailerField::ReferenceSize) {
    list[at] = static_cast<std::uint8_t>(value);
    return list;
  }
  // These three fields are 8 bytes wide and big-endian: the byte at i = 0 gets the value shifted
  // by 56, the one at i = 7 its lowest 8 bits.
  for (std::size_t i = 0; i < 8; ++i) list[at + i] = static_cast<std::uint8_t>(value >> (8 * (7 - i)));
  return list;
}

// Arrays nested `levels` deep, the outermost counting as 1.
Bytes deepBinaryList(std::size_t levels) {
  // One-byte references could name just 256 objects, too few for the list of 100000 levels, so
  // each takes 4 bytes. For 3 levels, object 0 refers to 1, 1 refers to 2, and 2 is the empty
  // array. `levels` must be at least 1.
  BinaryListBuilder builder(4);
  for (std::size_t i = 0; i + 1 < levels; ++i) builder.addArray({i + 1});
  builder.addArray({});
  return builder.build();
}

// The string at the bottom is no container and adds nothing to the depth, so `levels` means the
// same here as in deepBinaryList.
Bytes deepXmlList(std::size_t levels) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
  for (std::size_t i = 0; i < levels; ++i) text += "<array>";
  text += "<string>bottom</string>";
  for (std::size_t i = 0; i < levels; ++i) text += "</array>";
  text += "</plist>\n";
  return bytesOf(text);
}

// The body goes in unchecked, so a broken fragment stays broken inside an otherwise proper
// document.
Bytes xmlList(std::string_view body) {
  return bytesOf(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") +
                 std::string(body) + "</plist>\n");
}

// Holds every kind of value used in these tests except an array, with both ends of the 64-bit
// range, a negative integer and an empty dictionary, so that a loss in either format shows up in
// the comparison.
ValuePtr settingsLike() {
  return Value::dictionary({
      {"isActive", Value::boolean(true)},
      {"contactAlpha", Value::real(0.4)},
      {"contactSize", Value::real(72.9)},
      {"labelColor", Value::integer(1)},
      {"contactcolor", Value::integer(-1)},
      {"labelSize", Value::string("14")},
      {"lowest", Value::integer(std::numeric_limits<std::int64_t>::min())},
      {"highest", Value::integer(std::numeric_limits<std::int64_t>::max())},
      {"changed", Value::date(Date{599627045})},
      {"token", Value::data({0x00, 0xFF, 0x10})},
      {"empty", Value::dictionary({})},
  });
}

// The same keys hold integers in some entries and text in others, and a round trip must keep that
// difference. The name is not plain ASCII, which sends it through the UTF-16 text form of binary
// lists.
ValuePtr favouritesLike() {
  auto favourite = [](const char* number, ValuePtr kind, ValuePtr uid) {
    return Value::dictionary({{"Value", Value::string(number)},
                              {"EntryType", kind},
                              {"ABUid", uid},
                              {"Name", Value::string("Zoë Ünal 电话")}});
  };
  return Value::array({
      favourite("+1 (555) 010-0100", Value::integer(1), Value::integer(12)),
      favourite("zoe@example.com", Value::string("2"), Value::string("7")),
      favourite("+1 (555) 010-0100", Value::integer(0), Value::integer(12)),
  });
}

TEST(PropertyListTest, RoundTripsInBothForms) {
  for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
    for (const ValuePtr& original : {settingsLike(), favouritesLike()}) {
      Bytes written = writePropertyList(*original, format);
      ValuePtr read = readPropertyList(written);
      ASSERT_TRUE(read) << describe(original);
      EXPECT_EQ(*read, *original) << describe(read);
    }
  }
}

// Past 64 KiB the writer stores offsets in 3 bytes; a large favourites list must still read.
TEST(PropertyListTest, ReadsBinaryListsWithThreeByteOffsets) {
  // The running ABUid makes every dictionary different, so none can be stored once and shared.
  // With over 255 objects a reference needs at least 2 bytes, and a dictionary of three pairs at
  // least 13, which puts 10000 of them near 130000 bytes, past the 65536 that 2-byte offsets
  // reach.
  foundation::Array entries;
  for (int i = 0; i < 10000; ++i) {
    entries.push_back(Value::dictionary({{"Value", Value::string("+1 555-01" + std::to_string(i % 100))},
                                         {"EntryType", Value::integer(i % 3)},
                                         {"ABUid", Value::integer(i + 1)}}));
  }
  ValuePtr original = Value::array(std::move(entries));
  Bytes written = writePropertyList(*original, PlistFormat::Binary);
  // Confirms that the list really has 3-byte offsets; without this the test could pass on a
  // smaller list and prove nothing.
  ASSERT_EQ(written[written.size() - static_cast<std::size_t>(TrailerField::OffsetSize)], 3);
  ValuePtr read = readPropertyList(written);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, *original);
}

TEST(PropertyListTest, ReadsHandWrittenXml) {
  // Covers spellings chosen by hand: a comment before the root, a negative and a hexadecimal
  // integer, and a CDATA section that must join with the escaped text after it into one string.
  ValuePtr read = readPropertyList(
      xmlList("<!-- settings --><dict><key>contactSize</key><real>80.6</real><key>isActive</key><false/>"
              "<key>labelSize</key><integer>-12</integer><key>hex</key><integer>0x10</integer>"
              "<key>quoted</key><string><![CDATA[a <b>]]> &amp; c</string></dict>"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->objectForKey("contactSize")->intValue(), 80);
  EXPECT_FALSE(read->objectForKey("isActive")->boolValue());
  EXPECT_EQ(read->objectForKey("labelSize")->integerValue(), -12);
  // Integers in XML accept hexadecimal, whereas the plain text readings in TextNumbers stop after
  // the 0 of such a text.
  EXPECT_EQ(read->objectForKey("hex")->integerValue(), 16);
  EXPECT_EQ(describe(read->objectForKey("quoted")), "a <b> & c");
}

// The depth limit counts containers the same way in both forms, and nothing else limits shallow lists.
TEST(PropertyListTest, DepthLimitIsExact) {
  PropertyListLimits limits;
  limits.maxDepth = 10;
  EXPECT_TRUE(readPropertyList(deepBinaryList(10), limits));
  EXPECT_FALSE(readPropertyList(deepBinaryList(11), limits));
  EXPECT_TRUE(readPropertyList(deepXmlList(10), limits));
  EXPECT_FALSE(readPropertyList(deepXmlList(11), limits));
  // With the default limits a list exactly as deep as allowed must still be read, so no other
  // default cap may strike first.
  EXPECT_TRUE(readPropertyList(deepBinaryList(PropertyListLimits{}.maxDepth)));
  EXPECT_TRUE(readPropertyList(deepXmlList(PropertyListLimits{}.maxDepth)));
}

TEST(PropertyListTest, SharedObjectsAreAcceptedUntilTheyExpandTooFar) {
  // A string shared by several entries, as writers do.
  BinaryListBuilder shared;
  // Object 0 is an array that refers three times to the string, object 1.
  shared.addArray({1, 1, 1});
  shared.add(BinaryListBuilder::ascii("same"));
  ValuePtr read = readPropertyList(shared.build());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->count(), 3u);

  // Each level refers twice to the next: 64 levels expand to 2^64 values.
  BinaryListBuilder doubling;
  // The whole list takes 486 bytes: 63 arrays of 3 bytes, an empty one, the header, 64 offsets and
  // the trailer. Its size on disk therefore says nothing about the work of expanding it.
  for (std::uint64_t i = 0; i < 63; ++i) doubling.addArray({i + 1, i + 1});
  doubling.addArray({});
  EXPECT_FALSE(readPropertyList(doubling.build()));

  // 100 KiB of text referred to a hundred times is copied a hundred times: 10 MiB once read.
  BinaryListBuilder copies;
  copies.addArray(std::vector<std::uint64_t>(100, 1));
  copies.add(BinaryListBuilder::ascii(std::string(std::size_t{100} << 10, 'x')));
  PropertyListLimits limits;
  // The file itself holds the text just once and is far below 5 MiB. Refusing it here shows that
  // the payload limit counts each copy made, and the read with default limits shows that the list
  // is otherwise valid.
  limits.maxPayloadBytes = std::size_t{5} << 20;
  EXPECT_FALSE(readPropertyList(copies.build(), limits));
  EXPECT_TRUE(readPropertyList(copies.build()));
}

// Pairs a name with bytes that must not read as a list. The name is what a failing test prints, so
// it should tell the cases apart.
std::vector<std::pair<std::string, Bytes>> malformedLists() {
  std::vector<std::pair<std::string, Bytes>> cases;
  auto add = [&](std::string name, Bytes bytes) { cases.emplace_back(std::move(name), std::move(bytes)); };

  Bytes valid = writePropertyList(*settingsLike(), PlistFormat::Binary);
  add("empty input", {});
  add("magic only", bytesOf("bplist00"));
  add("binary cut in half",
      Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2)));
  // The trailer is found from the end, so a single missing byte shifts every one of its fields.
  add("binary without its last byte", Bytes(valid.begin(), valid.end() - 1));
  add("offset table beyond the file", withTrailer(valid, TrailerField::TableOffset, 1u << 30));
  // Offset 2 lies within the 8 bytes of magic, where no table can start.
  add("offset table inside the header", withTrailer(valid, TrailerField::TableOffset, 2));
  add("more objects than the table holds", withTrailer(valid, TrailerField::ObjectCount, 1u << 30));
  add("object count wrapping the table size", withTrailer(valid, TrailerField::ObjectCount, 1ull << 62));
  add("no objects", withTrailer(valid, TrailerField::ObjectCount, 0));
  add("top object out of range", withTrailer(valid, TrailerField::TopObject, 1u << 20));
  // An offset of 9 bytes does not fit in 64 bits, and one of 0 bytes could not tell any object
  // from another.
  add("offset width of 9", withTrailer(valid, TrailerField::OffsetSize, 9));
  add("offset width of 0", withTrailer(valid, TrailerField::OffsetSize, 0));
  add("reference width of 0", withTrailer(valid, TrailerField::ReferenceSize, 0));

  BinaryListBuilder outOfRange;
  outOfRange.addArray({0, 99});
  add("object reference out of range", outOfRange.build());

  BinaryListBuilder single;
  single.add(BinaryListBuilder::integer(1));
  Bytes badOffset = single.build();
  // The list is 46 bytes long: 8 of header, 2 of object, 4 of table and 32 of trailer. Index 46 -
  // 32 - 1 = 13 is the last byte of the table, and the entry changes from 8 to 240.
  badOffset[badOffset.size() - 32 - 1] = 0xF0;  // low byte of the only offset: now past the objects
  add("object offset out of range", badOffset);

  BinaryListBuilder itself;
  // Object 0 is its own element, so following references without noticing the cycle would never
  // end.
  itself.addArray({0});
  add("array containing itself", itself.build());

  BinaryListBuilder indirect;
  // The loop runs from array 0 to dictionary 1 and back through the dictionary's value, so a check
  // limited to direct self-reference would miss it.
  indirect.addArray({1});
  indirect.addDictionary({2}, {0});
  indirect.add(BinaryListBuilder::ascii("loop"));
  add("array inside a dictionary inside itself", indirect.build());

  // A reader that calls itself for each level without a bound could use up the stack on these.
  add("binary nested 100000 deep", deepBinaryList(100000));
  add("XML nested 100000 deep", deepXmlList(100000));
  // These elements are neither arrays nor dictionaries, so a depth count that looks at containers
  // alone would not stop them.
  add("XML of unknown elements nested 100000 deep", [] {
    std::string text = "<plist>";
    for (int i = 0; i < 100000; ++i) text += "<x>";
    return bytesOf(text + "</plist>");
  }());

  BinaryListBuilder longString;
  longString.add(BinaryListBuilder::marker(0x5, 0xFFFFFFFFu));
  add("string longer than the file", longString.build());
  BinaryListBuilder longData;
  // The content would start at 18, after 8 bytes of header and a marker of 10. Adding a length of
  // 2^64 - 1 to that wraps to 17, so a check of start plus length against the file size would
  // wrongly pass.
  longData.add(BinaryListBuilder::marker(0x4, std::numeric_limits<std::uint64_t>::max()));
  add("data longer than the file", longData.build());
  BinaryListBuilder longUtf16;
  // Each UTF-16 unit takes 2 bytes, and 2^63 units times 2 is 0 in 64 bits.
  longUtf16.add(BinaryListBuilder::marker(0x6, 1ull << 63));
  add("UTF-16 text whose byte length wraps", longUtf16.build());
  BinaryListBuilder longArray;
  // No references follow the marker. Setting aside room for 2^30 values on the strength of the
  // count alone would take gigabytes.
  longArray.add(BinaryListBuilder::marker(0xA, 1u << 30));
  add("array longer than the file", longArray.build());
  BinaryListBuilder longDictionary;
  // A pair needs two references, so 2^63 pairs wrap to 0 references when doubled.
  longDictionary.add(BinaryListBuilder::marker(0xD, 1ull << 63));
  add("dictionary whose reference count wraps", longDictionary.build());
  add("XML data that never ends", xmlList("<data>AAAA"));

  BinaryListBuilder badUtf8;
  badUtf8.addArray({1});
  // 0x52 announces two bytes of text. 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot
  // continue one.
  badUtf8.add({0x52, 0xC3, 0x28});
  add("invalid UTF-8 in binary text", badUtf8.build());
  // The literal is split because a hexadecimal escape takes every hex digit after it: joined, the
  // `b` would become part of the escape.
  add("invalid UTF-8 in XML text", xmlList("<array><string>a\xFF"
                                           "b</string></array>"));
  // The three bytes are U+D800 written as UTF-8, which the encoding forbids.
  add("UTF-8 encoded surrogate in XML text", xmlList("<string>\xED\xA0\x80</string>"));
  // An overlong form: the two bytes spell a slash, which has to be written as one byte.
  add("invalid UTF-8 in an XML key", xmlList("<dict><key>\xC0\xAF</key><true/></dict>"));
  BinaryListBuilder loneSurrogate;
  // One UTF-16 unit, 0xD800, the first half of a pair with no second half.
  loneSurrogate.add({0x61, 0xD8, 0x00});
  add("lone surrogate in UTF-16 text", loneSurrogate.build());

  BinaryListBuilder uid;
  uid.addArray({1});
  uid.add({0x80, 0x05});
  add("UID", uid.build());
  BinaryListBuilder null;
  null.add({0x00});
  add("null object", null.build());
  BinaryListBuilder wideInteger;
  // 0x14 marks an integer of 16 bytes. The lower eight are all ones, which makes 2^64 - 1, the
  // same number as in the XML case after it.
  wideInteger.add({0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  add("integer above the signed range (binary)", wideInteger.build());
  add("integer above the signed range (XML)", xmlList("<integer>18446744073709551615</integer>"));
  // One less than the smallest 64-bit integer, which settingsLike holds and which must still read.
  add("integer below the signed range (XML)", xmlList("<integer>-9223372036854775809</integer>"));
  add("integer that is not a number (XML)", xmlList("<integer>twelve</integer>"));
  add("octal-looking integer (XML)", xmlList("<integer>010</integer>"));

  BinaryListBuilder numberKey;
  // The same integer serves as key and as value. It is fine as a value, so the key is what must
  // make the read fail.
  numberKey.addDictionary({1}, {1});
  numberKey.add(BinaryListBuilder::integer(3));
  add("dictionary key that is a number", numberKey.build());

  // Found by fuzzing the settings file: a UTF-16 dictionary key holding NUL code units made libplist
  // abort on an assertion while the dictionary was walked.
  static const char kUtf16KeyWithNuls[] =
      "\x62\x70\x6c\x69\x73\x74\x30\x30\xd6\x01\x03\x05\x07\x09\x0b\x02\x04\x06\x08\x0a\x0c\x5c\x63\x6f"
      "\x6e\x74\x61\x63\x74\x41\x66\x66\x66\x66\x66\x5b\x01\x00\x6e\x74\x61\x63\x74\x53\x69\x7a\x65\x23"
      "\x40\x54\x26\x66\x66\x66\x66\x66\x5c\x63\x6f\x6e\x74\x61\x63\x74\x63\x6f\x6c\x6f\x72\x10\x17\x58"
      "\x69\x73\x41\x63\x74\x69\x76\x65\x1a\x00\x00\x00\x00\x00\x00\x00\x09\x5a\x6c\x61\x62\x65\x6c\x43"
      "\x6f\x6c\x6f\x72\x51\x31\x59\x6c\x61\x62\x65\x6c\x53\x69\x7a\x65\x10\x0c\x08\x15\x22\x2b\x37\x40"
      "\x4d\x4f\x58\x59\x64\x66\x70\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x0d\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x72";
  // The bytes contain zeros, so the length comes from the array's size and not from a search for
  // the end. The 1 taken off is the terminator the compiler adds, which would otherwise push the
  // trailer out of place.
  add("UTF-16 key holding NUL code units", Bytes(kUtf16KeyWithNuls, kUtf16KeyWithNuls + sizeof kUtf16KeyWithNuls - 1));
  add("garbage", bytesOf("\x01\x02 not a property list \xFE\xFF"));
  // The comment swallows the rest of the text, including the closing plist tag.
  add("XML with an unterminated comment", xmlList("<!-- <array></array>"));
  add("XML with an unclosed tag", xmlList("<array><string"));
  add("XML closing more than it opened", bytesOf("</array></plist>"));
  // The length is given because a view made from the bare literal would end at the NUL. It counts
  // 8 for the opening tag, 3 for the content and 9 for the closing tag.
  add("XML with a NUL byte", xmlList(std::string_view("<string>a\0b</string>", 20)));
  return cases;
}

TEST(PropertyListTest, MalformedListsReadAsNothing) {
  for (const auto& [name, bytes] : malformedLists()) {
    EXPECT_FALSE(readPropertyList(bytes)) << name;
  }
}

TEST(PropertyListTest, SizeCap) {
  Bytes valid = writePropertyList(*settingsLike(), PlistFormat::Xml);
  PropertyListLimits limits;
  // The cap is inclusive: a list of exactly maxBytes is read, and one byte more is refused.
  limits.maxBytes = valid.size() - 1;
  EXPECT_FALSE(readPropertyList(valid, limits));
  limits.maxBytes = valid.size();
  EXPECT_TRUE(readPropertyList(valid, limits));

  // Just over the default cap: a valid list padded with trailing white space.
  Bytes huge = valid;
  huge.resize(PropertyListLimits{}.maxBytes + 1, ' ');
  EXPECT_FALSE(readPropertyList(huge));
}

// Every prefix of a binary list and every single corrupted byte must be handled without a crash or
// leak; the sanitizers watch this.
TEST(PropertyListTest, DamagedBinaryListsAreHandled) {
  // Unlike the XML prefixes further down, each shortened binary list must read as nothing, since
  // the true trailer is its last 32 bytes.
  Bytes valid = writePropertyList(*favouritesLike(), PlistFormat::Binary);
  for (std::size_t length = 0; length < valid.size(); ++length) {
    EXPECT_FALSE(readPropertyList(std::span(valid.data(), length))) << length;
  }
  for (std::size_t at = 0; at < valid.size(); ++at) {
    // The result is not checked: a replacement may equal the byte it replaces or merely alter some
    // text, and then the list is still valid.
    for (std::uint8_t replacement : {0x00, 0x0F, 0x7F, 0xFF}) {
      Bytes damaged = valid;
      damaged[at] = replacement;
      (void)readPropertyList(damaged);
    }
  }
  Bytes xml = writePropertyList(*favouritesLike(), PlistFormat::Xml);
  for (std::size_t length = 0; length < xml.size(); ++length) {
    (void)readPropertyList(std::span(xml.data(), length));
  }
}

// Gives each test an empty device tree of its own on the host. DeviceRoot is shared by the whole
// process, so its layers are saved first and put back at the end, or later tests would look in a
// folder that is gone. The process id in the folder's name keeps test runs at the same time apart.
class DeviceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLayers_ = DeviceRoot::shared().layers();
    root_ = fs::temp_directory_path() / ("tapdeck-plist-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "User/Library/Preferences");
    DeviceRoot::shared().setLayers({root_});
  }
  void TearDown() override {
    DeviceRoot::shared().setLayers(savedLayers_);
    fs::remove_all(root_);
  }

  // Drops the leading slash, because joining an absolute path would discard root_ altogether. The
  // device path must not be empty, or substr throws.
  fs::path hostPath(std::string_view devicePath) const { return root_ / devicePath.substr(1); }
  // Bypasses the writer, so any bytes can be stored. Opening truncates the old file, and the
  // temporary stream closes at the end of the statement, before the test reads the file back.
  void writeRaw(std::string_view devicePath, const Bytes& bytes) const {
    std::ofstream(hostPath(devicePath), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static constexpr std::string_view kSettings = kTapdeckSettingsPath;
  static constexpr std::string_view kFavourites = kFavouritesPath;

 private:
  std::vector<fs::path> savedLayers_;
  fs::path root_;
};

// One file is binary and the other XML, and neither reader is told which, so the format has to be
// found from the content.
TEST_F(DeviceFilesTest, ReadsEachRootAsItsOwnTypeOnly) {
  ASSERT_TRUE(writePropertyListFile(hostPath(kSettings), *settingsLike(), PlistFormat::Binary));
  ASSERT_TRUE(writePropertyListFile(hostPath(kFavourites), *favouritesLike(), PlistFormat::Xml));

  ValuePtr settings = dictionaryWithContentsOfFile(kSettings);
  ASSERT_TRUE(settings);
  EXPECT_EQ(*settings, *settingsLike());
  ValuePtr favourites = arrayWithContentsOfFile(kFavourites);
  ASSERT_TRUE(favourites);
  EXPECT_EQ(*favourites, *favouritesLike());

  EXPECT_FALSE(arrayWithContentsOfFile(kSettings));
  EXPECT_FALSE(dictionaryWithContentsOfFile(kFavourites));
  // The file reads well when any root is accepted, so the null results before it come from the
  // type of the root and not from a failed read.
  EXPECT_TRUE(readPropertyListFile(hostPath(kSettings)));
}

TEST_F(DeviceFilesTest, MissingOrBadFilesReadAsNothing) {
  EXPECT_FALSE(dictionaryWithContentsOfFile("/User/Library/Preferences/missing.plist"));
  EXPECT_FALSE(arrayWithContentsOfFile("/User/Library/Preferences/missing.plist"));
  EXPECT_FALSE(dictionaryWithContentsOfFile("/User/Library/Preferences"));  // a folder
  // A device path that climbs above the root must give nothing too.
  EXPECT_FALSE(dictionaryWithContentsOfFile("/../etc/passwd"));

  writeRaw(kSettings, bytesOf("\x89PNG garbage"));
  EXPECT_FALSE(dictionaryWithContentsOfFile(kSettings));
  writeRaw(kFavourites, deepBinaryList(100000));
  EXPECT_FALSE(arrayWithContentsOfFile(kFavourites));
  writeRaw(kSettings, {});
  EXPECT_FALSE(dictionaryWithContentsOfFile(kSettings));
  // Takes a host path directly, so it checks a missing file without going through the DeviceRoot
  // layers.
  EXPECT_FALSE(readPropertyListFile(hostPath("/User/Library/Preferences/missing.plist")));
}

}  // namespace
}  // namespace foundation
