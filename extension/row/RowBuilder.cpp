// The contact row: one cell with an avatar button and a name label per favourite, in file order. The
// files and the address book are read here; what the row holds is worked out by contactRow, and the
// views are made from that.
#include "actions/ContactButton.h"
#include "actions/ContactView.h"
#include "row/AvatarLook.h"
#include "row/ContactRow.h"
#include "row/RowSettings.h"
#include "switcher/TapdeckView.h"
#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

using foundation::Rect;
using foundation::ValuePtr;

namespace {

std::optional<std::string> textOf(const ValuePtr& value) {
  if (!value) return std::nullopt;
  if (const std::string* text = value->asString()) return *text;
  return value->description();
}

// The person's e-mail addresses under their labels' text; an address without a label is kept under the
// empty label, so that it can still be mailed.
foundation::DictionaryEntries emailsOf(const addressbook::RecordRef& person) {
  auto emails = addressbook::ABRecordCopyValue(person, addressbook::kABPersonEmailProperty);
  foundation::DictionaryEntries mail;
  mail.reserve(static_cast<std::size_t>(addressbook::ABMultiValueGetCount(emails)));
  for (std::int64_t i = 0; i < addressbook::ABMultiValueGetCount(emails); ++i) {
    ValuePtr address = addressbook::ABMultiValueCopyValueAtIndex(emails, i);
    if (!address) continue;
    std::string label = textOf(addressbook::ABMultiValueCopyLabelAtIndex(emails, i)).value_or("");
    mail.emplace_back(std::move(label), std::move(address));
  }
  return mail;
}

BookPerson readPerson(const addressbook::AddressBookRef& book, std::int32_t recordId) {
  addressbook::RecordRef person = addressbook::ABAddressBookGetPersonWithRecordID(book, recordId);
  BookPerson read;
  read.firstName = textOf(addressbook::ABRecordCopyValue(person, addressbook::kABPersonFirstNameProperty));
  read.lastName = textOf(addressbook::ABRecordCopyValue(person, addressbook::kABPersonLastNameProperty));
  read.emails = emailsOf(person);
  read.thumbnail =
      addressbook::ABPersonCopyImageDataWithFormat(person, addressbook::kABPersonImageFormatThumbnail);
  return read;
}

// The colours and font every cell of one build shares.
struct CellLook {
  ui::Color labelText;
  ui::Font labelFont;
  ui::Color avatarBackground;
};

std::shared_ptr<ContactView> makeCell(const std::shared_ptr<TapdeckView>& slider, const ContactRow& row,
                                      ContactCell& contact, const CellLook& look) {
  static const rt::SEL pressed = sel("contactButtonPressed:");

  auto cell = rt::make<ContactView>(contact.frame);
  cell->setCenter({cell->center().x, row.cellCentreY});
  cell->setPosition(cell->center());

  auto button = rt::make<ContactButton>(Rect(0, 0, row.buttonSide, row.buttonSide));
  button->setAdjustsImageWhenHighlighted(false);
  button->setCenter({row.buttonCentre, row.buttonCentre});
  button->addTarget(slider, pressed, ui::kControlEventTouchUpInside);
  button->setTag(contact.index);
  // Read out as the person's name; the name label under it would only repeat part of that.
  button->setIsAccessibilityElement(true);
  button->setAccessibilityLabel(std::move(contact.accessibilityLabel));

  auto label = rt::make<ui::Label>(row.labelFrame);
  label->setText(std::move(contact.name));
  label->setTextColor(look.labelText);
  label->setFont(look.labelFont);
  label->setTextAlignment(ui::kTextAlignmentCenter);
  label->setIsAccessibilityElement(false);

  if (contact.photo) {
    button->setImage(std::move(contact.photo), ui::kControlStateNormal);
  } else {
    button->setTitle(std::move(contact.initials), ui::kControlStateNormal);
    button->setTitleColor(ui::Color::whiteColor(), ui::kControlStateNormal);
    button->setBackgroundColor(look.avatarBackground);
  }

  button->setPhoneNumber(std::move(contact.phoneNumber));
  button->setKindOfCall(std::move(contact.kind));
  button->setMailAdress(std::move(contact.mail));

  slider->mask(button.get(), ui::Image::imageWithContentsOfFile(foundation::kMaskImagePath));

  cell->addSubview(button);
  cell->addSubview(label);
  return cell;
}

}  // namespace

void TapdeckView::addContactsToSliderWithOrientation(std::int32_t orientation, const ValuePtr& settings) {
  ValuePtr favourites = foundation::arrayWithContentsOfFile(foundation::kFavouritesPath);
  addressbook::AddressBookRef book = addressbook::ABAddressBookCreateWithOptions(nullptr, nullptr);
  actualOrientation_ = orientation;

  RowSettings appearance = RowSettings::read(settings);
  ui::Color labelTextColor = labelColor(appearance.labelColor);
  ui::Font labelFont = ui::Font::systemFontOfSize(static_cast<double>(appearance.labelSize));
  AvatarComponents background = avatarComponents(appearance.contactColor);
  const CellLook look{labelTextColor, labelFont,
                      ui::Color::colorWithRed(background.red, background.green, background.blue,
                                              static_cast<double>(appearance.contactAlpha))};

  Rect sliderFrame = frame();
  Rect screen = ui::Screen::main().bounds();
  double width = actualOrientation_ < 3 ? screen.width() : screen.height();
  setFrame(Rect(sliderFrame.x(), sliderFrame.y(), width, sliderFrame.height()));

  ContactRow row = contactRow(
      favourites, [&book](std::int32_t recordId) { return readPerson(book, recordId); },
      appearance.contactSize, frame().height());
  const auto self = rt::ref(this);
  for (ContactCell& contact : row.cells) addSubview(makeCell(self, row, contact, look));

  setContentSize({row.contentWidth, frame().height()});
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
