#include "tools/codesign/SignaturePlanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using codesign::CodeSignatureBuilder;
using codesign::MachOLayout;
using codesign::MachOSegment;
using codesign::SignaturePlan;
using codesign::SignaturePlanner;

// The layout of an arm64 dylib as lld writes it: __TEXT from the file's start, __DATA, then __LINKEDIT
// ending in a signature at 0x19c30.
MachOLayout linkedLayout() {
  MachOLayout layout;
  layout.cpuType = MachOLayout::kArm64;
  layout.fileType = 6;
  layout.fileSize = 0x19ff0;
  layout.loadCommandsEnd = 0xb60;
  layout.firstContentOffset = 0x4000;
  layout.segments = {MachOSegment{"__TEXT", 0x20, 0, 0x10000, 0, 0x10000},
                     MachOSegment{"__DATA", 0x298, 0x10000, 0x4000, 0x10000, 0x4000},
                     MachOSegment{"__LINKEDIT", 0x4c8, 0x14000, 0x5ff0, 0x14000, 0x5ff0}};
  layout.signature = codesign::MachOSignatureCommand{0xb50, 0x19c30, 0x3c0};
  return layout;
}

MachOSegment& linkedit(MachOLayout& layout) { return layout.segments[2]; }

// Takes the signature away: the file ends where it began.
void unsign(MachOLayout& layout, std::uint64_t end) {
  layout.signature.reset();
  layout.fileSize = end;
  layout.loadCommandsEnd -= 16;
  linkedit(layout).fileSize = end - linkedit(layout).fileOffset;
}

TEST(SignaturePlanner, PlacesTheSignatureAtTheEndOfLinkeditAlignedAndGrowsTheSegment) {
  struct Case {
    const char* what;
    std::function<void(MachOLayout&)> change;
    bool addsCommand;
    std::uint64_t commandOffset;
    std::uint64_t codeLimit;
    std::uint64_t vmSize;  // of __LINKEDIT, with the signature
  };
  const Case cases[] = {
      {"the linker's signature replaced", [](MachOLayout&) {}, false, 0xb50, 0x19c30, 0x8000},
      {"an unaligned old signature: the new one is aligned",
       [](MachOLayout& l) { l.signature->dataOffset = 0x19c24, l.signature->dataSize = 0x3cc; }, false, 0xb50, 0x19c30,
       0x8000},
      {"no signature: a command added after the others", [](MachOLayout& l) { unsign(l, 0x19c30); }, true, 0xb50,
       0x19c30, 0x8000},
      {"no signature, an unaligned end", [](MachOLayout& l) { unsign(l, 0x19c21); }, true, 0xb50, 0x19c30, 0x8000},
      {"a larger reserved size kept", [](MachOLayout& l) { linkedit(l).vmSize = 0x10000; }, false, 0xb50, 0x19c30,
       0x10000},
      {"4 KiB pages on other processors", [](MachOLayout& l) { l.cpuType = 0x01000007; }, false, 0xb50, 0x19c30, 0x7000},
  };
  for (const Case& c : cases) {
    MachOLayout layout = linkedLayout();
    c.change(layout);
    std::string error;
    std::optional<SignaturePlan> plan = SignaturePlanner::plan(layout, "com.orlendt.tapdeck", error);
    ASSERT_TRUE(plan) << c.what << ": " << error;
    EXPECT_EQ(plan->addsCommand, c.addsCommand) << c.what;
    EXPECT_EQ(plan->commandOffset, c.commandOffset) << c.what;
    EXPECT_EQ(plan->linkeditCommandOffset, 0x4c8u) << c.what;
    EXPECT_EQ(plan->codeLimit, c.codeLimit) << c.what;
    EXPECT_EQ(plan->signatureSize, CodeSignatureBuilder::sizeFor(c.codeLimit, "com.orlendt.tapdeck")) << c.what;
    EXPECT_EQ(0x14000 + plan->linkeditFileSize, plan->codeLimit + plan->signatureSize) << c.what;
    EXPECT_EQ(plan->linkeditVmSize, c.vmSize) << c.what;
    EXPECT_EQ(plan->executable.fileOffset, 0u) << c.what;
    EXPECT_EQ(plan->executable.fileSize, 0x10000u) << c.what;
    EXPECT_FALSE(plan->executable.mainBinary) << c.what;
  }
}

TEST(SignaturePlanner, RefusesLayoutsWithoutAPlaceAtTheEnd) {
  struct Case {
    const char* what;
    std::function<void(MachOLayout&)> change;
    const char* reason;
  };
  const Case cases[] = {
      {"no __LINKEDIT", [](MachOLayout& l) { l.segments.pop_back(); }, "no __LINKEDIT segment"},
      {"no __TEXT", [](MachOLayout& l) { l.segments.erase(l.segments.begin()); }, "no __TEXT segment"},
      {"a segment after __LINKEDIT", [](MachOLayout& l) { l.segments[1].fileOffset = 0x18000; },
       "segment __DATA follows __LINKEDIT"},
      {"bytes after __LINKEDIT", [](MachOLayout& l) { linkedit(l).fileSize -= 0x10; },
       "__LINKEDIT ends at 106464, not at the end of the file (106480)"},
      {"a signature before the end", [](MachOLayout& l) { l.signature->dataSize -= 0x10; },
       "the code signature present is not the end"},
      {"no room for another command",
       [](MachOLayout& l) { unsign(l, 0x19c30), l.firstContentOffset = l.loadCommandsEnd + 8; },
       "no room for a code signature command: the load commands end at 2896 and the contents start at 2904"},
      {"past 4 GiB",
       [](MachOLayout& l) {
         l.fileSize = 0xfffffff0, l.signature->dataOffset = 0xfffffc30, linkedit(l).fileSize = 0xfffffff0 - 0x14000;
       },
       "the signed file would pass 4 GiB"},
  };
  for (const Case& c : cases) {
    MachOLayout layout = linkedLayout();
    c.change(layout);
    std::string error;
    EXPECT_FALSE(SignaturePlanner::plan(layout, "com.orlendt.tapdeck", error)) << c.what;
    EXPECT_THAT(error, testing::HasSubstr(c.reason)) << c.what;
  }
}

TEST(SignaturePlanner, MarksAnExecutablesTextAsTheMainBinarys) {
  MachOLayout layout = linkedLayout();
  layout.fileType = MachOLayout::kExecutable;
  std::string error;
  std::optional<SignaturePlan> plan = SignaturePlanner::plan(layout, "tool", error);
  ASSERT_TRUE(plan) << error;
  EXPECT_TRUE(plan->executable.mainBinary);
}

}  // namespace
