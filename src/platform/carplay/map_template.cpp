/*
 * Draws a map template as a pass-through overlay, rebuilt from the template's buttons and
 * previewed trip on every change. Setters store state and then refresh, which rebuilds the view
 * only once it exists. Taps reach selectRouteChoice and startSelectedTrip through weak pointers,
 * and those methods update the selection and tell the delegate. Layout places everything by frames
 * taken from the bounds.
 */
#include "platform/carplay/map_template.h"

#include <algorithm>

#include "platform/carplay/car_controls.h"
#include "platform/carplay/car_look.h"

namespace carplay {

namespace {

constexpr double kPanelWidth = 310;
constexpr double kPanelTitleHeight = 40;
constexpr double kGoHeight = 56;

// A route of the preview panel: summary over detail, the whole row one touch target.
std::shared_ptr<ui::View> makeRouteRow(const RouteChoice& choice, std::size_t index, bool selected,
                                       std::function<void()> onTap) {
  auto row = std::make_shared<ui::View>();
  // Only the selected row gets the highlight fill and a 3-point accent border.
  row->setBackgroundColor(selected ? look::kRowHighlight : ui::Color::clear());
  row->layer().setCornerRadius(look::kCornerRadius);
  if (selected) {
    row->layer().setBorderWidth(3);
    row->layer().setBorderColor(look::kAccent);
  }
  auto summary = makeCarLabel(look::rowFont(), look::kText);
  summary->setText(choice.summary);
  summary->setFrame({{14, 6}, {kPanelWidth - 48, 28}});
  auto detail = makeCarLabel(look::detailFont(), look::kDimText);
  detail->setText(choice.detail);
  detail->setFrame({{14, 34}, {kPanelWidth - 48, 22}});
  // An invisible button covering the whole 290 by 64 row. It is added last, so it sits above both
  // labels and takes the tap.
  auto touch = ui::Button::make(ui::ButtonType::custom);
  touch->setDebugName("routeChoice" + std::to_string(index + 1));  // counted from 1, as rows are
  touch->setFrame({{0, 0}, {kPanelWidth - 20, look::kRowHeight}});
  touch->addTarget(ui::ControlEvent::touchUpInside, [onTap = std::move(onTap)](ui::Control&) { onTap(); });
  row->addSubview(summary);
  row->addSubview(detail);
  row->addSubview(touch);
  return row;
}

}  // namespace

// Rebuilt from the template whenever it changes; placed by frames for the 800 x 480 screen and
// any other size alike.
class MapTemplate::View : public PassThroughView {
 public:
  explicit View(std::weak_ptr<MapTemplate> owner) : owner_(std::move(owner)) {}

  // Starts from nothing: every subview and button list is cleared, so a template that has gone
  // away leaves an empty overlay.
  void rebuild() {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    leading_.clear();
    trailing_.clear();
    mapButtons_.clear();
    panel_.reset();
    auto owner = owner_.lock();
    if (!owner) return;
    for (const auto& button : owner->leading_) leading_.push_back(add(makeCarButton(button)));
    for (const auto& button : owner->trailing_) trailing_.push_back(add(makeCarButton(button)));
    for (const auto& button : owner->mapButtons_) {
      auto made = makeCarButton(button);
      // Map buttons get larger titles and no content insets, to fit the 56-point squares that
      // layout gives them.
      made->titleLabel()->setFont(ui::Font::system(28, ui::FontWeight::bold));
      made->setContentEdgeInsets({});
      mapButtons_.push_back(add(made));
    }
    if (owner->trip_) buildPanel(*owner);
    setNeedsLayout();
  }

  void layoutSubviews() override {
    const ui::Rect area = bounds();
    double x = look::kMargin;
    // Leading buttons run rightward from the margin, each at least 56 wide. Two buttons with
    // intrinsic widths 40 and 80 land at x 10 and x 76.
    for (const auto& button : leading_) {
      const double width = std::max(look::kMapButtonSize, button->intrinsicContentSize().width);
      button->setFrame({{x, look::kMargin}, {width, look::kButtonHeight}});
      x += width + look::kMargin;
    }
    x = area.size.width - look::kMargin;
    // Trailing buttons run right to left from width minus 10, so on an 800-wide screen the first
    // 56-wide button sits at x 734.
    for (const auto& button : trailing_) {
      const double width = std::max(look::kMapButtonSize, button->intrinsicContentSize().width);
      x -= width;
      button->setFrame({{x, look::kMargin}, {width, look::kButtonHeight}});
      x -= look::kMargin;
    }
    double y = area.size.height - look::kMargin;
    // Map buttons stack upward from the bottom, with the last button lowest. On a 480-tall screen
    // it spans 414 to 470, and the one before it spans 348 to 404.
    for (auto it = mapButtons_.rbegin(); it != mapButtons_.rend(); ++it) {
      y -= look::kMapButtonSize;
      (*it)->setFrame({{area.size.width - look::kMargin - look::kMapButtonSize, y},
                       {look::kMapButtonSize, look::kMapButtonSize}});
      y -= look::kMargin;
    }
    if (panel_) {
      const double top = look::kBarHeight + look::kMargin;
      // The panel sits below the 62-point top band and is clipped to the space left, so on a
      // 480-point screen it is at most 408 tall.
      const double height = std::min(area.size.height - top - look::kMargin, panelHeight_);
      panel_->setFrame({{look::kMargin, top}, {kPanelWidth, height}});
    }
    PassThroughView::layoutSubviews();
  }

