/*
 * Turns a road's lane markings into per-lane guidance for one maneuver. Each marking's turns are
 * mapped to maneuver directions, with no duplicates, and the lanes keep the order of the markings.
 * A lane is usable when it shows exactly the maneuver's direction. If no lane does and the
 * maneuver turns to one side, every lane showing any turn to that side becomes usable instead.
 */
#include "kits/navigation/lane_guidance.h"

#include <algorithm>

namespace nav {
namespace {

ManeuverDirection directionOf(geo::LaneTurn turn) {
  switch (turn) {
    case geo::LaneTurn::slightLeft:
      return ManeuverDirection::slightLeft;
    case geo::LaneTurn::left:
      return ManeuverDirection::left;
    case geo::LaneTurn::sharpLeft:
      return ManeuverDirection::sharpLeft;
    case geo::LaneTurn::slightRight:
      return ManeuverDirection::slightRight;
    case geo::LaneTurn::right:
      return ManeuverDirection::right;
    case geo::LaneTurn::sharpRight:
      return ManeuverDirection::sharpRight;
    case geo::LaneTurn::reverse:
      return ManeuverDirection::uTurn;
    case geo::LaneTurn::through:
    case geo::LaneTurn::mergeToLeft:  // a lane that ends still leads on until it does
    case geo::LaneTurn::mergeToRight:
      return ManeuverDirection::straight;
  }
  // Reached only for a value outside the listed enumerators.
  return ManeuverDirection::straight;
}

// -1 for the left turns, 1 for the right ones, 0 for straight on and turning back.
int turnSide(ManeuverDirection direction) {
  switch (direction) {
    case ManeuverDirection::slightLeft:
    case ManeuverDirection::left:
    case ManeuverDirection::sharpLeft:
      return -1;
    case ManeuverDirection::slightRight:
    case ManeuverDirection::right:
    case ManeuverDirection::sharpRight:
      return 1;
    case ManeuverDirection::straight:
    case ManeuverDirection::uTurn:
      return 0;
  }
  return 0;
}

// An exact match only; slight, normal and sharp turns to one side count as different directions.
bool marks(const Lane& lane, ManeuverDirection direction) {
  return std::find(lane.indications.begin(), lane.indications.end(), direction) != lane.indications.end();
}

}  // namespace

std::vector<Lane> laneGuidance(const geo::TurnLanes& markings, ManeuverDirection direction) {
  std::vector<Lane> lanes;
  for (const auto& marking : markings) {
    Lane lane;
    // Several markings can map to the same direction, for example through and mergeToLeft both
    // give straight, and such a direction is stored once.
    for (geo::LaneTurn turn : marking) {
      if (!marks(lane, directionOf(turn))) lane.indications.push_back(directionOf(turn));
    }
    lane.usable = marks(lane, direction);
    lanes.push_back(std::move(lane));
  }
  // Example: for a left maneuver with lanes marked sharpLeft and through, no lane matches exactly;
  // the side is -1, so only the first lane becomes usable. Straight-on and U-turn maneuvers get no
  // such fallback, so they can end with no usable lane.
  const int side = turnSide(direction);
  if (side != 0 && std::none_of(lanes.begin(), lanes.end(), [](const Lane& l) { return l.usable; })) {
    for (Lane& lane : lanes) {
      lane.usable = std::any_of(lane.indications.begin(), lane.indications.end(),
                                [&](ManeuverDirection d) { return turnSide(d) == side; });
    }
  }
  return lanes;
}

}  // namespace nav
