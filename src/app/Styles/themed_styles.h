#pragma once

#include "kits/navigation/ui/navigation_style.h"

namespace vendrosk {

// The navigation kit's day and night looks dressed in the chosen map style. Both load the chosen
// style's map design (read when they are made) and dress the kit's views in its theme (read
// afresh at every apply), so a day/night switch changes neither design nor colours.
class ThemedDayStyle : public nav::DayStyle {
 public:
  ThemedDayStyle();
  void apply() override;
};

class ThemedNightStyle : public nav::NightStyle {
 public:
  ThemedNightStyle();
  void apply() override;
};

}  // namespace vendrosk
