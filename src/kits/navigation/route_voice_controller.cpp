/*
 * Speaks guidance as text. routeStarted resets what was announced and speaks the current
 * instruction. progressed, called with each later progress, speaks each leg end passed, an early
 * notice and a final call per manoeuvre, and the arrival once. Announced manoeuvres are remembered
 * as (leg, step) pairs, so repeated progress says nothing twice; progress on a route with another
 * id starts over.
 */
#include "kits/navigation/route_voice_controller.h"

#include <cmath>
#include <cstdio>

#include "kits/navigation/localization.h"
#include "platform/foundation/locale.h"
#include "platform/foundation/text.h"

namespace nav {
namespace {

// The instruction goes mid-sentence ("In 200 m, turn left"), in the user's language rules.
std::string lowerFirst(const std::string& text) {
  return foundation::withFirstCharacterLowercased(text, foundation::Locale::current().identifier);
}

}  // namespace

std::string RouteVoiceController::spokenDistance(double metres) {
  char text[32];
  if (metres < 1000) {
    // Under 1 km rounds to 10 m with a floor of 10: 247 m gives "250 meters", 3 m "10 meters";
    // above, one decimal: 1260 m gives "1.3 kilometers".
    const int rounded = std::max(10, static_cast<int>(std::lround(metres / 10.0)) * 10);
    std::snprintf(text, sizeof text, "%d meters", rounded);
  } else {
    std::snprintf(text, sizeof text, "%.1f kilometers", std::round(metres / 100.0) / 10.0);
  }
  return text;
}

void RouteVoiceController::routeStarted(const RouteProgress& progress) {
  routeId_ = progress.route->id;
  early_.clear();
  final_.clear();
  arrivalAnnounced_ = false;
  leg_ = progress.legIndex;
  const RouteStep& step = progress.currentStep();
  std::string text = step.instruction;
  if (const RouteStep* next = progress.upcomingStep(); next && next->maneuverType != ManeuverType::arrive) {
    text +=
        ", then in " + spokenDistance(progress.distanceToNextManeuver) + ", " + lowerFirst(next->instruction);
    // Already within early-notice range, the combined sentence counts as the early notice.
    if (progress.distanceToNextManeuver <= kEarlyNotice)
      early_.insert({progress.legIndex, progress.stepIndex + 1});
  }
  announce(text);
}

void RouteVoiceController::progressed(const RouteProgress& progress) {
  if (progress.route->id != routeId_) return routeStarted(progress);
  // Catches up on every leg finished since the last call, speaking each one's last instruction.
  for (; leg_ < progress.legIndex; ++leg_) announce(progress.route->legs[leg_].steps.back().instruction);
  if (progress.arrived) {
    if (!arrivalAnnounced_) announce(progress.currentLeg().steps.back().instruction);
    arrivalAnnounced_ = true;
    return;
  }
  // The arrival has its own announcement once it happens.
  const RouteStep* next = progress.upcomingStep();
  if (!next || next->maneuverType == ManeuverType::arrive) return;
  const std::pair<std::size_t, std::size_t> key{progress.legIndex, progress.stepIndex + 1};
  const double distance = progress.distanceToNextManeuver;
  // Marks the early notice done as well, so a manoeuvre first seen within 60 m gets only the final
  // call.
  if (distance <= kFinalCall) {
    if (final_.insert(key).second) announce(next->instruction);
    early_.insert(key);
  } else if (distance <= kEarlyNotice && early_.insert(key).second) {
    announce(localizedFormat("nav_voice_in_distance", "In %@, %@",
                             {spokenDistance(distance), lowerFirst(next->instruction)}));
  }
}

void RouteVoiceController::announce(const std::string& text) {
  if (!muted_) subject_.send(text);
}

}  // namespace nav
