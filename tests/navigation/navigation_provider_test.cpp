/*
 * Drives a NavigationProvider over a small drawn block of named streets on a main queue with a
 * virtual clock. It covers location matching, route requests, simulated guidance with voice and
 * events, re-routing, history files and GPX replay. SetUp starts the virtual clock and draws the
 * block; TearDown clears the queue, so nothing posted by one test runs in the next. Posted work
 * only runs when a test turns the queue with runUntilIdle, runDue or advance, which is how the
 * tests tell synchronous delivery from asynchronous delivery. routeBetween runs the queue until a
 * route set arrives, and fixAt stamps each fix with the queue's current time.
 */
#include "kits/navigation/navigation_provider.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ascii_roads.h"
#include "kits/navigation/simulated_drive_source.h"
#include "platform/location/gpx_track.h"
#include "support/route_request_recorder.h"
#include "support/stream_recorder.h"

namespace {

using location::Location;
using nav::NavigationProvider;

// A block of four streets; the fastest way from A to F is along the top and down Quai Antoine 1er.
const std::vector<std::string> kBlock = {
    "A-----------------B-----------------C", "|                 |                 |",
    "|                 |                 |", "|                 |                 |",
    "|                 |                 |", "|                 |                 |",
    "D-----------------E-----------------F",
};
// Street names keyed by the drawn letters each street passes through. For example, "ABC" is the
// top row through B, and "CF" is the right-hand side.
const std::map<std::string, std::string> kNames = {{"ABC", "Rue Grimaldi"},
                                                   {"DEF", "Boulevard Albert 1er"},
                                                   {"AD", "Avenue de la Costa"},
                                                   {"BE", "Rue Princesse Caroline"},
                                                   {"CF", "Quai Antoine 1er"}};

class NavigationProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The virtual clock starts at 1000 and only moves when a test advances it.
    queue().useVirtualClock(1000);
    roads_ = navtest::drawRoads(kBlock, {.names = kNames});
  }
  // Drops anything still queued, so later tests start empty.
  void TearDown() override { queue().clear(); }

  static foundation::MainQueue& queue() { return foundation::MainQueue::main(); }

  // Each provider routes on the drawn graph. A test that redraws `roads_` must do so before
  // calling this.
  std::unique_ptr<NavigationProvider> makeProvider(nav::CoreConfig config = {}) {
    return std::make_unique<NavigationProvider>(std::move(config), roads_.graph);
  }

  // Runs the queue until the request is answered. `std::get` throws if the answer is an error
  // instead of routes.
  nav::RouteSet routeBetween(NavigationProvider& provider, char from, char to) {
    auto task = provider.routingProvider().calculateRoutes(nav::RouteOptions(
        {nav::Waypoint(roads_.at.at(from), std::nullopt, "user"), nav::Waypoint(roads_.at.at(to))}));
    queue().runUntilIdle();
    EXPECT_TRUE(task->isFinished());
    return std::get<nav::RouteSet>(*task->result());
  }

  // A fix with 5 m accuracy, stamped with the queue's time. The course is -1 unless given, and the
  // speed defaults to 8.
  Location fixAt(location::Coordinate c, double course = -1, double speed = 8) {
    Location fix(c);
    fix.horizontalAccuracy = 5;
    fix.course = course;
    fix.speed = speed;
    fix.timestamp = queue().now();
    return fix;
  }

  navtest::AsciiRoads roads_;
};

