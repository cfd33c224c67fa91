/*
 * Runs the new onboarding flow. pageIndex chooses the page shown: pages 0 to 3 move on with
 * advancePage, and any higher index is the style picker, which calls completeOnboarding. Once on
 * screen, the view builds the next page after kPreparationDelay and renders its cached shadow
 * pictures one per kPreparationStep; takePage uses that page when its index matches, else builds a
 * fresh one. didMoveToWindow starts the flow and this look-ahead when a window is gained, and
 * stops pending steps when it is lost. Completion writes the chosen style and the completed flag
 * to user defaults, then sets the bindings.
 */
#include "app/Onboarding/new_onboarding_view.h"

#include <algorithm>

#include "app/App/settings_keys.h"
#include "app/Onboarding/onb_car_play_page.h"
#include "app/Onboarding/onb_hero_page.h"
#include "app/Onboarding/onb_navigation_page.h"
#include "app/Onboarding/onb_rate_page.h"
#include "app/Onboarding/onb_style_selection_page.h"
#include "app/Onboarding/onboarding_page_kit.h"
#include "app/Styles/style_catalogue.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/declarative/cached_shadow.h"
#include "platform/ui/haptics.h"

namespace vendrosk {

namespace {
constexpr std::string_view kSpiderStyleName = "Spider In New York";
}  // namespace

NewOnboardingView::NewOnboardingView(ui::declarative::Binding<bool> isOnboardingComplete,
                                     std::optional<ui::declarative::Binding<bool>> justFinishedOnboarding,
                                     int initialPage, MapStyle initialStyle)
    : pageIndex(initialPage),
      isOnboardingComplete_(std::move(isOnboardingComplete)),
      justFinishedOnboarding_(std::move(justFinishedOnboarding)),
      selectedStyle_(std::move(initialStyle)) {
  setDebugName("onboarding");
  addSubview(group_);
  // The first page is built directly; look-ahead only begins in didMoveToWindow.
  group_->setContent(makePage(pageIndex.get()));
  // The group carries the page index as its identity: a new index brings a new page.
  pageIndex.observe([this](int index) {
    // Only the page's arrival is animated (its fade), not the setting up of its contents.
    std::shared_ptr<ui::View> next;
    ui::performWithoutAnimation([&] { next = takePage(index); });
    group_->setContent(std::move(next));
    // The following page is prepared only while on screen; otherwise didMoveToWindow starts it on
    // arrival.
    if (onScreen_) prepareAhead(index + 1);
  });
}

std::vector<MapStyle> NewOnboardingView::onboardingStyles() {
  return onboardingStyles(allStyles());
}

std::vector<MapStyle> NewOnboardingView::onboardingStyles(const std::vector<MapStyle>& catalogue) {
  // Takes the first 4 styles, or all of them when there are fewer: 10 styles give 4, 3 give 3.
  std::vector<MapStyle> list(catalogue.begin(),
                             catalogue.begin() + (catalogue.size() < 5 ? catalogue.size() : 4));
  const auto spider = std::find_if(catalogue.begin(), catalogue.end(),
                                   [](const MapStyle& s) { return s.name == kSpiderStyleName; });
  // The named style is appended when it exists and its id is not already among those taken, so the
  // list holds at most 5 styles.
  if (spider == catalogue.end()) return list;
  if (std::none_of(list.begin(), list.end(), [&](const MapStyle& s) { return s.id == spider->id; }))
    list.push_back(*spider);
  return list;
}

ui::declarative::Binding<MapStyle> NewOnboardingView::selectedStyleBinding() {
  // The binding reads and writes selectedStyle_ directly, so the style page and completeOnboarding
  // see the same choice.
  return {[this] { return selectedStyle_; }, [this](const MapStyle& style) { selectedStyle_ = style; }};
}

std::shared_ptr<ui::View> NewOnboardingView::makePage(int index) {
  // Every page before the last gets the same advance callback; any index past 3 falls to the style
  // selection page.
  auto advance = [this] { advancePage(); };
  switch (index) {
    case 0:
      return std::make_shared<OnbHeroPage>(advance);
    case 1:
      return std::make_shared<OnbNavigationPage>(advance);
    case 2:
      return std::make_shared<OnbCarPlayPage>(advance);
    case 3:
      return std::make_shared<OnbRatePage>(advance);
    default:
      return std::make_shared<OnbStyleSelectionPage>(onboardingStyles(), selectedStyleBinding(),
                                                     [this] { completeOnboarding(); });
  }
}

std::shared_ptr<ui::View> NewOnboardingView::takePage(int index) {
  // Pending steps are cancelled before the prepared page is taken, so they cannot replace
  // prepared_ afterwards. A page prepared for another index is dropped, and a new one is made.
  preparation_.stopAll();
  auto page = std::move(prepared_);
  const bool ready = page && preparedIndex_ == index;
  preparedIndex_ = -1;
  return ready ? page : makePage(index);
}

namespace {
// The shadow pictures under `view`, inner ones first (an outer picture draws the inner ones).
void collectShadows(const std::shared_ptr<ui::View>& view, std::vector<std::weak_ptr<ui::View>>& out) {
  // Children are visited before the view itself, which gives the inner-first order.
  for (const auto& subview : view->subviews()) collectShadows(subview, out);
  if (dynamic_cast<ui::declarative::CachedShadowView*>(view.get())) out.push_back(view);
}
}  // namespace

void NewOnboardingView::prepareAhead(int index) {
  // Starting over drops any earlier prepared page and its pending steps; past the last page
  // nothing is prepared.
  preparation_.stopAll();
  prepared_.reset();
  preparedIndex_ = -1;
  if (index >= kPageCount) return;
  preparation_.after(kPreparationDelay, [this, index] {
    std::shared_ptr<ui::View> page;
    ui::performWithoutAnimation([&] {
      page = makePage(index);
      // The page is sized to the group and laid out now, with animations off, so that work is done
      // before it is shown.
      page->setFrame(group_->bounds());
      page->layoutIfNeeded();
    });
    prepared_ = page;
    preparedIndex_ = index;
    // Shadows are held weakly: if takePage discards the prepared page, its pending pictures fail
    // to lock and are skipped.
    std::vector<std::weak_ptr<ui::View>> shadows;
    collectShadows(page, shadows);
    preparation_.after(kPreparationStep, [this, shadows = std::move(shadows)]() mutable {
      preparePictures(std::move(shadows));
    });
  });
}

void NewOnboardingView::preparePictures(std::vector<std::weak_ptr<ui::View>> pending) {
  // One picture per frame, so that no frame of the page on screen carries more than one.
  while (!pending.empty()) {
    auto view = pending.front().lock();
    pending.erase(pending.begin());
    auto* shadow = dynamic_cast<ui::declarative::CachedShadowView*>(view.get());
    // Views that are gone, or whose preparePicture returns false, are passed over in the same
    // pass; the loop stops after the first that returns true.
    if (shadow && shadow->preparePicture()) break;
  }
  // What remains is scheduled one step later, so three shadows that each draw a picture take three
  // steps.
  if (pending.empty()) return;
  preparation_.after(kPreparationStep,
                     [this, rest = std::move(pending)]() mutable { preparePictures(std::move(rest)); });
}

void NewOnboardingView::startOnboarding() {
  // didMoveToWindow calls this on every arrival on screen, so the event is logged and
  // selectedStyle_ is reset each time.
  analytics::Analytics::logEvent("onboarding_started", analytics::Parameters{{"flavor", "new"}});
  // The stored choice, else the catalogue's first style.
  if (const MapStyle* stored = styleWithURL(selectedStyleURL())) {
    selectedStyle_ = *stored;
    return;
  }
  const auto offered = onboardingStyles();
  // With an empty catalogue, selectedStyle_ keeps the value given to the constructor.
  if (!offered.empty()) selectedStyle_ = offered.front();
}

void NewOnboardingView::advancePage() {
  // The index changes inside an ease-in-out animation, so the observer's page swap is animated.
  // The logged page is the new index plus 1: moving from 0 to 1 logs page 2.
  ui::ImpactFeedbackGenerator(ui::ImpactStyle::medium).impactOccurred();
  ui::declarative::withAnimation(ui::declarative::easeInOut(kAdvanceDuration),
                                 [this] { pageIndex.set(pageIndex.get() + 1); });
  analytics::Analytics::logEvent(
      "onboarding_page_viewed",
      analytics::Parameters{{"page", static_cast<std::int64_t>(pageIndex.get() + 1)}});
}

void NewOnboardingView::completeOnboarding() {
  // Guarded so that repeated taps complete only once.
  if (completed_) return;
  completed_ = true;
  ui::ImpactFeedbackGenerator(ui::ImpactStyle::heavy).impactOccurred();
  // The style is copied once, so the analytics name and the stored URL come from the same style.
  const MapStyle style = selectedStyle_;
  analytics::Analytics::logEvent("onboarding_completed",
                                 analytics::Parameters{{"selected_style", style.name}, {"flavor", "new"}});
  auto& defaults = foundation::UserDefaults::standard();
  defaults.set(settings_key::kSelectedMapStyle, style.url);
  defaults.set(settings_key::kHasCompletedOnboarding, true);
  if (justFinishedOnboarding_) justFinishedOnboarding_->set(true);
  // The completed flag is set last, after the defaults are written, inside an ease-in-out
  // animation.
  auto complete = isOnboardingComplete_;
  ui::declarative::withAnimation(ui::declarative::easeInOut(kCompleteDuration), [&] { complete.set(true); });
}

void NewOnboardingView::didMoveToWindow() {
  const bool onScreen = window() != nullptr;
  // Only a change between on and off screen acts; repeated calls in the same state do nothing.
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  if (!onScreen) {
    // Leaving the window cancels pending steps but keeps any prepared page; prepareAhead drops it
    // when the view returns.
    preparation_.stopAll();
    return;
  }
  startOnboarding();
  prepareAhead(pageIndex.get() + 1);
}

void NewOnboardingView::layoutSubviews() {
  View::layoutSubviews();
  // The group fills the view at every layout, and its ground is recomputed for the current safe
  // area.
  group_->setFrame(bounds());
  // Pages stand on black reaching under the safe area; a leaving page is veiled in black.
  group_->setGround(ui::Color::black(), onboarding::underSafeArea(*group_));
}

}  // namespace vendrosk
