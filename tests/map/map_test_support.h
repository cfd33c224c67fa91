#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kits/map/map_view.h"
#include "platform/foundation/main_queue.h"
#include "platform/render/graphics_context.h"
#include "platform/ui/renderer.h"

namespace maptest {

inline const char* kWesternURI = "mapbox://styles/morvena/cmoz0wn5h002e01s77lge5s51";
inline const location::Coordinate kCasinoSquare{43.7390, 7.4275};

// Every map test runs on the virtual clock and starts from an empty queue.
class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::MainQueue::main().useVirtualClock();
    foundation::MainQueue::main().clear();
  }
  void TearDown() override { foundation::MainQueue::main().clear(); }

  // A phone-sized map view on the casino square at street zoom with the Western design loaded.
  std::shared_ptr<mapkit::MapView> makeMapView(double zoom = 17) {
    auto view = std::make_shared<mapkit::MapView>(ui::Rect::make(0, 0, 390, 844));
    bool loaded = false;
    view->map().loadStyle(kWesternURI, [&](std::optional<std::string> error) { loaded = !error; });
    foundation::MainQueue::main().runUntilIdle();
    EXPECT_TRUE(loaded);
    view->map().setCamera({kCasinoSquare, zoom, 0, 0});
    return view;
  }

  // The view and its ornaments drawn at scale 1, as the screen shows them.
  static ui::PixelBuffer render(mapkit::MapView& view) { return ui::renderToPixels(view, 1); }

  // A solid square picture for icons.
  static ui::ImagePtr solidImage(ui::Color color, int size = 12) {
    ui::PixelBuffer pixels(size, size);
    ui::GraphicsContext context(pixels, 1);
    context.fillRect(ui::Rect::make(0, 0, size, size), color);
    return ui::Image::fromPixels(std::move(pixels), 1);
  }

  static bool near(ui::Color a, ui::Color b, double tolerance = 0.06) {
    return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
           std::abs(a.blue - b.blue) < tolerance;
  }
};

}  // namespace maptest