TEST_F(NavigationProviderTest, LocationStreamMatchesToRoadsAndDeliversOnTheMainQueue) {
  auto provider = makeProvider();
  std::vector<nav::MapMatchingState> states;
  std::vector<location::Coordinate> mapped;
  nav::CancellableSet cancellables;
  // A direct sink receives states synchronously, during `pushLocation`.
  cancellables.insert(
      provider->navigation().locationMatching().sink([&](const auto& s) { states.push_back(s); }));
  // The second subscription maps each state to its matched coordinate and hops to the main queue.
  // Its values only arrive when the queue runs.
  cancellables.insert(provider->navigation()
                          .locationMatching()
                          .map([](const nav::MapMatchingState& s) { return s.location.coordinate; })
                          .receiveOnMain()
                          .sink([&](const location::Coordinate& c) { mapped.push_back(c); }));

  provider->pushLocation(fixAt(roads_.offset('A', -8, 100)));   // 8 m south of Rue Grimaldi
  provider->pushLocation(fixAt(roads_.offset('B', -60, 150)));  // in the middle of the block
  // Both states are recorded before the queue runs.
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(states[0].isOnRoad);
  EXPECT_EQ(states[0].roadName, "Rue Grimaldi");
  // The snapped point shares A's latitude because the top street runs along that row.
  EXPECT_NEAR(states[0].location.coordinate.latitude, roads_.at.at('A').latitude, 1e-7);
  // Off road, the matched location stays equal to the raw fix.
  EXPECT_FALSE(states[1].isOnRoad);
  EXPECT_EQ(states[1].location.coordinate, states[1].rawLocation.coordinate);
  EXPECT_EQ(provider->latestLocation()->coordinate, states[1].location.coordinate);

  EXPECT_TRUE(mapped.empty());  // posted, not called synchronously
  queue().runUntilIdle();
  ASSERT_EQ(mapped.size(), 2u);
  EXPECT_EQ(mapped[0], states[0].location.coordinate);

  // Ending the subscriptions drops values already posted.
  provider->pushLocation(fixAt(roads_.offset('A', -8, 100)));
  // Cancelling before the queue runs means the posted third value never reaches `mapped`.
  cancellables.clear();
  queue().runUntilIdle();
  EXPECT_EQ(mapped.size(), 2u);
  // Cancelling removes the subscribers from the provider as well.
  EXPECT_EQ(provider->navigation().locationSubscriberCount(), 0u);
  EXPECT_EQ(provider->predictiveCacheManager(), nullptr);  // not configured
}

TEST_F(NavigationProviderTest, RouteRequestsAnswerOnTheMainQueueInArrivalOrder) {
  auto provider = makeProvider();
  auto& routing = provider->routingProvider();
  // Records every request the routing provider receives, including ones cancelled later.
  const auto requests = testsupport::RouteRequestRecorder::attachTo(routing);
  std::vector<std::string> answers;
  const auto ask = [&](location::Coordinate to) {
    auto task =
        routing.calculateRoutes(nav::RouteOptions({nav::Waypoint(roads_.at.at('A')), nav::Waypoint(to)}));
    // Each answer is stored as the route id, or as the error text.
    task->onResult([&answers](const nav::RoutingResult& result) {
      answers.push_back(std::holds_alternative<nav::RouteSet>(result)
                            ? std::get<nav::RouteSet>(result).mainRoute()->id
                            : std::get<nav::RoutingError>(result).localizedDescription());
    });
    return task;
  };
  auto first = ask(roads_.at.at('F'));
  // Offsets are north then east in metres, so this point lies 3 km south of F and far from any
  // road.
  auto second = ask(roads_.offset('F', -3000, 0));
  auto third = ask(roads_.at.at('E'));
  // Cancelled before the queue runs, so this request never answers.
  third->cancel();
  // Nothing is computed or delivered until the queue runs.
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(first->isFinished());
  queue().runUntilIdle();
  // Answers arrive in request order: first the route, then the error.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], std::get<nav::RouteSet>(*first->result()).mainRoute()->id);
  EXPECT_EQ(answers[1], "No road near the destination");
  EXPECT_FALSE(third->result().has_value());
  // The cancelled request still counts as received.
  EXPECT_EQ(requests->requests().size(), 3u);

  // A completion added after the answer still runs on the main queue.
  bool late = false;
  // The result already exists, but the callback is still posted rather than called at once.
  first->onResult([&](const nav::RoutingResult&) { late = true; });
  EXPECT_FALSE(late);
  queue().runUntilIdle();
  EXPECT_TRUE(late);

  // Computed on a worker thread, the answer is still delivered by the main queue.
  routing.setExecution(nav::RoutingProvider::Execution::workerThread);
  auto background = ask(roads_.at.at('C'));
  // Turns the queue until the worker's answer has been delivered, giving up after ten million
  // turns.
  for (int spins = 0; !background->isFinished() && spins < 10'000'000; ++spins) queue().runDue();
  ASSERT_TRUE(background->isFinished());
  EXPECT_EQ(answers.size(), 3u);
}

