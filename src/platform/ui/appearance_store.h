#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/render/font.h"
#include "platform/ui/color.h"
#include "platform/ui/window.h"

namespace ui {

// One appearance setting: a colour, a number (widths), a font or a list of colours (gradients).
using AppearanceValue = std::variant<Color, double, Font, std::vector<Color>>;

// Which views a setting applies to: a view role for one interface idiom, optionally only where
// the view sits inside a view of the container role.
struct AppearanceKey {
  std::string role;
  UserInterfaceIdiom idiom = UserInterfaceIdiom::phone;
  std::optional<std::string> container;
  friend bool operator==(const AppearanceKey&, const AppearanceKey&) = default;
};

// The process-wide appearance settings that views read when they are created. Settings are
// global; a later write to the same slot replaces the earlier one. Every write is also kept in
// order, so the sequence of settings can be checked afterwards.
class AppearanceStore {
 public:
  struct Write {
    AppearanceKey key;
    std::string slot;
    AppearanceValue value;
  };

  // Writes to one key, for chained settings: store.appearance("laneArrow", phone).set(...).set(...).
  class Proxy {
   public:
    Proxy(AppearanceStore& store, AppearanceKey key) : store_(store), key_(std::move(key)) {}
    Proxy& set(const std::string& slot, AppearanceValue value) {
      store_.set(key_, slot, std::move(value));
      return *this;
    }

   private:
    AppearanceStore& store_;
    AppearanceKey key_;
  };

  static AppearanceStore& shared();

  Proxy appearance(std::string role, UserInterfaceIdiom idiom, std::optional<std::string> container = std::nullopt) {
    return Proxy(*this, AppearanceKey{std::move(role), idiom, std::move(container)});
  }
  void set(const AppearanceKey& key, const std::string& slot, AppearanceValue value);

  // The value set for exactly this key and slot.
  std::optional<AppearanceValue> get(const std::string& role, UserInterfaceIdiom idiom,
                                     const std::optional<std::string>& container, const std::string& slot) const;
  // What a view of `role` inside a `container` view takes: the container's setting when there is
  // one, else the role's own.
  std::optional<AppearanceValue> resolve(const std::string& role, UserInterfaceIdiom idiom,
                                         const std::optional<std::string>& container, const std::string& slot) const;

  // Typed forms of resolve(); nothing when unset or of another kind.
  std::optional<Color> color(const std::string& role, UserInterfaceIdiom idiom,
                             const std::optional<std::string>& container, const std::string& slot) const;
  std::optional<double> number(const std::string& role, UserInterfaceIdiom idiom,
                               const std::optional<std::string>& container, const std::string& slot) const;
  std::optional<Font> font(const std::string& role, UserInterfaceIdiom idiom,
                           const std::optional<std::string>& container, const std::string& slot) const;
  std::optional<std::vector<Color>> colors(const std::string& role, UserInterfaceIdiom idiom,
                                           const std::optional<std::string>& container,
                                           const std::string& slot) const;

  // The slots set for a key, in the order they were first set.
  std::vector<std::pair<std::string, AppearanceValue>> slots(const AppearanceKey& key) const;
  const std::vector<Write>& writes() const { return writes_; }
  std::size_t writeCount() const { return writes_.size(); }

  // Forgets every setting (tests start from a clean store).
  void reset();

 private:
  struct Entry {
    AppearanceKey key;
    std::vector<std::pair<std::string, AppearanceValue>> slots;
  };
  const Entry* find(const AppearanceKey& key) const;

  std::vector<Entry> entries_;
  std::vector<Write> writes_;
};

}  // namespace ui
