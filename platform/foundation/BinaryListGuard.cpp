#include "foundation/BinaryListGuard.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace foundation {

namespace {

// Big-endian unsigned integer of 1 to 8 bytes.
std::uint64_t readBigEndian(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Structure check of a binary list: trailer, offset table, every reachable object inside the object
// area, references in range, dictionary keys that are text, no cycle, bounded depth and size.
class BinaryListCheck {
 public:
  BinaryListCheck(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits)
      : bytes_(bytes), limits_(limits) {}

  bool passes() {
    constexpr std::size_t kTrailerSize = 32;
    if (bytes_.size() < kBinaryListMagic.size() + 1 + kTrailerSize) return false;
    const std::uint8_t* trailer = bytes_.data() + bytes_.size() - kTrailerSize;
    offsetSize_ = trailer[6];
    referenceSize_ = trailer[7];
    objectCount_ = readBigEndian(trailer + 8, 8);
    std::uint64_t topObject = readBigEndian(trailer + 16, 8);
    offsetTable_ = readBigEndian(trailer + 24, 8);
    if (!isIntegerWidth(offsetSize_) || !isIntegerWidth(referenceSize_)) return false;
    std::uint64_t tableEnd = bytes_.size() - kTrailerSize;
    if (offsetTable_ < kBinaryListMagic.size() + 1 || offsetTable_ > tableEnd) return false;
    if (objectCount_ == 0 || objectCount_ > (tableEnd - offsetTable_) / offsetSize_) return false;
    if (topObject >= objectCount_) return false;
    return walkFrom(topObject);
  }

 private:
  // Writers use the fewest bytes that hold the largest offset or reference: 3 is as common as 2 or 4.
  static bool isIntegerWidth(std::size_t size) { return size >= 1 && size <= 8; }

  // A parsed object: its kind and, for containers, where its references are.
  struct Object {
    std::uint8_t kind = 0;
    std::uint64_t referencesAt = 0;
    std::uint64_t referenceCount = 0;  // keys and values together for a dictionary
    std::uint64_t keyCount = 0;
    std::uint64_t payloadBytes = 0;  // of text and data
  };

  // What the walk knows of an object it has met: a leaf's kind and payload, or a container entered and,
  // once finished, what it adds up to (itself counted among its values).
  struct Visit {
    bool finished = false;
    std::uint8_t kind = 0;
    std::uint32_t depth = 0;
    std::uint64_t values = 0;
    std::uint64_t payloadBytes = 0;
  };

  // A container being walked: the next reference to follow and what its children add up to so far.
  struct Frame {
    std::uint64_t index;
    Object object;
    std::uint64_t nextReference = 0;
    std::uint32_t childDepth = 0;
    std::uint64_t values = 1;
    std::uint64_t payloadBytes = 0;
  };

  static constexpr std::uint8_t kArray = 0xA;
  static constexpr std::uint8_t kDictionary = 0xD;

  std::uint64_t end() const { return offsetTable_; }

  // Reads a count that follows a marker: the low nibble, or an integer object after a nibble of 0xF.
  bool readCount(std::uint8_t nibble, std::uint64_t& at, std::uint64_t& count) const {
    if (nibble != 0xF) {
      count = nibble;
      return true;
    }
    if (at >= end()) return false;
    std::uint8_t marker = bytes_[at];
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return false;
    std::uint64_t width = std::uint64_t{1} << (marker & 0x0F);
    if (end() - at - 1 < width) return false;
    count = readBigEndian(bytes_.data() + at + 1, width);
    at += 1 + width;
    return true;
  }

  // True when `count` items of `unit` bytes fit between `at` and the end of the object area.
  bool fits(std::uint64_t at, std::uint64_t count, std::uint64_t unit) const {
    return at <= end() && count <= (end() - at) / unit;
  }

  // Text holding a NUL is refused in both encodings: libplist cuts text there, and a dictionary key
  // cut that way makes it fail an assertion (abort) while the dictionary is walked.
  bool isAsciiValid(std::uint64_t at, std::uint64_t count) const {
    return std::memchr(bytes_.data() + at, 0, static_cast<std::size_t>(count)) == nullptr;
  }

  bool isUtf16Valid(std::uint64_t at, std::uint64_t units) const {
    for (std::uint64_t i = 0; i < units; ++i) {
      auto unit = static_cast<std::uint32_t>(readBigEndian(bytes_.data() + at + 2 * i, 2));
      if (unit == 0) return false;
      if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (i + 1 >= units) return false;
        auto low = static_cast<std::uint32_t>(readBigEndian(bytes_.data() + at + 2 * (i + 1), 2));
        if (low < 0xDC00 || low > 0xDFFF) return false;
        ++i;
      }
    }
    return true;
  }

  std::optional<Object> parse(std::uint64_t index) const {
    std::uint64_t at = readBigEndian(bytes_.data() + offsetTable_ + index * offsetSize_, offsetSize_);
    if (at < kBinaryListMagic.size() || at >= end()) return std::nullopt;
    std::uint8_t marker = bytes_[at++];
    Object object;
    object.kind = marker >> 4;
    std::uint8_t nibble = marker & 0x0F;
    std::uint64_t count = 0;
    switch (object.kind) {
      case 0x0:  // false and true; null and fill have no value to become
        if (nibble != 0x8 && nibble != 0x9) return std::nullopt;
        return object;
      case 0x1:  // 16-byte integers hold only values above the signed 64-bit range
        if (nibble > 3 || !fits(at, std::uint64_t{1} << nibble, 1)) return std::nullopt;
        return object;
      case 0x2:
        if ((nibble != 2 && nibble != 3) || !fits(at, std::uint64_t{1} << nibble, 1)) return std::nullopt;
        return object;
      case 0x3:
        if (nibble != 3 || !fits(at, 8, 1)) return std::nullopt;
        return object;
      case 0x4:
        if (!readCount(nibble, at, count) || !fits(at, count, 1)) return std::nullopt;
        object.payloadBytes = count;
        return object;
      case 0x5:
        if (!readCount(nibble, at, count) || !fits(at, count, 1) || !isAsciiValid(at, count)) return std::nullopt;
        object.payloadBytes = count;
        return object;
      case 0x6:
        if (!readCount(nibble, at, count) || !fits(at, count, 2) || !isUtf16Valid(at, count)) {
          return std::nullopt;
        }
        object.payloadBytes = 2 * count;
        return object;
      case kArray:
        if (!readCount(nibble, at, count) || !fits(at, count, referenceSize_)) return std::nullopt;
        object.referencesAt = at;
        object.referenceCount = count;
        return object;
      case kDictionary:
        if (!readCount(nibble, at, count) || count > std::numeric_limits<std::uint64_t>::max() / 2 ||
            !fits(at, 2 * count, referenceSize_)) {
          return std::nullopt;
        }
        object.referencesAt = at;
        object.referenceCount = 2 * count;
        object.keyCount = count;
        return object;
      default:  // UIDs, sets and unknown markers
        return std::nullopt;
    }
  }

  static bool isContainer(const Object& object) { return isContainerKind(object.kind); }

  std::uint64_t reference(const Object& container, std::uint64_t position) const {
    return readBigEndian(bytes_.data() + container.referencesAt + position * referenceSize_, referenceSize_);
  }

  // Depth-first walk with an explicit stack. An object met again while it is still on the stack is a
  // cycle; one met again after it is finished is shared, and as libplist copies it to each place it
  // appears, its values and bytes count again. Leaves are parsed once however often they are referred to.
  bool walkFrom(std::uint64_t top) {
    auto root = parse(top);
    if (!root) return false;
    if (!isContainer(*root)) return true;
    // Every object of the table has a slot, so that finding what is known of one costs an index; the
    // visits themselves are at most maxValues + 1 before the walk gives up.
    visitOf_.assign(static_cast<std::size_t>(objectCount_), kUnseen);
    std::vector<Frame> stack;
    stack.push_back(Frame{top, *root});
    remember(top, Visit{false, root->kind, 0, 0, 0});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.nextReference == frame.object.referenceCount) {
        Visit& visit = visits_[visitOf_[frame.index]];
        visit.finished = true;
        visit.depth = frame.childDepth + 1;
        visit.values = frame.values;
        visit.payloadBytes = frame.payloadBytes;
        Visit done = visit;
        stack.pop_back();
        if (stack.empty()) return done.depth <= limits_.maxDepth && isWithinSize(done);
        if (!addChild(stack.back(), done)) return false;
        continue;
      }
      std::uint64_t position = frame.nextReference++;
      std::uint64_t child = reference(frame.object, position);
      if (child >= objectCount_) return false;
      bool isKey = frame.object.kind == kDictionary && position < frame.object.keyCount;
      if (std::uint32_t known = visitOf_[child]; known != kUnseen) {
        const Visit& seen = visits_[known];
        if (isKey && (isContainerKind(seen.kind) || !isTextKind(seen.kind))) return false;
        if (!seen.finished) return false;  // a container still open: a cycle
        if (!addChild(frame, seen)) return false;
        continue;
      }
      if (visits_.size() > limits_.maxValues) return false;
      std::optional<Object> object = parse(child);
      if (!object) return false;
      if (!isContainer(*object)) {
        if (isKey && !isTextKind(object->kind)) return false;
        remember(child, Visit{true, object->kind, 0, 1, object->payloadBytes});
        if (!addChild(frame, visits_.back())) return false;
        continue;
      }
      if (isKey) return false;
      if (stack.size() >= limits_.maxDepth) return false;
      remember(child, Visit{false, object->kind, 0, 0, 0});
      stack.push_back(Frame{child, *object});
    }
    return false;
  }

  static bool isContainerKind(std::uint8_t kind) { return kind == kArray || kind == kDictionary; }
  static bool isTextKind(std::uint8_t kind) { return kind == 0x5 || kind == 0x6; }

  void remember(std::uint64_t index, const Visit& visit) {
    visitOf_[index] = static_cast<std::uint32_t>(visits_.size());
    visits_.push_back(visit);
  }

  bool isWithinSize(const Visit& visit) const {
    return visit.values <= limits_.maxValues && visit.payloadBytes <= limits_.maxPayloadBytes;
  }

  // Adds a finished child to its container; false once the container outgrows the limits.
  bool addChild(Frame& parent, const Visit& child) const {
    parent.childDepth = std::max(parent.childDepth, child.depth);
    parent.values += child.values;
    parent.payloadBytes += child.payloadBytes;
    return parent.values <= limits_.maxValues && parent.payloadBytes <= limits_.maxPayloadBytes;
  }

  std::span<const std::uint8_t> bytes_;
  const PropertyListLimits& limits_;
  std::size_t offsetSize_ = 0;
  std::size_t referenceSize_ = 0;
  std::uint64_t objectCount_ = 0;
  std::uint64_t offsetTable_ = 0;
  // By object index: where its visit is, or kUnseen.
  static constexpr std::uint32_t kUnseen = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> visitOf_;
  std::vector<Visit> visits_;
};

}  // namespace

bool passesBinaryListGuard(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits) {
  return BinaryListCheck(bytes, limits).passes();
}

}  // namespace foundation