TEST_F(NavigationProviderTest, SimulatedDriveArrivesWithProgressVoiceAndEvents) {
  auto provider = makeProvider();
  const auto routes = routeBetween(*provider, 'A', 'F');
  const auto route = routes.mainRoute();
  // Step 1 is the turn at C from the top street into the right-hand side.
  EXPECT_EQ(route->legs[0].steps[1].instruction, "Turn right onto Quai Antoine 1er");

  std::vector<nav::RouteProgress> progress;
  auto subscription = provider->navigation().routeProgress().sink(
      [&](const auto& s) { progress.push_back(s.routeProgress); });
  const auto voice =
      testsupport::StreamRecorder<std::string>::attachTo(provider->routeVoiceController().publisher());
  const auto events =
      testsupport::StreamRecorder<nav::NavigationEvent>::attachTo(provider->eventsManager().publisher());
  // Starting guidance publishes one progress value at once, with the whole route still to go.
  provider->tripSession().startActiveGuidance(routes);
  EXPECT_EQ(provider->tripSession().state(), nav::SessionState::activeGuidance);
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_NEAR(progress[0].distanceRemaining, route->distance, 1e-6);

  // The simulated drive feeds fixes along the route as virtual time passes.
  auto drive = std::make_shared<nav::SimulatedDriveSource>(route);
  provider->setLocationSource(drive);
  queue().advance(route->expectedTravelTime / 2);
  const auto& middle = progress.back();
  // After half the expected time, about half the time remains, within 1.5 s.
  EXPECT_NEAR(middle.durationRemaining, route->expectedTravelTime / 2, 1.5);
  EXPECT_GT(middle.distanceTraveled, 0);
  EXPECT_FALSE(middle.arrived);
  // Advancing a further full travel time goes past the end, so the drive must have stopped and
  // arrived.
  queue().advance(route->expectedTravelTime);
  EXPECT_TRUE(drive->hasArrived());
  EXPECT_FALSE(drive->isRunning());
  ASSERT_TRUE(progress.back().arrived);
  EXPECT_NEAR(progress.back().distanceRemaining, 0, 1);
  EXPECT_EQ(progress.back().waypoints.back().completed, true);

  const auto& spoken = voice->values();
  ASSERT_GE(spoken.size(), 3u);
  EXPECT_EQ(spoken.front(),
            "Head east on Rue Grimaldi, then in 720 meters, turn right onto Quai Antoine 1er");
  // The early notice comes with the first fix within 300 m: a second's drive (about 8 m) may lie between.
  EXPECT_TRUE(std::any_of(spoken.begin(), spoken.end(), [](const std::string& text) {
    return text == "In 300 meters, turn right onto Quai Antoine 1er" ||
           text == "In 290 meters, turn right onto Quai Antoine 1er";
  }));
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "Turn right onto Quai Antoine 1er"), spoken.end());
  EXPECT_EQ(spoken.back(), "You have arrived at your destination");
  // The arrival is spoken exactly once, and it is the last thing said.
  EXPECT_EQ(std::count(spoken.begin(), spoken.end(), "You have arrived at your destination"), 1);

  std::vector<std::string> names;
  for (const auto& event : events->values()) names.push_back(event.name);
  // Only departure and arrival are raised during a drive that stays on its route.
  EXPECT_EQ(names, (std::vector<std::string>{"navigation.depart", "navigation.arrive"}));
}

