// The controls laid over the map: building, theming, corner radii and press feedback.
#include <algorithm>

#include "app/MapScreen/advanced_view_controller.h"
#include "app/MapScreen/press_feedback.h"
#include "app/MapScreen/theme_font.h"
#include "app/Styles/style_catalogue.h"
#include "platform/foundation/localized_string.h"
#include "platform/render/image.h"
#include "platform/ui/gesture_recognizer.h"

namespace vendrosk {

namespace {

// Holds the cursor's side only until applyCursorTheme replaces both constraints with the theme's
// cursorSize.
constexpr double kCursorInitialSize = 336;
// The round action buttons are this size by constraint; their corners follow from it, not from
// bounds their stack has not set yet when the screen first lays out.
constexpr double kActionButtonSide = 50;

// Builds one bottom-row button with neutral colours. Only its shadow and opacity differ per
// caller: start uses offset 4, opacity 0.3, radius 8, alpha 0.7, and cancel uses 2, 0.2, 6, 0.5.
std::shared_ptr<ui::Button> makeRowButton(const std::string& titleKey, ui::FontWeight weight,
                                          double shadowOffset, double shadowOpacity, double shadowRadius,
                                          double backgroundAlpha) {
  auto button = ui::Button::make(ui::ButtonType::system);
  button->setTitle(foundation::localizedString(titleKey));
  button->titleLabel()->setFont(ui::Font::system(17, weight));
  shrinkTitleToFit(*button->titleLabel());
  button->setContentEdgeInsets({14, 24, 14, 24});
  // This radius is provisional. viewDidLayoutSubviews sets the themed radius once the button has
  // bounds.
  button->layer().setCornerRadius(14);
  button->layer().setBorderWidth(1.5);
  button->layer().setShadowOffset({0, shadowOffset});
  button->layer().setShadowOpacity(shadowOpacity);
  button->layer().setShadowRadius(shadowRadius);
  // Neutral colours until the theme is applied later in the same load.
  button->setBackgroundColor(ui::Color::black().withAlpha(backgroundAlpha));
  button->setTitleColor(ui::Color::white());
  button->layer().setShadowColor(ui::Color::white());
  button->layer().setBorderColor(ui::Color::white().withAlpha(0.5));
  return button;
}

// Changes only the colours, font and border colour. Border width, shadow geometry and insets stay
// as makeRowButton set them.
void applyRowButtonTheme(ui::Button& button, ui::Color background, ui::Color title, ui::Font font,
                         ui::Color border) {
  button.setBackgroundColor(background);
  button.setTitleColor(title);
  button.titleLabel()->setFont(font);
  button.layer().setBorderColor(border);
}

}  // namespace

// Start and cancel share the row's width equally, with 16 between them. The row is inset 20 from
// each side, sits 24 above the safe-area bottom and is 56 tall.
void AdvancedViewController::buildRouteRow() {
  buttonStackView = std::make_shared<ui::StackView>();
  buttonStackView->setAxis(ui::LayoutAxis::horizontal);
  buttonStackView->setDistribution(ui::StackDistribution::fillEqually);
  buttonStackView->setSpacing(16);
  buttonStackView->setTranslatesAutoresizingMaskIntoConstraints(false);
  buttonStackView->setDebugName("buttonStackView");

  // The controller's view holds these buttons, so their targets capture the controller weakly to
  // avoid keeping it alive.
  auto weak = weakSelf();
  startButton = makeRowButton("navigation_start", ui::FontWeight::bold, 4, 0.3, 8, 0.7);
  startButton->setDebugName("startButton");
  startButton->addTarget(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
    if (auto self = weak.lock()) self->tappedStartButton(sender);
  });
  addPressFeedback(*startButton);

  cancelButton = makeRowButton("navigation_cancel", ui::FontWeight::semibold, 2, 0.2, 6, 0.5);
  cancelButton->setDebugName("cancelButton");
  cancelButton->addTarget(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
    if (auto self = weak.lock()) self->tappedCancelButton(sender);
  });
  addPressFeedback(*cancelButton);

  buttonStackView->addArrangedSubview(startButton);
  buttonStackView->addArrangedSubview(cancelButton);
  // The row is created hidden. Nothing in this method shows it.
  buttonStackView->setHidden(true);
  auto& root = view();
  root->addSubview(buttonStackView);
  ui::LayoutConstraint::activate({
      buttonStackView->bottomAnchor().equalTo(root->safeAreaLayoutGuide().bottomAnchor(), -24),
      buttonStackView->leadingAnchor().equalTo(root->leadingAnchor(), 20),
      buttonStackView->trailingAnchor().equalTo(root->trailingAnchor(), -20),
      buttonStackView->heightAnchor().equalToConstant(56),
  });
}

