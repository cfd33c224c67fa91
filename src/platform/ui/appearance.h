#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/render/font.h"
#include "platform/ui/device.h"

namespace ui {

// A value an appearance slot can hold.
using AppearanceValue = std::variant<Color, double, Font, std::vector<Color>>;

// Which views a setting applies to: a view role, for one idiom, optionally only inside a
// container role.
struct AppearanceKey {
  std::string role;
  UserInterfaceIdiom idiom = UserInterfaceIdiom::phone;
  std::optional<std::string> container;
  friend bool operator==(const AppearanceKey&, const AppearanceKey&) = default;
};

// Told of every setting written to the appearance store, in order. This one does nothing; tests
// install a recorder in its place.
class AppearanceObserver {
 public:
  virtual ~AppearanceObserver() = default;
  virtual void didSet(const AppearanceKey& /*key*/, std::string_view /*slot*/,
                      const AppearanceValue& /*value*/) {}
};

// Process-wide appearance settings. Later settings of a slot replace earlier ones; views read
// the store when they are created, so settings made afterwards reach only new views.
class AppearanceStore {
 public:
  static AppearanceStore& shared();

  void set(const AppearanceKey& key, std::string_view slot, AppearanceValue value);
  void set(std::string_view role, UserInterfaceIdiom idiom, std::optional<std::string_view> container,
           std::string_view slot, AppearanceValue value);

  // The value set for exactly that key and slot.
  std::optional<AppearanceValue> get(std::string_view role, UserInterfaceIdiom idiom,
                                     std::optional<std::string_view> container, std::string_view slot) const;
  template <typename T>
  std::optional<T> get(std::string_view role, UserInterfaceIdiom idiom,
                       std::optional<std::string_view> container, std::string_view slot) const {
    auto v = get(role, idiom, container, slot);
    if (v && std::holds_alternative<T>(*v)) return std::get<T>(*v);
    return std::nullopt;
  }
  // What a view of `role` created inside `containers` (innermost first) gets: the setting of
  // the innermost matching container, else the role's own.
  std::optional<AppearanceValue> resolve(std::string_view role, UserInterfaceIdiom idiom,
                                         const std::vector<std::string>& containers,
                                         std::string_view slot) const;

  // Slots of one key with their current values, in the order they were first set.
  std::vector<std::pair<std::string, AppearanceValue>> properties(const AppearanceKey& key) const;

  // Forgets every setting (the observer stays).
  void reset();

  // Installs the observer told of writes (null: the do-nothing one) and returns the one it replaces.
  std::shared_ptr<AppearanceObserver> setObserver(std::shared_ptr<AppearanceObserver> observer);

 private:
  struct Entry {
    AppearanceKey key;
    std::vector<std::pair<std::string, AppearanceValue>> slots;
  };
  const Entry* find(std::string_view role, UserInterfaceIdiom idiom,
                    std::optional<std::string_view> container) const;
  std::vector<Entry> entries_;
  std::shared_ptr<AppearanceObserver> observer_ = std::make_shared<AppearanceObserver>();
};

class View;

// What a platform view created for `role` inside `containers` (innermost first) takes from the
// store: background, tint, border colour and width of any view; text colour and font of labels,
// text fields and button titles. Slots without a setting leave the view as it is.
void applyAppearance(View& view, std::string_view role, UserInterfaceIdiom idiom,
                     const std::vector<std::string>& containers = {});

// Roles the platform's own views are styled under when a kit places them (the role of a view
// is chosen by whoever owns it; the store treats roles as plain names).
namespace appearance_role {
inline constexpr std::string_view kLabel = "label";
inline constexpr std::string_view kTableView = "tableView";
}  // namespace appearance_role

// The slots applyAppearance reads.
namespace appearance_slot {
inline constexpr std::string_view kBackgroundColor = "backgroundColor";
inline constexpr std::string_view kBorderColor = "borderColor";
inline constexpr std::string_view kBorderWidth = "borderWidth";
inline constexpr std::string_view kTextColor = "textColor";
inline constexpr std::string_view kFont = "font";
inline constexpr std::string_view kTintColor = "tintColor";
}  // namespace appearance_slot

}  // namespace ui
