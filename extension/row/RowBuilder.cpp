// The contact row: one cell with an avatar button and a name label per favourite, in file order.
#include "actions/ContactButton.h"
#include "actions/ContactView.h"
#include "row/AvatarLook.h"
#include "row/RowSettings.h"
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

using foundation::Rect;
using foundation::ValuePtr;

namespace {

std::optional<std::string> textOf(const ValuePtr& value) {
  if (!value) return std::nullopt;
  if (const std::string* text = value->asString()) return *text;
  return value->description();
}

// The person's e-mail addresses by label; a later address under the same label replaces the earlier.
// An address without a label is kept under the empty label, so that it can still be mailed.
ValuePtr mailDictionary(const addressbook::RecordRef& person) {
  auto emails = addressbook::ABRecordCopyValue(person, addressbook::kABPersonEmailProperty);
  foundation::DictionaryEntries mail;
  mail.reserve(static_cast<std::size_t>(addressbook::ABMultiValueGetCount(emails)));
  for (std::int64_t i = 0; i < addressbook::ABMultiValueGetCount(emails); ++i) {
    ValuePtr address = addressbook::ABMultiValueCopyValueAtIndex(emails, i);
    if (!address) continue;
    std::string label = textOf(addressbook::ABMultiValueCopyLabelAtIndex(emails, i)).value_or("");
    mail.emplace_back(std::move(label), std::move(address));
  }
  return foundation::Value::dictionaryWithEntries(std::move(mail));
}

}  // namespace

void TapdeckView::addContactsToSliderWithOrientation(std::int32_t orientation, const ValuePtr& settings) {
  ValuePtr favourites = foundation::arrayWithContentsOfFile(kFavouritesPath);
  addressbook::AddressBookRef book = addressbook::ABAddressBookCreateWithOptions(nullptr, nullptr);
  actualOrientation_ = orientation;

  RowSettings look = RowSettings::read(settings);
  ui::Color labelTextColor = labelColor(look.labelColor);
  ui::Font labelFont = ui::Font::systemFontOfSize(static_cast<double>(look.labelSize));
  AvatarComponents background = avatarComponents(look.contactColor);
  ui::Color avatarBackground = ui::Color::colorWithRed(background.red, background.green, background.blue,
                                                       static_cast<double>(look.contactAlpha));

  Rect sliderFrame = frame();
  Rect screen = ui::Screen::main().bounds();
  double width = actualOrientation_ < 3 ? screen.width() : screen.height();
  setFrame(Rect(sliderFrame.x(), sliderFrame.y(), width, sliderFrame.height()));

  const std::int32_t size = look.contactSize;
  const double height = frame().height();
  const auto self = rt::ref(this);
  static const rt::SEL pressed = sel("contactButtonPressed:");

  std::int32_t index = 0;
  std::int32_t count = 0;
  const foundation::Array* entries = favourites ? favourites->asArray() : nullptr;
  for (const ValuePtr& entry : entries ? *entries : foundation::Array{}) {
    ValuePtr number = entry ? entry->objectForKey("Value") : nullptr;
    ValuePtr kind = entry ? entry->objectForKey("EntryType") : nullptr;
    ValuePtr uid = entry ? entry->objectForKey("ABUid") : nullptr;

    std::int32_t recordId = foundation::textIntValue(foundation::describe(uid));
    addressbook::RecordRef person = addressbook::ABAddressBookGetPersonWithRecordID(book, recordId);
    std::optional<std::string> firstName = textOf(addressbook::ABRecordCopyValue(person, addressbook::kABPersonFirstNameProperty));
    std::optional<std::string> lastName = textOf(addressbook::ABRecordCopyValue(person, addressbook::kABPersonLastNameProperty));
    ValuePtr mail = mailDictionary(person);
    std::string title = initials(firstName, lastName);
    auto thumbnail = addressbook::ABPersonCopyImageDataWithFormat(person, addressbook::kABPersonImageFormatThumbnail);
    ui::ImagePtr photo = ui::Image::imageWithData(thumbnail);

    auto cell = rt::make<ContactView>(Rect(foundation::wrapMul32(index, size), 0, size, size));
    cell->setCenter({cell->center().x, height * 0.5 - 10});
    cell->setPosition(cell->center());

    double cellWidth = cell->frame().width();
    auto button = rt::make<ContactButton>(Rect(0, 0, cellWidth - 5, cellWidth - 5));
    button->setAdjustsImageWhenHighlighted(false);
    double half = foundation::div32(size, 2);
    button->setCenter({half, half});
    button->addTarget(self, pressed, ui::kControlEventTouchUpInside);
    button->setTag(index);

    auto label = rt::make<ui::Label>(Rect(0, foundation::wrapSub32(size, 5), size, 30));
    label->setText(std::move(firstName));
    label->setTextColor(labelTextColor);
    label->setFont(labelFont);
    label->setTextAlignment(ui::kTextAlignmentCenter);

    if (photo) {
      button->setImage(std::move(photo), ui::kControlStateNormal);
    } else {
      button->setTitle(std::move(title), ui::kControlStateNormal);
      button->setTitleColor(ui::Color::whiteColor(), ui::kControlStateNormal);
      button->setBackgroundColor(avatarBackground);
    }

    button->setPhoneNumber(std::move(number));
    button->setKindOfCall(std::move(kind));
    button->setMailAdress(std::move(mail));

    mask(button.get(), ui::Image::imageWithContentsOfFile(kMaskImagePath));

    cell->addSubview(button);
    cell->addSubview(label);
    addSubview(cell);
    index = foundation::wrapAdd32(index, 1);
    count = foundation::wrapAdd32(count, 1);
  }

  setContentSize({static_cast<double>(foundation::wrapMul32(count, size)), frame().height()});
  setSliderVisible(true, -80);
}

void TapdeckView::mask(ui::View* view, const ui::ImagePtr& image) {
  if (!view) return;
  auto layer = std::make_shared<ui::Layer>();
  layer->setFrame(Rect(0, 0, view->frame().width(), view->frame().height()));
  layer->setContents(image);
  view->layer().setMask(std::move(layer));
}

}  // namespace tapdeck