// The pill is pinned top-right, 40 tall and at most 200 wide. It gets the current style's content
// here, while its colours come from applyTheme.
void AdvancedViewController::buildStylePill() {
  stylePillView = std::make_shared<StylePreviewPillView>();
  stylePillView->setDebugName("stylePillView");
  auto weak = weakSelf();
  stylePillView->addTarget(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->tappedStyleButton();
  });
  auto& root = view();
  root->addSubview(stylePillView);
  ui::LayoutConstraint::activate({
      stylePillView->topAnchor().equalTo(root->safeAreaLayoutGuide().topAnchor(), 20),
      stylePillView->trailingAnchor().equalTo(root->trailingAnchor(), -20),
      stylePillView->heightAnchor().equalToConstant(40),
      stylePillView->widthAnchor().lessThanOrEqualToConstant(200),
  });
  stylePillView->updateStylePill(currentStyle());
}

// Only the column's position is constrained; its size comes from the 50-point buttons added later.
// This must run before any setup…Button, because makeActionButton appends to actionButtonsStack.
void AdvancedViewController::buildActionColumn() {
  actionButtonsStack = std::make_shared<ui::StackView>();
  actionButtonsStack->setAxis(ui::LayoutAxis::vertical);
  actionButtonsStack->setSpacing(16);
  actionButtonsStack->setAlignment(ui::StackAlignment::trailing);
  actionButtonsStack->setTranslatesAutoresizingMaskIntoConstraints(false);
  actionButtonsStack->setDebugName("actionButtonsStack");
  auto& root = view();
  root->addSubview(actionButtonsStack);
  ui::LayoutConstraint::activate({
      actionButtonsStack->trailingAnchor().equalTo(root->trailingAnchor(), -20),
      actionButtonsStack->bottomAnchor().equalTo(root->safeAreaLayoutGuide().bottomAnchor(), -100),
  });
}

// The container carries the shadow, the corner radius and, after applyTheme, the themed
// background. The search bar fills it edge to edge.
void AdvancedViewController::setupSearchBar() {
  searchBarContainer = std::make_shared<ui::View>();
  searchBarContainer->setDebugName("searchBarContainer");
  searchBarContainer->setTranslatesAutoresizingMaskIntoConstraints(false);
  searchBarContainer->setBackgroundColor(ui::Color::clear());
  searchBarContainer->layer().setCornerRadius(12);
  searchBarContainer->layer().setShadowColor(ui::Color::black());
  searchBarContainer->layer().setShadowOffset({0, -2});
  searchBarContainer->layer().setShadowOpacity(0.1);
  searchBarContainer->layer().setShadowRadius(8);

  searchBar = std::make_shared<ui::SearchBar>();
  searchBar->setDebugName("searchBar");
  searchBar->setTranslatesAutoresizingMaskIntoConstraints(false);
  searchBar->setPlaceholder(foundation::localizedString("search_placeholder"));
  searchBar->setDelegate(weakAs<ui::SearchBarDelegate>());
  searchBar->setSearchBarStyle(ui::SearchBarStyle::minimal);
  searchBar->setBackgroundImage(nullptr);
  // The bar only displays; touches reach the container.
  searchBar->setUserInteractionEnabled(false);
  const auto& field = searchBar->searchTextField();
  field->setBackgroundColor(ui::Color::clear());
  field->setBorderStyle(ui::TextBorderStyle::none);
  field->layer().setBackgroundColor(ui::Color::clear());

  // Because the bar ignores touches, this recognizer on the container is the only way a tap
  // reaches searchBarContainerTapped.
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  auto weak = weakSelf();
  tap->addTarget([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->searchBarContainerTapped();
  });
  searchBarContainer->addGestureRecognizer(tap);

  searchBarContainer->addSubview(searchBar);
  auto& root = view();
  root->addSubview(searchBarContainer);
  // The container is inset 16 from each side, sits 20 above the safe-area bottom and is 56 tall.
  // The search bar is pinned to all four of its edges.
  ui::LayoutConstraint::activate({
      searchBarContainer->leadingAnchor().equalTo(root->leadingAnchor(), 16),
      searchBarContainer->trailingAnchor().equalTo(root->trailingAnchor(), -16),
      searchBarContainer->bottomAnchor().equalTo(root->safeAreaLayoutGuide().bottomAnchor(), -20),
      searchBarContainer->heightAnchor().equalToConstant(56),
      searchBar->topAnchor().equalTo(searchBarContainer->topAnchor()),
      searchBar->leadingAnchor().equalTo(searchBarContainer->leadingAnchor()),
      searchBar->trailingAnchor().equalTo(searchBarContainer->trailingAnchor()),
      searchBar->bottomAnchor().equalTo(searchBarContainer->bottomAnchor()),
  });
}

