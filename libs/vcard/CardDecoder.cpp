/*
 * Builds a Contact from the content lines of one card, or refuses the card with a line number and
 * a reason. decode goes over the lines twice, first for the group labels and then for the fields.
 * Text fields go through textOf, which undoes the transfer encoding and then the character set but
 * leaves escapes to its caller. Text that cannot be decoded fails the whole card, whereas a bad
 * photo is recorded as Unreadable and the card goes on.
 */
#include "libs/vcard/CardDecoder.h"

#include <algorithm>
#include <map>

#include "libs/vcard/AsciiText.h"
#include "libs/vcard/VCardReader.h"
#include "libs/vcard/ValueDecoding.h"

namespace vcard {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The text without any white space around it, line ends too.
std::string trimmedWhiteSpace(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Only the first ENCODING counts, put in upper case so that callers can compare it exactly.
std::string encodingOf(const ContentLine& line) {
  auto encodings = line.parameterValues("ENCODING");
  return encodings.empty() ? std::string() : upper(trimmedWhiteSpace(encodings.front()));
}

bool isBase64Encoding(const std::string& encoding) { return encoding == "B" || encoding == "BASE64"; }

// A text value as UTF-8, escapes still in: transfer encoding, then character set.
std::optional<std::string> textOf(const ContentLine& line, std::string& error) {
  std::string encoding = encodingOf(line);
  std::string bytes;
  if (encoding == "QUOTED-PRINTABLE") {
    bytes = decodeQuotedPrintable(line.value());
  } else if (isBase64Encoding(encoding)) {
    auto decoded = decodeBase64(line.value());
    if (!decoded) {
      error = line.name() + " is not valid base64";
      return std::nullopt;
    }
    bytes.assign(decoded->begin(), decoded->end());
  } else {
    // Any other encoding name, or none, means that the value is taken as it stands.
    bytes = line.value();
  }
  auto charsets = line.parameterValues("CHARSET");
  // Stays unset when the line has no CHARSET, which leaves it to toUtf8 to settle how the bytes
  // are read.
  std::optional<std::string_view> charset;
  if (!charsets.empty()) charset = charsets.front();
  std::string reason;
  auto text = toUtf8(bytes, charset, reason);
  if (!text) error = line.name() + ": " + reason;
  return text;
}

// The result is 0 when nothing is stated, else 1 to 100 with 1 the most preferred. PersonMapping
// relies on 0 being kept apart.
int preferenceOf(const ContentLine& line) {
  int preference = 0;
  for (const std::string& value : line.parameterValues("PREF")) {
    char* end = nullptr;
    long number = std::strtol(value.c_str(), &end, 10);
    // Out-of-range ranks are pulled in, so 0 becomes 1 and 250 becomes 100; a value that does not
    // start with a number counts as 100, the weakest.
    int rank = end != value.c_str() ? static_cast<int>(std::clamp(number, 1L, 100L)) : 100;
    preference = preference == 0 ? rank : std::min(preference, rank);
  }
  // The pref type counts as rank 1 and so beats a weaker PREF on the same line: PREF=50 with
  // TYPE=pref gives 1.
  if (line.hasType("pref")) preference = preference == 0 ? 1 : std::min(preference, 1);
  return preference;
}

Photo photoOf(const CardDecoder::NumberedLine& numbered) {
  const ContentLine& line = numbered.line;
  Photo photo;
  photo.line = numbered.number;
  auto unreadable = [&photo](std::string reason) {
    photo.kind = Photo::Kind::Unreadable;
    photo.text = std::move(reason);
    return photo;
  };
  if (numbered.tooLong) {
    return unreadable("the photo is longer than " + std::to_string(VCardReader::kMaxLineBytes / 1024 / 1024) +
                      " MiB once unfolded");
  }
  std::string value = trimmedWhiteSpace(line.value());
  if (isBase64Encoding(encodingOf(line))) {
    auto bytes = decodeBase64(value);
    if (!bytes) return unreadable("the photo is not valid base64");
    photo.bytes = std::move(*bytes);
    return photo;
  }
  // Tested before VALUE, because a data URI may well be marked VALUE=uri and yet carries the
  // picture itself.
  if (startsWithIgnoringCase(value, "data:")) {
    std::string error;
    auto data = decodeDataUri(value, error);
    if (!data) return unreadable("the photo's " + error);
    photo.bytes = std::move(data->bytes);
    return photo;
  }
  auto valueTypes = line.parameterValues("VALUE");
  bool isUri = !valueTypes.empty() && (equalsIgnoringCase(trimmedWhiteSpace(valueTypes.front()), "uri") ||
                                       equalsIgnoringCase(trimmedWhiteSpace(valueTypes.front()), "url"));
  // A colon is not a base64 character, so looking for "://" does not mistake inline base64 data
  // for a URL.
  if (isUri || value.find("://") != std::string::npos) {
    photo.kind = Photo::Kind::Reference;
    photo.text = value;
    return photo;
  }
  // Some programs leave the encoding out of an inline photo.
  auto bytes = decodeBase64(value);
  // This last attempt is a guess, so a result without any bytes is treated as a failure too.
  if (!bytes || bytes->empty()) return unreadable("the photo is neither inline data nor a URL");
  photo.bytes = std::move(*bytes);
  return photo;
}

}  // namespace

std::optional<Contact> CardDecoder::decode(int beginLine, const std::vector<NumberedLine>& lines, Failure& failure) {
  Contact contact;
  contact.line = beginLine;
  auto fail = [&failure](int line, std::string reason) {
    failure = {line, std::move(reason)};
    return std::nullopt;
  };

  // X-ABLabel texts by group, ignoring case, for the e-mail addresses of the same group.
  std::map<std::string, std::string> customLabels;
  // Labels are gathered in a pass of their own because a label may stand after the e-mail address
  // it belongs to.
  for (const NumberedLine& numbered : lines) {
    const ContentLine& line = numbered.line;
    if (line.name() != "X-ABLABEL" || line.group().empty()) continue;
    std::string error;
    auto text = textOf(line, error);
    if (!text) return fail(numbered.number, error);
    // emplace keeps the first label of a group and ignores later ones. The upper-case key makes
    // item1 and ITEM1 one group.
    customLabels.emplace(upper(line.group()), trimmedWhiteSpace(unescapeText(*text)));
  }

  // Flags rather than tests for empty text: the first N or FN counts even when it is blank, and
  // later ones are ignored.
  bool sawName = false;
  bool sawFormattedName = false;
  for (const NumberedLine& numbered : lines) {
    const ContentLine& line = numbered.line;
    const std::string& name = line.name();
    std::string error;
    if (name == "VERSION") {
      std::string version = trimmedWhiteSpace(line.value());
      // Only a version that is present and unknown fails the card; a card without a VERSION line
      // passes.
      if (version != "2.1" && version != "3.0" && version != "4.0") {
        return fail(numbered.number, "unsupported vCard version " + version);
      }
    } else if (name == "N" && !sawName) {
      sawName = true;
      auto text = textOf(line, error);
      if (!text) return fail(numbered.number, error);
      // The text goes in with its escapes, so that an escaped semicolon can still be told from a
      // separator. "Okafor;Ada" gives the family name first, then the given name. parts[0] is read
      // unchecked, so at least one part is needed even for an empty value.
      std::vector<std::string> parts = splitComponents(*text);
      contact.familyName = trimmedWhiteSpace(parts[0]);
      if (parts.size() > 1) contact.givenName = trimmedWhiteSpace(parts[1]);
    } else if (name == "FN" && !sawFormattedName) {
      sawFormattedName = true;
      auto text = textOf(line, error);
      if (!text) return fail(numbered.number, error);
      contact.formattedName = trimmedWhiteSpace(unescapeText(*text));
    } else if (name == "EMAIL") {
      auto text = textOf(line, error);
      if (!text) return fail(numbered.number, error);
      Email email;
      email.address = trimmedWhiteSpace(unescapeText(*text));
      // A blank address is left out without failing the card.
      if (email.address.empty()) continue;
      for (const std::string& type : line.parameterValues("TYPE")) email.types.push_back(trimmedWhiteSpace(type));
      if (!line.group().empty()) {
        auto label = customLabels.find(upper(line.group()));
        // An empty label is not stored, so PersonMapping falls back to the address's types.
        if (label != customLabels.end() && !label->second.empty()) email.customLabel = label->second;
      }
      contact.emails.push_back(std::move(email));
    } else if (name == "TEL") {
      auto text = textOf(line, error);
      if (!text) return fail(numbered.number, error);
      Phone phone{trimmedWhiteSpace(unescapeText(*text)), preferenceOf(line)};
      if (!phone.text.empty()) contact.phones.push_back(std::move(phone));
    } else if (name == "PHOTO") {
      // Once an inline photo is held, later ones are skipped before the work of decoding them.
      if (contact.photo && contact.photo->kind == Photo::Kind::Inline) continue;
      if (trimmedWhiteSpace(line.value()).empty()) continue;
      Photo photo = photoOf(numbered);
      // The first photo stays unless an inline one replaces it: a URL followed by inline data ends
      // as the inline photo, two URLs end as the first.
      if (!contact.photo || photo.kind == Photo::Kind::Inline) contact.photo = std::move(photo);
    }
  }
  return contact;
}

}  // namespace vcard