 private:
  std::shared_ptr<ui::Button> add(std::shared_ptr<ui::Button> button) {
    addSubview(button);
    return button;
  }

  void buildPanel(MapTemplate& owner) {
    panel_ = std::make_shared<ui::View>();
    panel_->setDebugName("tripPreviewPanel");
    panel_->setBackgroundColor(look::kPanel);
    panel_->layer().setCornerRadius(look::kCornerRadius + 4);
    auto title = makeCarLabel(look::titleFont(), look::kText);
    title->setText(owner.trip_->destinationName);
    title->setFrame({{16, 8}, {kPanelWidth - 32, kPanelTitleHeight - 8}});
    panel_->addSubview(title);
    double y = kPanelTitleHeight;
    std::weak_ptr<MapTemplate> weak = owner_;
    for (std::size_t i = 0; i < owner.trip_->routeChoices.size(); ++i) {
      // Each handler holds the template weakly and the row index by value, so a tap after the
      // template is gone does nothing.
      auto row = makeRouteRow(owner.trip_->routeChoices[i], i, i == owner.selected_, [weak, i] {
        if (auto map = weak.lock()) map->selectRouteChoice(i);
      });
      row->setFrame({{10, y}, {kPanelWidth - 20, look::kRowHeight}});
      panel_->addSubview(row);
      y += look::kRowHeight + 4;
    }
    // With no routes the panel is just its title: 40 + 4 = 44 points.
    panelHeight_ = y + 4;
    // Go appears only when there is a route to start. With three routes it sits at y 250 and the
    // panel is 244 + 6 + 56 + 10 = 316 tall.
    if (!owner.trip_->routeChoices.empty()) {
      auto go = makeCarButton("Go", "goButton", look::kGo, [weak] {
        if (auto map = weak.lock()) map->startSelectedTrip();
      });
      go->titleLabel()->setFont(ui::Font::system(24, ui::FontWeight::heavy));
      go->setFrame({{10, y + 6}, {kPanelWidth - 20, kGoHeight}});
      panel_->addSubview(go);
      panelHeight_ = y + 6 + kGoHeight + 10;
    }
    addSubview(panel_);
  }

  std::weak_ptr<MapTemplate> owner_;
  std::vector<std::shared_ptr<ui::Button>> leading_;
  std::vector<std::shared_ptr<ui::Button>> trailing_;
  std::vector<std::shared_ptr<ui::Button>> mapButtons_;
  std::shared_ptr<ui::View> panel_;
  double panelHeight_ = 0;
};

std::shared_ptr<ui::View> MapTemplate::makeView() {
  // shared_from_this needs the template to be owned by a shared_ptr already. The view holds the
  // template weakly and is built at once.
  auto view = std::make_shared<View>(std::static_pointer_cast<MapTemplate>(shared_from_this()));
  view->rebuild();
  return view;
}

void MapTemplate::refresh() {
  // Before the view exists nothing is drawn; makeView later builds from the stored state.
  if (hasView()) std::static_pointer_cast<View>(view())->rebuild();
}

void MapTemplate::setLeadingNavigationBarButtons(std::vector<BarButton> buttons) {
  leading_ = std::move(buttons);
  refresh();
}

void MapTemplate::setTrailingNavigationBarButtons(std::vector<BarButton> buttons) {
  trailing_ = std::move(buttons);
  refresh();
}

void MapTemplate::setMapButtons(std::vector<MapButton> buttons) {
  mapButtons_ = std::move(buttons);
  refresh();
}

void MapTemplate::showTripPreviews(std::vector<Trip> trips) {
  // An empty list hides the panel. Otherwise only the first trip is kept, and any later trips are
  // dropped.
  if (trips.empty()) return hideTripPreviews();
  trip_ = std::move(trips.front());
  selected_ = 0;
  refresh();
}

void MapTemplate::hideTripPreviews() {
  trip_.reset();
  selected_ = 0;
  refresh();
}

void MapTemplate::selectRouteChoice(std::size_t index) {
  // Taps with no preview, or past the last route, are ignored. The panel is redrawn with the new
  // highlight before the delegate hears.
  if (!trip_ || index >= trip_->routeChoices.size()) return;
  selected_ = index;
  refresh();
  if (auto d = delegate()) d->selectedPreview(*this, *trip_, index);
}

void MapTemplate::startSelectedTrip() {
  // With no routes there is nothing to start, and the delegate is not told.
  if (!trip_ || trip_->routeChoices.empty()) return;
  // The delegate may hide the previews: it gets its own copy of the trip.
  const Trip trip = *trip_;
  if (auto d = delegate()) d->startedTrip(*this, trip, selected_);
}

}  // namespace carplay
