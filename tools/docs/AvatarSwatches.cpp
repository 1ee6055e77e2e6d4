/*
 * Lays out a grid of numbered colour squares with a note beneath it and saves it as a PNG file.
 * makeView builds the view tree, placing the squares by swatchFrame and filling them from the
 * palette while the random source is seeded; writePng renders that tree and writes the file.
 */
#include "tools/docs/AvatarSwatches.h"

#include "foundation/Random.h"
#include "render/Renderer.h"
#include "row/AvatarLook.h"
#include "runtime/Runtime.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace docs {

namespace {

constexpr double kNoteHeight = 28;
// 24 entries in 6 columns make 4 rows. The division drops a remainder, so a count that is no
// multiple of kColumns would push its last squares into the note.
constexpr int kRows = AvatarSwatches::kEntries / AvatarSwatches::kColumns;

}  // namespace

foundation::Rect AvatarSwatches::swatchFrame(int entry) {
  // Entries fill each row from left to right: entry 8 is in column 2 of row 1, at x = 12 + 2 * 72
  // = 156 and y = 12 + 72 = 84.
  int column = entry % kColumns;
  int row = entry / kColumns;
  return {kGap + column * (kSide + kGap), kGap + row * (kSide + kGap), kSide, kSide};
}

ui::ViewPtr AvatarSwatches::makeView(std::uint64_t seed) {
  double width = kGap + kColumns * (kSide + kGap);
  double height = kGap + kRows * (kSide + kGap) + kNoteHeight;
  auto root = rt::make<ui::View>(foundation::Rect(0, 0, width, height));
  root->setBackgroundColor(ui::Color::colorWithRed(0.15, 0.15, 0.17, 1));

  // The seed must be set before the first palette call and stay until the last.
  foundation::seedRandom(seed);
  for (int entry = 0; entry < kEntries; ++entry) {
    tapdeck::AvatarComponents colour = tapdeck::avatarComponents(entry);
    auto swatch = rt::make<ui::Button>(swatchFrame(entry));
    swatch->setBackgroundColor(ui::Color::colorWithRed(colour.red, colour.green, colour.blue, 1));
    swatch->setTitle(std::to_string(entry), ui::kControlStateNormal);
    swatch->setTitleColor(ui::Color::whiteColor(), ui::kControlStateNormal);
    root->addSubview(swatch);
  }
  foundation::unseedRandom();

  auto note = rt::make<ui::Label>(foundation::Rect(kGap, height - kNoteHeight, width - 2 * kGap, kNoteHeight - 8));
  note->setText("23: a random colour, drawn anew at each presentation");
  note->setTextColor(ui::Color::whiteColor());
  note->setFont(ui::Font::systemFontOfSize(12));
  root->addSubview(note);
  return root;
}

std::optional<std::string> AvatarSwatches::writePng(const std::filesystem::path& path, std::uint64_t seed) {
  ui::ViewPtr view = makeView(seed);
  render::Renderer renderer(2.0);
  if (!renderer.render(*view, 0) || !renderer.writePng(path)) return "cannot write " + path.string();
  return std::nullopt;
}

}  // namespace docs