TEST_F(NavigationProviderTest, LeavingTheRouteReroutesOnceAndKeepsTheOldRouteMeanwhile) {
  auto provider = makeProvider();
  const auto routes = routeBetween(*provider, 'A', 'F');
  auto& session = provider->tripSession();
  int changes = 0;
  // Counts route-set changes. Starting guidance is the first.
  auto watch = session.routesChanged().sink([&](const nav::RouteSet&) { ++changes; });
  const auto events =
      testsupport::StreamRecorder<nav::NavigationEvent>::attachTo(provider->eventsManager().publisher());
  session.startActiveGuidance(routes);
  EXPECT_EQ(changes, 1);
  // Attached after the first route, so only re-route requests are counted.
  const auto requests = testsupport::RouteRequestRecorder::attachTo(provider->routingProvider());

  // The driver goes down Avenue de la Costa and along Boulevard Albert 1er instead.
  provider->pushLocation(fixAt(roads_.offset('A', -5, 0), 180));
  provider->pushLocation(fixAt(roads_.offset('D', 0, 30), 90));
  provider->pushLocation(fixAt(roads_.offset('D', 0, 60), 90));
  EXPECT_FALSE(session.isRerouting());
  provider->pushLocation(fixAt(roads_.offset('D', 0, 90), 90));  // third fix off the route
  EXPECT_TRUE(session.isRerouting());
  // A further fix during the re-route must not ask again, and the old route stays in use until the
  // answer arrives.
  provider->pushLocation(fixAt(roads_.offset('D', 0, 120), 90));
  EXPECT_EQ(requests->requests().size(), 1u);
  EXPECT_EQ(session.routes()->mainRoute(), routes.mainRoute());  // still the old route

  // Running the queue delivers the new route and ends the re-route.
  queue().runUntilIdle();
  EXPECT_FALSE(session.isRerouting());
  EXPECT_EQ(changes, 2);
  const auto& rerouted = *session.routes()->mainRoute();
  EXPECT_NE(rerouted.id, routes.mainRoute()->id);
  EXPECT_EQ(rerouted.legs[0].steps.front().roadName, "Boulevard Albert 1er");
  // The new route starts where the re-route began, 90 m along the bottom street, which is 720 m
  // long to F: 720 − 90 = 630 m.
  EXPECT_NEAR(rerouted.distance, 720 - 90, 2);
  const auto& request = requests->requests().back();
  // The re-route request starts at the driver's position, named "user", and keeps F as its
  // destination.
  EXPECT_EQ(request.waypoints.front().name, "user");
  EXPECT_EQ(request.waypoints.back().coordinate, roads_.at.at('F'));

  // Back on the (new) route: no further re-route.
  provider->pushLocation(fixAt(roads_.offset('D', 0, 150), 90));
  queue().runUntilIdle();
  EXPECT_EQ(requests->requests().size(), 1u);
  // Progress is counted on the new route: the fix at D+150 lies 150 − 90 = 60 m along it.
  EXPECT_NEAR(session.routeProgress()->distanceTraveled, 60, 2);
  const auto& seen = events->values();
  EXPECT_EQ(
      std::count_if(seen.begin(), seen.end(), [](const auto& e) { return e.name == "navigation.reroute"; }),
      1);
}

TEST_F(NavigationProviderTest,
       DrivingAwayReroutesAfterThreeFixesBeyondFiftyMetresThoughTheRouteComesBackNear) {
  // The route goes east, down and back west 60 m below its start: a driver heading south from A
  // comes close to its last part, which he has not reached.
  roads_ = navtest::drawRoads({
      "A-------------------B",
      "                    |",
      "                    |",
      "D-------------------C",
  });
  // The drawn road replaces the block; the provider is made after it so it routes on the new
  // graph.
  auto provider = makeProvider();
  auto& session = provider->tripSession();
  session.startActiveGuidance(routeBetween(*provider, 'A', 'D'));
  ASSERT_NEAR(session.routes()->mainRoute()->distance, 860, 1);
  constexpr double kSpeed = 8;
  int fixes = 0;
  // Each turn advances one second and pushes a fix 8 m further south of A, heading south. The loop
  // ends when the re-route starts, with `fixes` equal to the number of fixes pushed.
  for (; fixes < 20 && !session.isRerouting(); ++fixes) {
    queue().advance(1);
    provider->pushLocation(fixAt(roads_.offset('A', -kSpeed * (fixes + 1), 0), 180, kSpeed));
  }
  // Beyond 50 m from the seventh fix (56 m), so the third such fix is the ninth.
  EXPECT_EQ(fixes, 9);
  // The driver left the route near its start, so hardly any progress was counted.
  EXPECT_LT(session.routeProgress()->distanceTraveled, 10);
  EXPECT_FALSE(session.routeProgress()->arrived);
}