// Binds the given member function to the button's tap through a weak controller. It fixes the side
// at kActionButtonSide and appends the button to the column, so the column's order, top to bottom,
// is the order of the setup calls.
std::shared_ptr<ui::Button> AdvancedViewController::makeActionButton(
    const char* symbol, const char* debugName, void (AdvancedViewController::*action)()) {
  auto button = ui::Button::make(ui::ButtonType::system);
  button->setDebugName(debugName);
  button->setImage(ui::Image::symbol(symbol));
  auto weak = weakSelf();
  button->addTarget(ui::ControlEvent::touchUpInside, [weak, action](ui::Control&) {
    if (auto self = weak.lock()) (self.get()->*action)();
  });
  button->layer().setShadowOffset({0, 2});
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      button->widthAnchor().equalToConstant(kActionButtonSide),
      button->heightAnchor().equalToConstant(kActionButtonSide),
  });
  actionButtonsStack->addArrangedSubview(button);
  return button;
}

void AdvancedViewController::setupShareButton() {
  shareButton =
      makeActionButton("square.and.arrow.up.fill", "shareButton", &AdvancedViewController::tappedShareButton);
}

void AdvancedViewController::setupQuestsButton() {
  questsButton =
      makeActionButton("bookmark.fill", "questsButton", &AdvancedViewController::tappedQuestsButton);
}

void AdvancedViewController::setupWaypointButton() {
  waypointButton =
      makeActionButton("mappin.and.ellipse", "waypointButton", &AdvancedViewController::tappedWaypointButton);
  // Among the action buttons only this one gets addPressFeedback. The location button instead
  // plays its press in centerOnUserLocation, and only when a location exists.
  addPressFeedback(*waypointButton);
}

void AdvancedViewController::setupLocationButton() {
  locationButton =
      makeActionButton("location.fill", "locationButton", &AdvancedViewController::centerOnUserLocation);
  // These colours are provisional: applyTheme later overrides the tint, background, shadow colour,
  // opacity and radius.
  locationButton->setTintColor(ui::Color::white());
  locationButton->setBackgroundColor(ui::Color::black().withAlpha(0.8));
  locationButton->layer().setShadowColor(ui::Color::white());
  locationButton->layer().setShadowOpacity(0.3);
  locationButton->layer().setShadowRadius(4);
}

// Width and height constraints are kept in members so applyCursorTheme can resize the cursor
// later. The theme is read here only when the style catalogue is non-empty.
void AdvancedViewController::setupCenterCursor() {
  centerCursorView = std::make_shared<ui::ImageView>();
  centerCursorView->setDebugName("centerCursorView");
  centerCursorView->setTranslatesAutoresizingMaskIntoConstraints(false);
  centerCursorView->setContentMode(ui::ContentMode::scaleAspectFit);
  // Taps pass through to the map.
  centerCursorView->setUserInteractionEnabled(false);
  centerCursorView->layer().setShadowColor(ui::Color::black());
  centerCursorView->layer().setShadowOpacity(0.3);
  centerCursorView->layer().setShadowOffset({0, 0});
  centerCursorView->layer().setShadowRadius(3);
  auto& root = view();
  root->addSubview(centerCursorView);
  cursorWidthConstraint = centerCursorView->widthAnchor().equalToConstant(kCursorInitialSize);
  cursorHeightConstraint = centerCursorView->heightAnchor().equalToConstant(kCursorInitialSize);
  ui::LayoutConstraint::activate({
      centerCursorView->centerXAnchor().equalTo(root->centerXAnchor()),
      centerCursorView->centerYAnchor().equalTo(root->centerYAnchor()),
      cursorWidthConstraint,
      cursorHeightConstraint,
  });
  if (!allStyles().empty()) applyCursorTheme(currentTheme());
}

// Does nothing before the cursor exists. Both constraints take the same cursorSize, so the cursor
// stays square. A named image is drawn in its own colours with the tint cleared; if the image is
// missing, the 64-point "scope" symbol is shown tinted with the accent colour.
void AdvancedViewController::applyCursorTheme(const StyleTheme& theme) {
  if (!centerCursorView) return;
  if (cursorWidthConstraint) cursorWidthConstraint->setConstant(theme.cursorSize);
  if (cursorHeightConstraint) cursorHeightConstraint->setConstant(theme.cursorSize);
  if (auto image = ui::Image::named(theme.cursorImageName)) {
    centerCursorView->setImage(image->withRenderingMode(ui::ImageRenderingMode::alwaysOriginal));
    centerCursorView->setTintColor(std::nullopt);
  } else {
    centerCursorView->setImage(ui::Image::symbol("scope", 64));
    centerCursorView->setTintColor(theme.uiAccentColor);
  }
}

