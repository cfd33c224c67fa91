/*
 * Turns the command line into Options, stopping at the first problem with a message naming it.
 * Flags set booleans, and options that take a word consume the next argument. Paths are kept as
 * given, while the location and the scale are parsed as finite numbers and range-checked. Once
 * every argument is read, combinations are checked: location with gpx, headless without a script
 * or an out folder, and script, out or reproducible without headless.
 */
#include "runner/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vendrosk::runner {

namespace {

// A finite number: "nan" and "inf" would slip past the range checks.
bool parseNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used, so "1.5x" stops at the x and is refused; from_chars also takes no
  // leading plus sign or spaces.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// "LAT,LON" with latitude in -90...90 and longitude in -180...180.
bool parseCoordinate(std::string_view text, location::Coordinate& out) {
  // Only the first comma splits: "1,2,3" leaves "2,3" as the longitude, which parseNumber refuses
  // because it is not wholly used.
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  double lat = 0, lon = 0;
  if (!parseNumber(text.substr(0, comma), lat) || !parseNumber(text.substr(comma + 1), lon)) return false;
  // The bounds themselves are allowed: 90,180 passes.
  if (lat < -90 || lat > 90 || lon < -180 || lon > 180) return false;
  out = {lat, lon};
  return true;
}

}  // namespace

std::string usage() {
  return "usage: vendrosk [--home DIR] [--region FILE] [--location LAT,LON | --gpx FILE] [--scale N] "
         "[--car]\n"
         "                [--onboarding five-page | two-page]\n"
         "       vendrosk --headless --script FILE --out DIR [--reproducible] [same options]\n";
}

std::variant<Options, std::string> parseOptions(int argc, const char* const* argv) {
  Options options;
  bool locationGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The word after the option, when there is one.
    const auto value = [&]() -> std::optional<std::string_view> {
      // The lambda moves i onto the word it returns, so the loop does not read that word again as
      // an option; when no argument is left it returns nothing and leaves i alone.
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--reproducible") {
      options.reproducible = true;
    } else if (arg == "--car") {
      options.car = true;
    } else if (arg == "--home" || arg == "--region" || arg == "--gpx" || arg == "--script" ||
               arg == "--out") {
      const auto v = value();
      // An empty word, as in --home "", is refused as well as a missing one.
      if (!v || v->empty()) return std::string(arg) + " needs a path";
      const std::filesystem::path path(*v);
      if (arg == "--home")
        options.home = path;
      else if (arg == "--region")
        options.region = path;
      else if (arg == "--gpx")
        options.gpx = path;
      else if (arg == "--script")
        options.script = path;
      else
        options.out = path;
    } else if (arg == "--location") {
      const auto v = value();
      // options.location is written only when both numbers parse and lie in range.
      if (!v || !parseCoordinate(*v, options.location))
        return "--location needs LAT,LON in degrees (for example 43.73485,7.42130)";
      locationGiven = true;
    } else if (arg == "--scale") {
      const auto v = value();
      // --scale 0 is refused here, even though 0 in Options means the default scale for the mode.
      if (!v || !parseNumber(*v, options.scale) || options.scale < 0.5 || options.scale > 4)
        return "--scale needs a number from 0.5 to 4";
    } else if (arg == "--onboarding") {
      const auto v = value();
      // Comparing an empty optional with a literal is false, so a missing word falls through to
      // the error.
      if (v == "five-page")
        options.onboarding = OnboardingFlow::fivePage;
      else if (v == "two-page")
        options.onboarding = OnboardingFlow::twoPage;
      else
        return "--onboarding needs five-page or two-page";
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  // Only a location given on the command line conflicts; the default one does not, which is why
  // locationGiven is tracked apart from options.location.
  if (locationGiven && options.gpx)
    return "--location and --gpx both say where the phone is: give one of them";
  if (options.headless && (!options.script || !options.out))
    return "--headless needs --script FILE and --out DIR";
  if (!options.headless && (options.script || options.out)) return "--script and --out need --headless";
  if (!options.headless && options.reproducible) return "--reproducible needs --headless";
  // --help does not stop parsing, so an error anywhere on the line is still returned instead.
  return options;
}

}  // namespace vendrosk::runner
