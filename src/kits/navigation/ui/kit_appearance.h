#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kits/navigation/ui/appearance_roles.h"
#include "platform/graphics/color.h"
#include "platform/render/font.h"
#include "platform/ui/appearance.h"
#include "platform/ui/device.h"

namespace nav {

// The settings one kit view reads when it is created: the appearance store's value for its role
// and idiom (inside its containers, innermost first, when set there), else the kit's own look.
class KitAppearance {
 public:
  KitAppearance(std::string_view role, ui::UserInterfaceIdiom idiom,
                std::vector<std::string> containers = {});

  std::string_view role() const { return role_; }
  ui::UserInterfaceIdiom idiom() const { return idiom_; }
  const std::vector<std::string>& containers() const { return containers_; }
  // The same idiom for a view placed inside this one.
  KitAppearance child(std::string_view role) const;

  std::optional<ui::Color> color(std::string_view slot) const;
  std::optional<double> number(std::string_view slot) const;
  std::optional<ui::Font> font(std::string_view slot) const;
  std::optional<std::vector<ui::Color>> colors(std::string_view slot) const;

 private:
  std::optional<ui::AppearanceValue> value(std::string_view slot) const;

  std::string role_;
  ui::UserInterfaceIdiom idiom_;
  std::vector<std::string> containers_;
};

// The kit's own look as appearance settings: what the day style writes, for every idiom, when it
// is applied, and what views fall back to when nothing is set.
struct KitAppearanceSetting {
  std::string_view role;
  std::optional<std::string_view> container;
  std::string_view slot;
  ui::AppearanceValue value;
};
const std::vector<KitAppearanceSetting>& kitAppearanceSettings();
void writeKitAppearance();

}  // namespace nav
