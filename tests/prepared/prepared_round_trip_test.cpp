// A region read from its source and the same region opened from its prepared file answer alike:
// the same routes, the same search answers and the same map frames on a fixed set of cases.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "kits/geo/osm/extract_reader.h"
#include "kits/geo/region.h"
#include "kits/map/map_view.h"
#include "kits/navigation/router.h"
#include "kits/search/matching.h"
#include "kits/search/place_index_file.h"
#include "platform/foundation/main_queue.h"
#include "platform/render/graphics_context.h"

namespace {

namespace fs = std::filesystem;

// Holds the same Monaco extract twice: once read straight from its source, once opened through a
// prepared file that the setup writes to a temporary cache.
struct Monaco {
  std::shared_ptr<const geo::Region> source, prepared;

  static const Monaco& get() {
    // The function-local static builds both regions once per process, on the first call. Every
    // test in this file goes through get(), so the extract is read and prepared only once.
    static const Monaco monaco = [] {
      const std::string path = std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf";
      // The cache directory is named by process id, so separate test processes each write and
      // remove their own prepared file.
      const fs::path cache = fs::temp_directory_path() / ("round-trip-" + std::to_string(::getpid()));
      Monaco m;
      // readExtract reads the source directly. The first test checks that this region has no
      // prepared file.
      m.source = geo::readExtract(path).region;
      // The first open prepares; the second maps what the first wrote.
      EXPECT_TRUE(geo::Region::open(path, {cache, {}}));
      // The result's region is taken without a check here. The first test asserts that both
      // regions exist before any comparison.
      m.prepared = geo::Region::open(path, {cache, {}}).region;
      fs::remove_all(cache);  // the mapping stays valid without the name
      return m;
    }();
    return monaco;
  }
};

TEST(PreparedRoundTrip, RegionsAreTheSameOneSourceReadOnePrepared) {
  const auto& m = Monaco::get();
  ASSERT_TRUE(m.source && m.prepared);
  EXPECT_FALSE(m.source->preparedFile());
  // Only the second open carries a prepared file, and its nodes come from the mapping rather than
  // from memory.
  ASSERT_TRUE(m.prepared->preparedFile());
  EXPECT_TRUE(m.prepared->nodes().isMapped());
}

// Origins and destinations across Monaco, from the harbour to Fontvieille and up the hill.
const std::pair<location::Coordinate, location::Coordinate> kTrips[] = {
    {{43.73485, 7.42130}, {43.73950, 7.42680}}, {{43.72830, 7.41470}, {43.74480, 7.43240}},
    {{43.73100, 7.42020}, {43.73640, 7.41480}}, {{43.74110, 7.42410}, {43.73210, 7.41810}},
    {{43.73780, 7.43010}, {43.72950, 7.41660}}, {{43.74720, 7.43670}, {43.73380, 7.42380}},
};

TEST(PreparedRoundTrip, RoutesAreTheSame) {
  const auto& m = Monaco::get();
  // Each side builds its own road graph. Equal arc counts are asserted first, so a graph mismatch
  // stops the test before any routes are compared.
  const auto built = nav::RoadGraph::fromRegion(*m.source);
  const auto mapped = nav::RoadGraph::fromRegion(*m.prepared);
  ASSERT_EQ(built->arcCount(), mapped->arcCount());
  nav::Router fromSource(built), fromPrepared(mapped);
  int routed = 0;
  for (const auto& [from, to] : kTrips) {
    SCOPED_TRACE(testing::Message() << from.latitude << "," << from.longitude);
    const nav::RouteOptions options({nav::Waypoint(from), nav::Waypoint(to)});
    const auto a = fromSource.calculate(options), b = fromPrepared.calculate(options);
    // index() compares which alternative each router returned, so a route on one side and a
    // failure on the other fails the trip.
    ASSERT_EQ(a.index(), b.index());
    // Trips that fail alike on both sides are skipped and not counted.
    if (!std::holds_alternative<nav::RouteSet>(a)) continue;
    ++routed;
    const auto ra = std::get<nav::RouteSet>(a).allRoutes(), rb = std::get<nav::RouteSet>(b).allRoutes();
    ASSERT_EQ(ra.size(), rb.size());
    for (std::size_t i = 0; i < ra.size(); ++i) {
      EXPECT_EQ(ra[i]->geometry, rb[i]->geometry);
      EXPECT_EQ(ra[i]->expectedTravelTime, rb[i]->expectedTravelTime);
      // Only the first leg's steps are compared, instruction by instruction.
      ASSERT_EQ(ra[i]->legs.front().steps.size(), rb[i]->legs.front().steps.size());
      for (std::size_t s = 0; s < ra[i]->legs.front().steps.size(); ++s)
        EXPECT_EQ(ra[i]->legs.front().steps[s].instruction, rb[i]->legs.front().steps[s].instruction);
    }
  }
  // At least 5 of the 6 trips must have routed, so the comparison cannot pass with nothing
  // compared.
  EXPECT_GE(routed, 5);
}

TEST(PreparedRoundTrip, SearchAnswersAreTheSame) {
  const auto& m = Monaco::get();
  const auto built = search::PlaceIndex::fromRegion(m.source);
  // One index is built from the source region; the other is taken through placeIndexOf from the
  // prepared region.
  const auto stored = search::placeIndexOf(m.prepared);
  // This checks that the prepared file itself holds an index, not only that placeIndexOf returned
  // one.
  ASSERT_TRUE(search::readPreparedPlaceIndex(*m.prepared->preparedFile()))
      << "the prepared file carries the index";
  EXPECT_EQ(stored.region(), m.prepared);
  ASSERT_EQ(built.size(), stored.size());
  EXPECT_EQ(built.wordCount(), stored.wordCount());
  EXPECT_EQ(m.source->countryCode(), "MC");
  EXPECT_EQ(m.prepared->countryCode(), m.source->countryCode());
  EXPECT_EQ(stored.countryCode(), built.countryCode());
  // Every query is ranked from the same point, the first trip's origin, so distance-based ordering
  // matches on both sides.
  const search::MatchOptions options{location::Coordinate{43.73485, 7.42130}};
  for (const char* query :
       {"casino", "eglise", "boulevard albert", "rue grimaldi 12", "hotel", "restaurnt", "98000"}) {
    SCOPED_TRACE(query);
    const auto a = search::findMatches(built, query, options),
               b = search::findMatches(stored, query, options);
    ASSERT_EQ(a.matches.size(), b.matches.size());
    for (std::size_t i = 0; i < a.matches.size(); ++i) {
      // Matches are compared by entry content and quality, in rank order, each looked up in its
      // own index, rather than by entry ids.
      const auto ea = built.entry(a.matches[i].entry), eb = stored.entry(b.matches[i].entry);
      EXPECT_EQ(ea.name, eb.name);
      EXPECT_EQ(ea.description, eb.description);
      EXPECT_EQ(ea.address.street, eb.address.street);
      EXPECT_EQ(ea.coordinate, eb.coordinate);
      EXPECT_EQ(a.matches[i].quality, b.matches[i].quality);
    }
  }
}

// The same camera over each region draws the same pixels, at street and at town zoom.
TEST(PreparedRoundTrip, MapFramesAreTheSame) {
  const auto& m = Monaco::get();
  // Queued work runs on a clock the test drives. runUntilIdle then drains the style load before
  // the camera is set.
  foundation::MainQueue::main().useVirtualClock();
  const auto draw = [](std::shared_ptr<const geo::Region> region, double zoom) {
    // A 390 x 844 point view drawn into a 390 x 844 pixel buffer at scale 1 gives one pixel per
    // point.
    auto view = std::make_shared<mapkit::MapView>(ui::Rect::make(0, 0, 390, 844), std::move(region));
    view->map().loadStyle("mapbox://styles/morvena/cmoz0wn5h002e01s77lge5s51");
    foundation::MainQueue::main().runUntilIdle();
    view->map().setCamera({location::Coordinate{43.7384, 7.4246}, zoom, 20, 0});
    ui::PixelBuffer pixels(390, 844);
    ui::GraphicsContext context(pixels, 1);
    view->drawContent(context, view->bounds());
    return pixels;
  };
  for (double zoom : {13.5, 16.0, 17.5}) {
    SCOPED_TRACE(zoom);
    const auto a = draw(m.source, zoom), b = draw(m.prepared, zoom);
    // stride() times height() covers every row including any padding, so the whole buffer is
    // compared in one memcmp.
    const std::size_t bytes = static_cast<std::size_t>(a.stride()) * a.height();
    EXPECT_EQ(std::memcmp(a.data(), b.data(), bytes), 0);
    // Something was drawn: the rows differ down the screen.
    int differentRows = 0;
    // Each adjacent pair of rows is compared, giving 843 pairs for 844 rows. Requiring more than
    // 100 differing pairs means a blank or uniform frame, which both regions would draw alike,
    // cannot pass the equality check.
    for (int y = 1; y < a.height(); ++y)
      differentRows +=
          std::memcmp(a.data() + (y - 1) * a.stride(), a.data() + y * a.stride(), a.stride()) != 0;
    EXPECT_GT(differentRows, 100);
  }
}

}  // namespace