// Each control is checked before use, so this works whether or not a given builder has run. It
// ends with setNeedsLayout so viewDidLayoutSubviews recomputes the corner radii for the new theme.
void AdvancedViewController::applyTheme() {
  const StyleTheme& theme = currentTheme();
  if (stylePillView) stylePillView->apply(theme);

  // The border width is set here because makeActionButton gives these buttons none. Their shadow
  // offset of 2 stays from makeActionButton.
  for (const auto& button : {locationButton, questsButton, shareButton, waypointButton}) {
    if (!button) continue;
    button->setBackgroundColor(theme.uiBackgroundColor);
    button->setTintColor(theme.uiAccentColor);
    button->layer().setBorderWidth(1.5);
    button->layer().setBorderColor(theme.uiBorderColor);
    button->layer().setShadowColor(theme.uiAccentColor);
    button->layer().setShadowOpacity(0.35);
    button->layer().setShadowRadius(6);
  }

  applyCursorTheme(theme);
  // Runs after applyCursorTheme, so the cursor's shadow takes the theme's background colour rather
  // than the black from setup.
  if (centerCursorView) centerCursorView->layer().setShadowColor(theme.uiBackgroundColor);

  // Start is filled with the accent colour and uses the on-accent title colour. Cancel is filled
  // with the background colour and uses the text colour. Save-waypoint is filled with the
  // background colour and uses the accent for its title.
  if (startButton) {
    applyRowButtonTheme(*startButton, theme.uiAccentColor, theme.uiOnAccentColor,
                        themeFont(theme, 17, ui::FontWeight::bold), theme.uiBorderColor);
    startButton->layer().setShadowColor(theme.uiAccentColor);
  }
  if (cancelButton) {
    applyRowButtonTheme(*cancelButton, theme.uiBackgroundColor, theme.uiTextColor,
                        themeFont(theme, 17, ui::FontWeight::semibold), theme.uiBorderColor);
    cancelButton->layer().setShadowColor(theme.uiBorderColor);
  }
  if (saveWaypointButton) {
    applyRowButtonTheme(*saveWaypointButton, theme.uiBackgroundColor, theme.uiAccentColor,
                        themeFont(theme, 17, ui::FontWeight::semibold), theme.uiBorderColor);
  }

  if (searchBarContainer) {
    searchBarContainer->setBackgroundColor(theme.uiBackgroundColor);
    searchBarContainer->layer().setBorderWidth(1.5);
    searchBarContainer->layer().setBorderColor(theme.uiBorderColor);
    searchBarContainer->layer().setShadowColor(theme.uiAccentColor);
  }
  if (searchBar) {
    const auto& field = searchBar->searchTextField();
    const ui::Font font = themeFont(theme, 15, ui::FontWeight::medium);
    field->setAttributedPlaceholder(foundation::localizedString("search_placeholder"),
                                    theme.uiTextColor.withAlpha(0.7), font);
    field->setTextColor(theme.uiTextColor);
    field->setFont(font);
    if (const auto& magnifier = field->leftView()) magnifier->setTintColor(theme.uiAccentColor);
    // The field and its layer are cleared again, so the container's themed background shows
    // through the search bar.
    field->setBackgroundColor(ui::Color::clear());
    field->layer().setBackgroundColor(ui::Color::clear());
  }

  if (carPlayIndicatorView) carPlayIndicatorView->apply(theme);
  if (hudView) hudView->apply(theme);
  view()->setNeedsLayout();
}

// Row buttons and the search container derive their radius from their laid-out bounds. For
// example, a button 56 tall and 160 wide passes 28 as the last argument to cornerRadius.
void AdvancedViewController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  const StyleTheme& theme = currentTheme();
  const auto halfOfSmaller = [](const ui::View& v) {
    return std::min(v.bounds().width(), v.bounds().height()) / 2;
  };
  for (const auto& button : {startButton, cancelButton, saveWaypointButton}) {
    if (!button) continue;
    button->layer().setCornerRadius(cornerRadius(&theme, 14, 2, halfOfSmaller(*button)));
    button->setClipsToBounds(true);
  }
  // The action buttons use the constant side rather than their bounds: half is 25, passed as both
  // the base and the last argument.
  for (const auto& button : {locationButton, shareButton, questsButton, waypointButton}) {
    if (!button) continue;
    const double half = kActionButtonSide / 2;
    button->layer().setCornerRadius(cornerRadius(&theme, half, 4, half));
    button->setClipsToBounds(true);
  }
  if (searchBarContainer)
    searchBarContainer->layer().setCornerRadius(
        cornerRadius(&theme, 14, 2, halfOfSmaller(*searchBarContainer)));
}

}  // namespace vendrosk
