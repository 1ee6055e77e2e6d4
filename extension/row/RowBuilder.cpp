// The contact row: one cell with an avatar button and a name label per favourite, in file order. The
// files and the address book are read here; what the row holds is worked out by contactRow, and the
// views are made from that.
#include "row/AvatarLook.h"
#include "row/ContactRow.h"
#include "row/RowSettings.h"
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

namespace {

// Keeps a missing value apart from an empty text: the first gives nothing, the second "". A value
// that is not a string, such as a number, is taken in its description form.
tk::Optional<tk::Text> textOf(const tk::Value& value) {
  if (!value) return {};
  if (tk::isString(value)) return tk::UTF8String(value);
  return tk::description(value);
}

// The person's e-mail addresses under their labels' text; an address without a label is kept under the
// empty label, so that it can still be mailed.
tk::Vector<tk::DictionaryEntry> emailsOf(const tk::Record& person) {
  tk::MultiValue emails = tk::ABRecordCopyEmailAddresses(person);
  tk::Vector<tk::DictionaryEntry> mail;
  const int64_t count = tk::ABMultiValueGetCount(emails);
  mail.reserve(count > 0 ? static_cast<size_t>(count) : 0);
  for (int64_t i = 0; i < count; ++i) {
    tk::Value address = tk::ABMultiValueCopyValueAtIndex(emails, i);
    // An entry without an address is left out, so the result can be shorter than the count.
    if (!address) continue;
    tk::Text label = textOf(tk::ABMultiValueCopyLabelAtIndex(emails, i)).value_or(tk::Text());
    mail.push_back({tk::move(label), tk::move(address)});
  }
  return mail;
}

// An identifier that names nobody gives an empty record, and the reads below answer nothing for
// it. The result is then a person with no names, addresses or photo, and the favourite still gets
// its cell.
BookPerson readPerson(const tk::AddressBook& book, int32_t recordId) {
  tk::Record person = tk::ABAddressBookGetPersonWithRecordID(book, recordId);
  BookPerson read;
  read.firstName = textOf(tk::ABRecordCopyValue(person, tk::PersonTextProperty::FirstName));
  read.lastName = textOf(tk::ABRecordCopyValue(person, tk::PersonTextProperty::LastName));
  read.emails = emailsOf(person);
  read.thumbnail = tk::ABPersonCopyThumbnailImageData(person);
  return read;
}

// What every cell of one build shares.
struct CellLook {
  tk::Color labelText;
  tk::Font labelFont;
  tk::Color avatarBackground;
  tk::Selector pressed = nullptr;
};

// Builds one cell and moves most of the contact's values into its views, so a ContactCell can be
// used for one call only. The row's shared measures are only read.
tk::ContactView makeCell(const tk::TapdeckView& slider, const ContactRow& row, ContactCell& contact,
                         const CellLook& look) {
  tk::ContactView cell = tk::ContactView::initWithFrame(contact.frame);
  // Only y changes; x still comes from the cell's frame. At height 120 and side 65 the cell then
  // spans y 17.5 to 82.5.
  cell.setCenter({cell.center().x, row.cellCentreY});
  cell.setPosition(cell.center());

  tk::ContactButton button = tk::ContactButton::initWithFrame(tk::Rect(0, 0, row.buttonSide, row.buttonSide));
  button.setAdjustsImageWhenHighlighted(false);
  button.setCenter({row.buttonCentre, row.buttonCentre});
  button.addTarget(slider, look.pressed, tk::kControlEventTouchUpInside);
  // contactButtonPressed uses this tag as the index of the cell among the slider's subviews, so
  // the two orders must agree.
  button.setTag(contact.index);
  // Read out as the person's name; the name label under it would only repeat part of that.
  button.setIsAccessibilityElement(true);
  button.setAccessibilityLabel(tk::move(contact.accessibilityLabel));

  tk::Label label = tk::Label::labelWithFrame(row.labelFrame);
  label.setText(contact.name);
  label.setTextColor(look.labelText);
  label.setFont(look.labelFont);
  label.setTextAlignment(tk::kTextAlignmentCenter);
  label.setIsAccessibilityElement(false);

  if (contact.photo) {
    button.setImage(tk::move(contact.photo), tk::kControlStateNormal);
  } else {
    button.setTitle(contact.initials, tk::kControlStateNormal);
    button.setTitleColor(tk::Color::whiteColor(), tk::kControlStateNormal);
    // Set only without a photo, so the configured colour and alpha do not show behind a picture.
    button.setBackgroundColor(look.avatarBackground);
  }

  button.setPhoneNumber(tk::move(contact.phoneNumber));
  button.setKindOfCall(tk::move(contact.kind));
  button.setMailAdress(tk::move(contact.mail));

  // Must follow the button's sizing: the mask layer copies the frame's size once and does not
  // follow later changes.
  mask(button, tk::Image::imageWithContentsOfFile(tk::kMaskImagePath));

  // The button has to sit directly in the cell, because contactButtonPressed reads the frame of
  // the button's superview as the cell's frame.
  cell.addSubview(tk::move(button));
  cell.addSubview(tk::move(label));
  return cell;
}

}  // namespace

