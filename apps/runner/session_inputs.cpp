#include "runner/session_inputs.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>

#include "kits/geo/region.h"

namespace vendrosk::runner {

namespace {

std::string degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", value);
  return text;
}

// The region's extent as latitude and longitude ranges.
std::string describeBounds(const geo::Region& region) {
  const auto& box = region.bounds();
  // World y grows southwards.
  const auto north = geo::toCoordinate({box.minX, box.minY});
  const auto south = geo::toCoordinate({box.maxX, box.maxY});
  return "latitude " + degrees(south.latitude) + " to " + degrees(north.latitude) + ", longitude " +
         degrees(north.longitude) + " to " + degrees(south.longitude);
}

// A preparation that takes a while says how far it has come, one line per tenth; a quick one
// (the bundled region) says nothing.
geo::RegionProgress terminalProgress(const std::string& region, std::ostream& err,
                                     const geo::RegionProgress& alsoTell) {
  constexpr auto kQuiet = std::chrono::seconds(1);
  const auto start = std::chrono::steady_clock::now();
  auto lastTenth = std::make_shared<int>(-1);
  return [=, &err](double fraction, const std::string& stage) {
    if (alsoTell) alsoTell(fraction, stage);
    const int tenth = static_cast<int>(std::floor(fraction * 10));
    if (tenth == *lastTenth || std::chrono::steady_clock::now() - start < kQuiet) return;
    *lastTenth = tenth;
    err << "vendrosk: preparing " << region << ": " << tenth * 10 << "% (" << stage << ")\n" << std::flush;
  };
}

geo::RegionOpenOptions regionOpenOptions(const Options& options, std::ostream& err,
                                         const geo::RegionProgress& progress) {
  geo::RegionOpenOptions open;
  // A scripted run with its own home leaves the user's cache alone.
  if (options.home) open.cacheFolder = *options.home / "Caches";
  const std::string region = options.region ? options.region->string() : geo::Region::sharedPath();
  open.progress = terminalProgress(region, err, progress);
  return open;
}

// A --home the program cannot write to is refused: settings, quests and the prepared region
// would all be lost. Its temporary folder is only for pictures to share, which go without a
// file when it cannot be made.
bool checkHomeFolder(const std::filesystem::path& home, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(home, ec);
  if (ec || !std::filesystem::is_directory(home, ec)) {
    err << "vendrosk: --home " << home.string() << ": cannot be made a folder"
        << (ec ? " (" + ec.message() + ")" : std::string()) << "\n";
    return false;
  }
  if (::access(home.c_str(), W_OK | X_OK) != 0) {
    err << "vendrosk: --home " << home.string() << ": cannot write there (" << std::strerror(errno) << ")\n";
    return false;
  }
  const auto temporary = home / "tmp";
  std::filesystem::create_directories(temporary, ec);
  if (ec || !std::filesystem::is_directory(temporary, ec))
    err << "vendrosk: warning: cannot make the folder " << temporary.string()
        << (ec ? " (" + ec.message() + ")" : std::string())
        << ": pictures to share are offered without a file\n";
  return true;
}

}  // namespace

std::optional<SessionInputs> loadSessionInputs(const Options& options, std::ostream& err,
                                               const geo::RegionProgress& progress) {
  const auto refuse = [&err](const std::string& problem) {
    err << "vendrosk: " << problem << "\n";
    return std::nullopt;
  };
  if (options.home && !checkHomeFolder(*options.home, err)) return std::nullopt;
  SessionInputs inputs;
  if (options.gpx) {
    try {
      inputs.track = location::GpxTrack::load(*options.gpx);
    } catch (const location::GpxError& error) {
      return refuse(error.what());
    }
  }
  // Loaded here rather than beside the launch, so that a missing or damaged file is reported
  // before anything starts.
  const auto open = regionOpenOptions(options, err, progress);
  if (options.region) {
    auto loaded = geo::Region::open(options.region->string(), open);
    if (!loaded) return refuse(loaded.error);
    geo::Region::setShared(std::move(loaded.region));
  } else {
    geo::Region::setSharedOpenOptions(open);
  }
  if (auto error = geo::Region::sharedLoadError(); !error.empty()) return refuse(error);

  const auto region = geo::Region::shared();
  if (!options.gpx && !region->bounds().contains(geo::toWorld(options.location)))
    err << "vendrosk: warning: --location " << degrees(options.location.latitude) << ","
        << degrees(options.location.longitude) << " is outside the region " << region->path() << " ("
        << describeBounds(*region) << ")\n";
  return inputs;
}

}  // namespace vendrosk::runner
