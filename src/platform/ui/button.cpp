/*
 * Keeps per-state titles, title colours and images for a button and mirrors the current state's
 * values into a label and an image view that the button owns. Every setter and every state or tint
 * change goes through refreshContent, which copies the values across, hides empty parts and asks
 * for a new size and layout. intrinsicContentSize and layoutSubviews measure in the same way:
 * image first, a gap only when both parts show, the row centred inside the content insets.
 */
#include "platform/ui/button.h"

#include <algorithm>

namespace ui {

Button::Button(ButtonType type)
    : type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>()) {
  titleLabel_->setFont(Font::system(15, FontWeight::medium));
  titleLabel_->setTextAlignment(TextAlignment::center);
  imageView_->setContentMode(ContentMode::center);
  addSubview(imageView_);
  addSubview(titleLabel_);
  refreshContent();
}

namespace {
// Tries the state's entry, then the normal state's, then a default-constructed value, which is
// null for an image pointer.
template <typename Map, typename Value = typename Map::mapped_type>
Value lookup(const Map& map, ControlState state) {
  auto it = map.find(state);
  if (it != map.end()) return it->second;
  it = map.find(ControlState::normal);
  return it != map.end() ? it->second : Value{};
}
}  // namespace

void Button::setTitle(std::optional<std::string> title, ControlState state) {
  // A stored nullopt still counts as an entry, so title() for this state then returns nullopt
  // instead of falling back to the normal title.
  titles_[state] = std::move(title);
  refreshContent();
}

std::optional<std::string> Button::title(ControlState state) const {
  auto it = titles_.find(state);
  if (it != titles_.end()) return it->second;
  if (state == ControlState::normal) return std::nullopt;
  return title(ControlState::normal);
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
  // A null colour erases the entry, so this state falls back to the normal colour again.
  if (color)
    titleColors_[state] = *color;
  else
    titleColors_.erase(state);
  refreshContent();
}

std::optional<Color> Button::titleColor(ControlState state) const {
  auto it = titleColors_.find(state);
  if (it != titleColors_.end()) return it->second;
  it = titleColors_.find(ControlState::normal);
  if (it != titleColors_.end()) return it->second;
  return std::nullopt;
}

void Button::setImage(ImagePtr image, ControlState state) {
  images_[state] = std::move(image);
  refreshContent();
}

ImagePtr Button::image(ControlState state) const {
  return lookup(images_, state);
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
  contentInsets_ = insets;
  invalidateIntrinsicContentSize();
}

void Button::stateDidChange() {
  refreshContent();
}

void Button::tintColorDidChange() {
  refreshContent();
}

void Button::refreshContent() {
  ControlState s = state();
  titleLabel_->setText(title(s).value_or(""));
  // When neither this state nor the normal state has a colour, a system button uses its effective
  // tint and a custom button uses white.
  Color fallback = type_ == ButtonType::system ? effectiveTintColor() : Color::white();
  titleLabel_->setTextColor(titleColor(s).value_or(fallback));
  imageView_->setImage(image(s));
  // An empty-string title hides the label just as a missing title does.
  titleLabel_->setHidden(titleLabel_->text().empty());
  imageView_->setHidden(!imageView_->image());
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

Size Button::intrinsicContentSize() const {
  Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->intrinsicContentSize();
  Size image = imageView_->image() ? imageView_->image()->size() : Size{};
  // Example: a title 40 wide and an image 20 wide give 40 + 20 + 4 = 64 before the insets; either
  // one alone gets no gap.
  double gap = (title.width > 0 && image.width > 0) ? kImageTitleSpacing : 0;
  double w = title.width + image.width + gap;
  double h = std::max(title.height, image.height);
  // Uses the size of the system font at 15 points.
  if (w == 0 && h == 0) h = Font::system(15).size;  // an empty button keeps a touchable height
  return {w + contentInsets_.left + contentInsets_.right, h + contentInsets_.top + contentInsets_.bottom};
}

void Button::layoutSubviews() {
  View::layoutSubviews();
  Rect content = bounds().inset(contentInsets_);
  Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->intrinsicContentSize();
  Size image = imageView_->image() ? imageView_->image()->size() : Size{};
  double gap = (title.width > 0 && image.width > 0) ? kImageTitleSpacing : 0;
  // The title shrinks when the button is narrower than its content.
  title.width = std::min(title.width, std::max(0.0, content.width() - image.width - gap));
  // Starts the row so that image, gap and title together sit centred on the content's midpoint.
  double x = content.midX() - (image.width + gap + title.width) / 2;
  imageView_->setFrame(Rect::make(x, content.midY() - image.height / 2, image.width, image.height));
  titleLabel_->setFrame(
      Rect::make(x + image.width + gap, content.midY() - title.height / 2, title.width, title.height));
}

}  // namespace ui
