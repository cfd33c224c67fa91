/*
 * Stores appearance settings as a list of keys, each with its named slots in first-set order, and
 * applies them to views. Every write goes to the observer first, then replaces or adds the slot.
 * Lookups match a key exactly, and resolve falls back from the innermost listed container outward
 * to the role's own setting. applyAppearance reads each slot through resolve and pushes any value
 * of the right kind into the view.
 */
#include "platform/ui/appearance.h"

#include <algorithm>
#include <utility>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

namespace ui {

AppearanceStore& AppearanceStore::shared() {
  static AppearanceStore store;
  return store;
}

void AppearanceStore::set(const AppearanceKey& key, std::string_view slot, AppearanceValue value) {
  // Called before the write, including writes that replace a slot; observer_ is never null because
  // setObserver substitutes a do-nothing observer.
  observer_->didSet(key, slot, value);
  auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (entry == entries_.end()) {
    entries_.push_back({key, {}});
    // push_back may reallocate, so the iterator is taken afresh from the new last element.
    entry = entries_.end() - 1;
  }
  auto existing =
      std::find_if(entry->slots.begin(), entry->slots.end(), [&](const auto& s) { return s.first == slot; });
  // Replacing in place keeps the slot at its first-set position.
  if (existing != entry->slots.end())
    existing->second = std::move(value);
  else
    entry->slots.emplace_back(std::string(slot), std::move(value));
}

void AppearanceStore::set(std::string_view role, UserInterfaceIdiom idiom,
                          std::optional<std::string_view> container, std::string_view slot,
                          AppearanceValue value) {
  AppearanceKey key{std::string(role), idiom,
                    container ? std::optional<std::string>(std::string(*container)) : std::nullopt};
  set(key, slot, std::move(value));
}

const AppearanceStore::Entry* AppearanceStore::find(std::string_view role, UserInterfaceIdiom idiom,
                                                    std::optional<std::string_view> container) const {
  for (const Entry& e : entries_) {
    // Matching is exact: a lookup without a container never sees container entries, and the
    // reverse, e.g. find("label", phone, nullopt) skips the key label/phone/toolbar.
    if (e.key.role != role || e.key.idiom != idiom || e.key.container.has_value() != container.has_value())
      continue;
    if (container && *e.key.container != *container) continue;
    return &e;
  }
  return nullptr;
}

std::optional<AppearanceValue> AppearanceStore::get(std::string_view role, UserInterfaceIdiom idiom,
                                                    std::optional<std::string_view> container,
                                                    std::string_view slot) const {
  const Entry* e = find(role, idiom, container);
  if (!e) return std::nullopt;
  for (auto& [name, value] : e->slots) {
    if (name == slot) return value;
  }
  return std::nullopt;
}

std::optional<AppearanceValue> AppearanceStore::resolve(std::string_view role, UserInterfaceIdiom idiom,
                                                        const std::vector<std::string>& containers,
                                                        std::string_view slot) const {
  // E.g. containers {"cell", "tableView"}: a cell setting wins, then a tableView one, then the
  // role's own; an empty list goes straight to the role.
  for (auto& c : containers) {
    if (auto v = get(role, idiom, c, slot)) return v;
  }
  return get(role, idiom, std::nullopt, slot);
}

std::vector<std::pair<std::string, AppearanceValue>> AppearanceStore::properties(
    const AppearanceKey& key) const {
  std::optional<std::string_view> container;
  if (key.container) container = *key.container;
  const Entry* e = find(key.role, key.idiom, container);
  // Returns a copy, empty for an unknown key.
  return e ? e->slots : std::vector<std::pair<std::string, AppearanceValue>>{};
}

namespace {
template <typename T>
std::optional<T> resolved(std::string_view role, UserInterfaceIdiom idiom,
                          const std::vector<std::string>& containers, std::string_view slot) {
  auto v = AppearanceStore::shared().resolve(role, idiom, containers, slot);
  // A value of another kind gives nothing. Because resolve stops at the first setting it finds,
  // such a value also hides any outer container or role-level setting of that slot.
  if (v && std::holds_alternative<T>(*v)) return std::get<T>(*v);
  return std::nullopt;
}
}  // namespace

void applyAppearance(View& view, std::string_view role, UserInterfaceIdiom idiom,
                     const std::vector<std::string>& containers) {
  namespace slot = appearance_slot;
  // Each slot is resolved on its own, so a view can take its background from a container setting
  // and its border from the role's own.
  auto color = [&](std::string_view s) { return resolved<Color>(role, idiom, containers, s); };
  if (auto c = color(slot::kBackgroundColor)) view.setBackgroundColor(*c);
  if (auto c = color(slot::kTintColor)) view.setTintColor(*c);
  if (auto c = color(slot::kBorderColor)) view.layer().setBorderColor(*c);
  if (auto w = resolved<double>(role, idiom, containers, slot::kBorderWidth)) view.layer().setBorderWidth(*w);
  auto textColor = color(slot::kTextColor);
  auto font = resolved<Font>(role, idiom, containers, slot::kFont);
  // Checked in this order, so only the first matching kind gets text colour and font; views of
  // other kinds ignore both.
  if (auto* label = dynamic_cast<Label*>(&view)) {
    if (textColor) label->setTextColor(*textColor);
    if (font) label->setFont(*font);
  } else if (auto* field = dynamic_cast<TextField*>(&view)) {
    if (textColor) field->setTextColor(*textColor);
    if (font) field->setFont(*font);
  } else if (auto* button = dynamic_cast<Button*>(&view)) {
    if (textColor) button->setTitleColor(*textColor);
    // A button's font goes to its title label.
    if (font) button->titleLabel()->setFont(*font);
  }
}

void AppearanceStore::reset() {
  entries_.clear();
}

std::shared_ptr<AppearanceObserver> AppearanceStore::setObserver(
    std::shared_ptr<AppearanceObserver> observer) {
  // Keeps observer_ non-null, which set() relies on when it calls didSet unconditionally; the
  // previous observer is returned so a caller can reinstall it.
  if (!observer) observer = std::make_shared<AppearanceObserver>();
  return std::exchange(observer_, std::move(observer));
}

}  // namespace ui
