// The banner's second line names the manoeuvre after the next one inside a sentence: its
// instruction loses the capital it has when it stands alone.

#include <gtest/gtest.h>

#include "kits/navigation/localization.h"
#include "kits/navigation/ui/navigation_banners.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/locale.h"
#include "platform/foundation/localized_string.h"

namespace {

// A leg whose next manoeuvre is close, followed by one reading `instruction`.
nav::RouteProgress progressBefore(const std::string& instruction) {
  auto route = std::make_shared<nav::Route>();
  nav::RouteLeg leg;
  leg.steps.resize(3);
  leg.steps[0].instruction = "Head north on Avenue de la Costa";
  leg.steps[0].distance = 80;
  leg.steps[1].maneuverType = nav::ManeuverType::turn;
  leg.steps[1].instruction = "Turn right onto Boulevard Albert 1er";
  leg.steps[1].distance = 60;
  leg.steps[2].maneuverType = nav::ManeuverType::turn;
  leg.steps[2].maneuverDirection = nav::ManeuverDirection::left;
  leg.steps[2].instruction = instruction;
  route->legs.push_back(leg);
  nav::RouteProgress progress;
  progress.route = route;
  progress.distanceToNextManeuver = 80;
  return progress;
}

TEST(NextManeuverBannerTest, TheFollowingInstructionIsLowerCasedInsideTheSentence) {
  struct Case {
    const char* locale;
    const char* thenFormat;  // the table's form, none for the kit's English
    const char* instruction;
    const char* expected;
  };
  const Case cases[] = {
      {"en_US", nullptr, "Turn left onto Rue Grimaldi", "Then turn left onto Rue Grimaldi"},
      {"en_US", nullptr, "Make a U-turn", "Then make a U-turn"},
      {"fr_FR", "Puis %@", "\u00c9vitez la Rue Grimaldi", "Puis \u00e9vitez la Rue Grimaldi"},
      // Dotted capital I lower-cases to a plain i only under Turkish rules.
      {"tr_TR", "Sonra %@", "\u0130leri git", "Sonra ileri git"},
  };
  for (const Case& c : cases) {
    foundation::ScopedCurrentLocale locale(foundation::Locale::fromPosixName(c.locale));
    foundation::ScopedStringTable table(c.thenFormat
                                            ? foundation::StringTable{{"nav_banner_then", c.thenFormat}}
                                            : foundation::StringTable{});
    nav::setLocalizationBundle(&foundation::Bundle::main());
    nav::TopBannerView banner(ui::UserInterfaceIdiom::phone);
    banner.update(progressBefore(c.instruction));
    EXPECT_FALSE(banner.nextBanner()->isHidden()) << c.instruction;
    EXPECT_EQ(banner.nextLabel()->text(), c.expected);
    nav::setLocalizationBundle(nullptr);
  }
}

}  // namespace