TEST_F(NavigationProviderTest, TripSessionsWriteHistoryFilesIntoTheConfiguredDirectory) {
  // Named after the process id so that parallel runs do not share a directory. Clearing the parent
  // first removes files left by an earlier run.
  const auto directory = std::filesystem::temp_directory_path() /
                         ("vendrosk-history-" + std::to_string(getpid())) / "historyRecordings";
  std::filesystem::remove_all(directory.parent_path());
  auto provider = makeProvider({nav::HistoryRecordingConfig{directory}});
  // The directory is created only when something is recorded.
  EXPECT_FALSE(std::filesystem::exists(directory));

  auto& session = provider->tripSession();
  session.startFreeDrive();
  session.startFreeDrive();  // already in free drive: same session
  // Both calls are counted, though only one free-drive session runs.
  EXPECT_EQ(session.freeDriveStartCount(), 2);
  provider->pushLocation(fixAt(roads_.offset('A', -3, 40), 90));
  // A free-drive session with a fix has already opened a file.
  const auto freeDriveFile = provider->historyRecorder().currentFile();
  ASSERT_TRUE(freeDriveFile.has_value());
  session.startActiveGuidance(routeBetween(*provider, 'A', 'F'));
  provider->pushLocation(fixAt(roads_.offset('A', -3, 60), 90));
  // Stopping active guidance writes the cancel event checked below.
  session.stop();

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) files.push_back(entry.path());
  // One file for the free drive and one for the guidance.
  ASSERT_EQ(files.size(), 2u);
  std::map<std::string, int> kinds;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    // Each line is one JSON record. Events are counted by their name, and other records by their
    // type.
    while (std::getline(in, line)) {
      const auto json = nlohmann::json::parse(line);
      const std::string type = json.at("type");
      ++kinds[type == "event" ? json.at("name").get<std::string>() : type];
      if (type == "location") {
        // Both fixes lie a few metres south of the top street, so they snap to A's latitude.
        EXPECT_NEAR(json.at("matched").at("latitude").get<double>(), roads_.at.at('A').latitude, 1e-7);
      }
    }
  }
  // One session record, one location record and one event of each kind, counted over both files.
  EXPECT_EQ(kinds["session"], 2);
  EXPECT_EQ(kinds["location"], 2);
  EXPECT_EQ(kinds["freeDrive.start"], 1);
  EXPECT_EQ(kinds["navigation.depart"], 1);
  EXPECT_EQ(kinds["navigation.cancel"], 1);
  std::filesystem::remove_all(directory.parent_path());

  // Without a configured directory nothing is written.
  auto quiet = makeProvider();
  quiet->tripSession().startFreeDrive();
  // With a default config, no file is opened even when a session starts.
  EXPECT_FALSE(quiet->historyRecorder().currentFile().has_value());
}

TEST_F(NavigationProviderTest, ReplaysAGpxTrackThroughTheProvider) {
  auto provider = makeProvider();
  // Two points 4 m south of the top street, 100 m apart.
  const auto a = roads_.offset('A', -4, 20), b = roads_.offset('A', -4, 120);
  // A two-point track whose points are 12 s apart.
  const std::string gpx = "<gpx version=\"1.1\"><trk><trkseg>\n<trkpt lat=\"" + std::to_string(a.latitude) +
                          "\" lon=\"" + std::to_string(a.longitude) +
                          "\"><time>2024-05-01T10:00:00Z</time></trkpt>\n<trkpt lat=\"" +
                          std::to_string(b.latitude) + "\" lon=\"" + std::to_string(b.longitude) +
                          "\"><time>2024-05-01T10:00:12Z</time></trkpt>\n</trkseg></trk></gpx>";
  std::vector<nav::MapMatchingState> states;
  auto subscription =
      provider->navigation().locationMatching().sink([&](const auto& s) { states.push_back(s); });
  provider->setLocationSource(
      std::make_shared<location::GpxReplaySource>(location::GpxTrack::parse(gpx, "drive.gpx")));
  // After 11 s only the first point has been replayed; the second comes at 12 s.
  queue().advance(11);
  ASSERT_EQ(states.size(), 1u);
  queue().advance(1);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1].roadName, "Rue Grimaldi");
  // 100 m in 12 s is about 8.33 m/s.
  EXPECT_NEAR(states[1].rawLocation.speed, 100.0 / 12.0, 0.2);
  // The replayed fix is stamped with the queue's clock: it started at 1000, plus 12 s, gives 1012.
  EXPECT_DOUBLE_EQ(states[1].location.timestamp, 1012);
}

}  // namespace