// Adds to whatever the slider already holds. The subviews must have been removed with
// removeAllContacts beforehand, or the tags, which restart at 0, no longer match the subview
// positions.
void addContactsToSliderWithOrientation(const tk::TapdeckView& slider, int32_t orientation,
                                        const tk::Value& settings) {
  tk::Value favourites = tk::arrayWithContentsOfFile(tk::kFavouritesPath);
  tk::AddressBook book = tk::ABAddressBookCreateWithOptions();
  // screenExtent reads this field when an avatar is tapped later, so it has to hold the
  // orientation this row was built for.
  slider.fields().actualOrientation = orientation;

  RowSettings appearance = RowSettings::read(settings);
  // Asked once per build, so with the random entry 23 the avatars of one row share a single drawn
  // colour.
  AvatarComponents background = avatarComponents(appearance.contactColor);
  CellLook look;
  look.labelText = labelColor(appearance.labelColor);
  look.labelFont = tk::Font::systemFontOfSize(static_cast<double>(appearance.labelSize));
  look.avatarBackground = tk::Color::colorWithRed(background.red, background.green, background.blue,
                                                  static_cast<double>(appearance.contactAlpha));
  look.pressed = tk::sel_registerName("contactButtonPressed:");

  tk::Rect sliderFrame = slider.frame();
  tk::Rect screen = tk::mainScreenBounds();
  // The same split as in screenExtent: with bounds of 320 by 568, orientation 1 gives 320 and
  // orientation 3 gives 568.
  double width = orientation < 3 ? screen.width() : screen.height();
  slider.setFrame(tk::Rect(sliderFrame.x(), sliderFrame.y(), width, sliderFrame.height()));

  // The lookup passed to contactRow only refers to this lambda, which in turn refers to the book;
  // both must outlive that call.
  auto people = [&book](int32_t recordId) { return readPerson(book, recordId); };
  ContactRow row = contactRow(favourites, people, appearance.contactSize, slider.frame().height());
  // Adding in file order makes each cell's place among the subviews equal to its tag.
  for (ContactCell& contact : row.cells) slider.addSubview(makeCell(slider, row, contact, look));

  slider.setContentSize({row.contentWidth, slider.frame().height()});
  // At height 120 a centre of -80 puts the slider at y -140 to -20, above its parent's top edge.
  // The call also enables scrolling; the presenting hook then calls again with the final position.
  setSliderVisible(slider, true, -80);
}

void mask(const tk::View& view, const tk::Image& image) {
  if (!view) return;
  tk::Layer layer = tk::Layer::layer();
  // A mask lies in the view's own coordinates, hence the origin 0, 0 instead of the frame's.
  layer.setFrame(tk::Rect(0, 0, view.frame().width(), view.frame().height()));
  layer.setContents(image);
  view.layer().setMask(tk::move(layer));
}

}  // namespace tapdeck
