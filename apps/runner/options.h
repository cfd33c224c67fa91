#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/location/coordinate.h"

namespace vendrosk::runner {

// On Boulevard Albert 1er beside the Monaco harbour: where the phone is when nothing else is said.
inline constexpr location::Coordinate kDefaultLocation{43.73485, 7.42130};

// Which first-run flow is shown while onboarding is not complete.
enum class OnboardingFlow { fivePage, twoPage };

// What the program was asked to do.
struct Options {
  std::optional<std::filesystem::path> home;    // user defaults, analytics log, temporary files
  std::optional<std::filesystem::path> region;  // OpenStreetMap extract; the bundled Monaco otherwise
  location::Coordinate location = kDefaultLocation;
  std::optional<std::filesystem::path> gpx;  // replayed fixes instead of the fixed one
  bool headless = false;
  std::optional<std::filesystem::path> script;  // headless only
  std::optional<std::filesystem::path> out;     // headless only: where frames go
  double scale = 0;                             // pixels per point; 0: 1 in a window, 2 headless
  OnboardingFlow onboarding = OnboardingFlow::fivePage;
  // Headless only: dates start at a fixed moment in UTC and fresh identifiers count up from 1,
  // so a script on a fresh home draws the same frames on every run and machine.
  bool reproducible = false;
  bool car = false;  // a car is connected from the start
  bool help = false;

  double effectiveScale() const { return scale > 0 ? scale : (headless ? 2 : 1); }
};

// The options, or a message saying what is wrong with the command line.
std::variant<Options, std::string> parseOptions(int argc, const char* const* argv);

std::string usage();

}  // namespace vendrosk::runner
