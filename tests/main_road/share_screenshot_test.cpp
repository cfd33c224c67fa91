// The share button: the map captured without the controls, captioned, written as a PNG to the
// temporary folder and offered in the share sheet.
#include <fstream>
#include <iterator>

#include "app/MapScreen/shared_picture_name.h"
#include "main_road/main_road_fixture.h"
#include "platform/foundation/date.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/uuid.h"
#include "platform/render/draw_capture.h"
#include "platform/render/text.h"
#include "platform/ui/activity_view_controller.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view_lookup.h"

namespace vendrosk::testing {
namespace {

const MapStyle& styleNamed(const std::string& name) {
  for (const auto& style : allStyles()) {
    if (style.name == name) return style;
  }
  throw std::runtime_error("no style " + name);
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool near(const ui::Color& a, const ui::Color& b, double tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

class ShareScreenshotTest : public MainRoadTest {
 protected:
  void TearDown() override {
    foundation::TimeZone::setCurrent(foundation::TimeZone::system());
    MainRoadTest::TearDown();
  }

  // The hidden flags of every overlay the capture hides, in a fixed order.
  std::vector<bool> overlayFlags() {
    AdvancedViewControllerTestApi inside(screen());
    return {inside.buttonStackView()->isHidden(),     inside.searchBarContainer()->isHidden(),
            inside.actionButtonsStack()->isHidden(),  inside.stylePillView()->isHidden(),
            inside.centerCursorView()->isHidden(),    inside.hudView()->isHidden(),
            inside.carPlayIndicatorView()->isHidden()};
  }

  // The user taps the share button; the sheet has come up when this returns.
  std::shared_ptr<ui::ActivityViewController> tapShare() {
    auto button = ui::findVisibleView(window(), "shareButton");
    EXPECT_TRUE(button) << "the share button is not on screen";
    if (!button) return nullptr;
    ui::TouchInjector(window()).tap(ui::tapPoint(*button));
    advance(ui::ViewController::kTransitionDuration);
    return std::dynamic_pointer_cast<ui::ActivityViewController>(screen().presentedViewController());
  }
  void tapView(const std::string& name) {
    auto view = ui::findVisibleView(window(), name);
    ASSERT_TRUE(view) << name << " is not on screen";
    ui::TouchInjector(window()).tap(ui::tapPoint(*view));
  }

  static std::filesystem::path sharedFile(const ui::ActivityViewController& sheet) {
    EXPECT_EQ(sheet.activityItems().size(), 1u);
    const auto* file = std::get_if<std::filesystem::path>(&sheet.activityItems().at(0));
    EXPECT_TRUE(file) << "the sheet was given an image, not a file";
    return file ? *file : std::filesystem::path();
  }
};

TEST_F(ShareScreenshotTest, OverlaysComeBackExactlyAsTheyWereWithAndWithoutARoutePreview) {
  mapWithFixAt("stadium");
  // The car badge shows: it is one of the overlays the capture hides.
  foundation::NotificationCenter::defaultCenter().post(kCarPlayConnectionChanged, true);
  const auto browsing = overlayFlags();
  EXPECT_EQ(browsing, (std::vector<bool>{true, false, false, false, false, false, false}));
  auto sheet = tapShare();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(overlayFlags(), browsing);
  EXPECT_EQ(env.analytics.names().back(), "share_screenshot_tapped");
  EXPECT_FALSE(env.analytics.events().back().parameters.has_value());
  sheet->close();
  advance(ui::ViewController::kTransitionDuration);
  EXPECT_EQ(screen().presentedViewController(), nullptr);

  requestAndWait(kPlaces.at("larvotto"));
  ASSERT_TRUE(screen().navigationRoutes());
  const auto previewing = overlayFlags();
  EXPECT_EQ(previewing, (std::vector<bool>{false, true, false, false, true, false, false}));
  ASSERT_TRUE(tapShare());
  EXPECT_EQ(overlayFlags(), previewing);
}

// The picture is the map view's own drawing (route included) everywhere but the caption card:
// none of the controls, the head-up display or the car badge that are on screen.
TEST_F(ShareScreenshotTest, ThePngShowsTheMapAndTheThemedCaptionAndNoControls) {
  mapWithFixAt("stadium", styleNamed("Western").url);
  foundation::NotificationCenter::defaultCenter().post(kCarPlayConnectionChanged, true);
  requestAndWait(kPlaces.at("larvotto"));
  window().layoutNow();
  const double scale = window().displayEnvironment().scale();
  const ui::PixelBuffer onScreen = ui::renderToPixels(window(), scale);
  const ui::PixelBuffer mapOnly = ui::renderToPixels(*screen().navigationMapView(), scale);

  ui::DrawCapture capture;
  auto sheet = tapShare();
  ASSERT_TRUE(sheet);
  auto picture = ui::Image::fromPngFile(sharedFile(*sheet).string(), scale);
  ASSERT_TRUE(picture) << "the written file is not a PNG";
  EXPECT_EQ(picture->size(), window().bounds().size);
  const ui::PixelBuffer& pixels = picture->pixels();

  // Caption "Western · Vendrosk" in the theme's font at 18 and accent colour, on a pill.
  const std::string caption = "Western \u00B7 Vendrosk";
  const auto texts = capture.commands(ui::DrawCommand::Kind::text);
  auto text = std::find_if(texts.begin(), texts.end(), [&](const auto& c) { return c.text == caption; });
  ASSERT_NE(text, texts.end());
  ASSERT_TRUE(text->font);
  EXPECT_EQ(text->font->name, "AmericanTypewriter-Bold");
  EXPECT_EQ(text->font->size, 18);
  EXPECT_EQ(text->color, ui::Color::rgba(0.98, 0.85, 0.45, 1));
  const ui::Size measured = ui::measureText(caption, *text->font);
  const double height = window().bounds().height();
  const ui::Rect card =
      ui::Rect::make(16, height - measured.height - 32, measured.width + 16, measured.height + 16);
  EXPECT_NEAR(text->bounds.minX(), card.minX() + 8, 0.01);
  EXPECT_NEAR(text->bounds.minY(), card.minY() + 8, 0.01);
  const auto strokes = capture.commands(ui::DrawCommand::Kind::stroke);
  EXPECT_TRUE(std::any_of(strokes.begin(), strokes.end(), [&](const auto& c) {
    return c.bounds == card && c.lineWidth == 2 && c.color == ui::Color::rgba(0.78, 0.62, 0.30, 0.95);
  }));

  // In the pixels: the fill between the pill's left edge and the text is the dark brown at 0.85
  // over the map; the top edge of the pill is the border colour; the text shows the accent.
  const auto at = [&](double x, double y) {
    return pixels.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
  };
  const ui::Color fill = at(card.minX() + 5, card.midY());
  const ui::Color brown = ui::Color::rgba(0.20, 0.13, 0.07, 1);
  EXPECT_TRUE(fill.red >= brown.red * 0.85 - 0.01 && fill.red <= brown.red * 0.85 + 0.16 &&
              fill.green >= brown.green * 0.85 - 0.01 && fill.green <= brown.green * 0.85 + 0.16 &&
              fill.blue >= brown.blue * 0.85 - 0.01 && fill.blue <= brown.blue * 0.85 + 0.16)
      << fill.red << " " << fill.green << " " << fill.blue;
  EXPECT_TRUE(near(at(card.midX(), card.minY()), ui::Color::rgba(0.78, 0.62, 0.30, 1), 0.06));
  int accent = 0;
  for (double x = card.minX() + 8; x < card.maxX() - 8; x += 1 / scale) {
    for (double y = card.minY() + 8; y < card.maxY() - 8; y += 1 / scale) {
      if (near(at(x, y), ui::Color::rgba(0.98, 0.85, 0.45, 1), 0.06)) ++accent;
    }
  }
  EXPECT_GT(accent, 100);

  // Everywhere else: exactly the map view's own picture, though the screen shows the controls.
  const ui::Rect cardArea = card.inset({-2, -2, -2, -2});
  int differsFromMap = 0, controlsOnScreen = 0;
  for (int y = 0; y < pixels.height(); y += 2) {
    for (int x = 0; x < pixels.width(); x += 2) {
      if (cardArea.contains(ui::Point{x / scale, y / scale})) continue;
      const ui::Color mapPixel = mapOnly.pixel(x, y);
      if (!near(pixels.pixel(x, y), mapPixel, 0.01)) ++differsFromMap;
      if (!near(onScreen.pixel(x, y), mapPixel, 0.01)) ++controlsOnScreen;
    }
  }
  EXPECT_EQ(differsFromMap, 0);
  EXPECT_GT(controlsOnScreen, 5000);  // the comparison has something to find
}

TEST_F(ShareScreenshotTest, WithoutTheThemeFontTheCaptionIsInTheBoldSystemFont) {
  ui::Font::setMissingForTesting("AmericanTypewriter-Bold", true);
  mapWithFixAt("stadium", styleNamed("Western").url);
  ui::DrawCapture capture;
  ASSERT_TRUE(tapShare());
  ui::Font::setMissingForTesting("AmericanTypewriter-Bold", false);
  const auto texts = capture.commands(ui::DrawCommand::Kind::text);
  auto text = std::find_if(texts.begin(), texts.end(),
                           [](const auto& c) { return c.text == "Western \u00B7 Vendrosk"; });
  ASSERT_NE(text, texts.end());
  EXPECT_EQ(text->font, ui::Font::system(18, ui::FontWeight::bold));
}

TEST_F(ShareScreenshotTest, TheFileNameCarriesAppStyleLocalTimeAndSixCharactersOfAFreshUuid) {
  foundation::Bundle::main().setInfoValue("CFBundleDisplayName", foundation::InfoValue{std::int64_t{7}});
  mapWithFixAt("stadium", styleNamed("Spider In New York").url);
  // 05:06:07 on the fourth of March in a zone one hour east of Greenwich.
  foundation::TimeZone::setCurrent(foundation::TimeZone::fixed(3600));
  foundation::ScopedDateBase clock{foundation::Date::fromUnixSeconds(1772597167 - queue().now())};
  foundation::ScopedUUIDGenerator ids{
      [] { return *foundation::UUID::parse("a1b2c3d4-0000-4000-8000-000000000000"); }};
  auto sheet = tapShare();
  ASSERT_TRUE(sheet);
  // The display name is not a string, so the bundle name is used.
  EXPECT_EQ(sharedFile(*sheet), env.root / "tmp" / "Vendrosk-Spider-In-New-York-20260304-050607-A1B2C3.png");
  EXPECT_EQ(filesIn(env.root / "tmp"), std::vector{sharedFile(*sheet)});
}

TEST(SharedPictureNameTest, FileNameComponentsKeepLettersMarksAndDigitsOfAnyScript) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Spider In New York", "Spider-In-New-York"},
      {"8-bit", "8-bit"},
      {"Default", "Default"},
      {"Café Crème", "Café-Crème"},
      {"Cafe\u0301", "Cafe\u0301"},  // a combining accent stays with its letter
      {"  San  Andreas!! ", "San-Andreas"},
      {"a/b\\c:d", "a-b-c-d"},
      {"東京 マップ", "東京-マップ"},
      {"\U0001F697 Drive", "Drive"},
      {"--", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(fileNameComponent(text), expected) << text;
}

TEST_F(ShareScreenshotTest, AnUnwritableTemporaryFolderOffersTheImageItself) {
  mapWithFixAt("stadium");
  // A file where the temporary folder should be: no write can succeed there.
  std::ofstream(env.root / "blocked") << "not a folder";
  foundation::paths::ScopedOverrides paths{{.home = env.root / "home",
                                            .temporary = env.root / "blocked" / "tmp",
                                            .pictures = env.root / "pictures"}};
  auto sheet = tapShare();
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->activityItems().size(), 1u);
  const auto* image = std::get_if<ui::ImagePtr>(&sheet->activityItems()[0]);
  ASSERT_TRUE(image && *image);
  EXPECT_EQ((*image)->size(), window().bounds().size);
  EXPECT_EQ((*image)->scale(), window().displayEnvironment().scale());

  // It can still be kept: Save to Pictures writes it.
  tapView(ui::ActivityViewController::kSaveButtonName);
  EXPECT_EQ(filesIn(env.root / "pictures"), std::vector{env.root / "pictures" / "Picture.png"});
}

TEST_F(ShareScreenshotTest, SaveToPicturesTwiceKeepsTwoCopiesAndCloseDismisses) {
  mapWithFixAt("stadium");
  auto sheet = tapShare();
  ASSERT_TRUE(sheet);
  const auto shared = sharedFile(*sheet);
  auto name = ui::findVisibleView(window(), "sharedFileNameLabel");
  ASSERT_TRUE(name);
  EXPECT_EQ(std::static_pointer_cast<ui::Label>(name)->text(), shared.filename().string());

  tapView(ui::ActivityViewController::kSaveButtonName);
  tapView(ui::ActivityViewController::kSaveButtonName);
  const auto pictures = env.root / "pictures";
  const std::string stem = shared.stem().string();
  EXPECT_EQ(filesIn(pictures), (std::vector{pictures / (stem + " (2).png"), pictures / (stem + ".png")}));
  EXPECT_EQ(sheet->savedFiles(), (std::vector{pictures / (stem + ".png"), pictures / (stem + " (2).png")}));
  for (const auto& copy : filesIn(pictures)) EXPECT_EQ(fileBytes(copy), fileBytes(shared));
  EXPECT_EQ(sheet->statusMessage(), "Saved to Pictures as " + stem + " (2).png");

  tapView(ui::ActivityViewController::kCloseButtonName);
  advance(ui::ViewController::kTransitionDuration);
  EXPECT_EQ(screen().presentedViewController(), nullptr);
  // The copies stay; the sheet's own file goes with the sheet.
  EXPECT_FALSE(std::filesystem::exists(shared));
  EXPECT_EQ(filesIn(pictures).size(), 2u);

  // Dismissed any other way (a tap beside it), a sheet takes its file with it too.
  sheet = tapShare();
  ASSERT_TRUE(sheet);
  const auto second = sharedFile(*sheet);
  EXPECT_TRUE(std::filesystem::exists(second));
  screen().dismiss(true);
  advance(ui::ViewController::kTransitionDuration);
  EXPECT_EQ(screen().presentedViewController(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(ShareScreenshotTest, OnAPadTheSheetPointsAtTheShareButton) {
  env.defaults().set(settings_key::kHasCompletedOnboarding, true);
  app = std::make_unique<VendroskApp>();
  app->launch(ui::DisplayEnvironment::pad());
  advance(VendroskApp::kSplashSeconds);
  queue().runUntilIdle();
  window().layoutNow();
  auto sheet = tapShare();
  ASSERT_TRUE(sheet);
  auto button = AdvancedViewControllerTestApi(screen()).shareButton();
  auto* popover = sheet->popoverPresentationController();
  ASSERT_TRUE(popover);
  EXPECT_EQ(popover->sourceView.lock(), button);
  EXPECT_EQ(popover->sourceRect, button->bounds());
  // Shown as a popover beside the button, not as a sheet across the screen.
  const ui::Rect frame = sheet->view()->frame();
  EXPECT_LT(frame.width(), window().bounds().width());
  const ui::Rect anchor = windowFrame(*button);
  EXPECT_TRUE(frame.minY() >= anchor.maxY() - 0.5 || frame.maxY() <= anchor.minY() + 0.5);
}

}  // namespace
}  // namespace vendrosk::testing
