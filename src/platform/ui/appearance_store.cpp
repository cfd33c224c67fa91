/*
 * Keeps appearance settings per exact key, together with a log of every write in call order. set
 * appends to the log, then adds or replaces the slot under its key. get looks up an exact key and
 * slot; resolve tries the container key before the container-less one, and the typed accessors
 * narrow its result to one kind. reset empties both the settings and the log.
 */
#include "platform/ui/appearance_store.h"

#include <algorithm>

namespace ui {

AppearanceStore& AppearanceStore::shared() {
  static AppearanceStore store;
  return store;
}

void AppearanceStore::set(const AppearanceKey& key, const std::string& slot, AppearanceValue value) {
  // Logged first and on every call, so replacing a slot adds a new write and leaves older ones as
  // they were.
  writes_.push_back(Write{key, slot, value});
  auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (entry == entries_.end()) {
    entries_.push_back(Entry{key, {}});
    // push_back may reallocate, so the iterator is taken again from the new last element.
    entry = std::prev(entries_.end());
  }
  auto existing = std::find_if(entry->slots.begin(), entry->slots.end(), [&](const auto& s) { return s.first == slot; });
  if (existing == entry->slots.end()) {
    entry->slots.emplace_back(slot, std::move(value));
  } else {
    existing->second = std::move(value);
  }
}

const AppearanceStore::Entry* AppearanceStore::find(const AppearanceKey& key) const {
  auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  return entry == entries_.end() ? nullptr : &*entry;
}

std::optional<AppearanceValue> AppearanceStore::get(const std::string& role, UserInterfaceIdiom idiom,
                                                    const std::optional<std::string>& container,
                                                    const std::string& slot) const {
  // The container must match exactly: a setting made with a container is not found with nullopt,
  // nor the reverse.
  const Entry* entry = find(AppearanceKey{role, idiom, container});
  if (!entry) return std::nullopt;
  for (const auto& [name, value] : entry->slots) {
    if (name == slot) return value;
  }
  return std::nullopt;
}

std::optional<AppearanceValue> AppearanceStore::resolve(const std::string& role, UserInterfaceIdiom idiom,
                                                        const std::optional<std::string>& container,
                                                        const std::string& slot) const {
  // E.g. container "toolbar": a toolbar setting of the slot wins, else the role's own; with
  // nullopt only the role's own is tried.
  if (container) {
    if (auto value = get(role, idiom, container, slot)) return value;
  }
  return get(role, idiom, std::nullopt, slot);
}

namespace {
template <typename T>
std::optional<T> as(const std::optional<AppearanceValue>& value) {
  // Values of another kind give nothing. Since resolve returns the container setting whenever one
  // exists, a wrong-kind value there hides the role-level setting.
  if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
  return std::nullopt;
}
}  // namespace

std::optional<Color> AppearanceStore::color(const std::string& role, UserInterfaceIdiom idiom,
                                            const std::optional<std::string>& container,
                                            const std::string& slot) const {
  return as<Color>(resolve(role, idiom, container, slot));
}

std::optional<double> AppearanceStore::number(const std::string& role, UserInterfaceIdiom idiom,
                                              const std::optional<std::string>& container,
                                              const std::string& slot) const {
  return as<double>(resolve(role, idiom, container, slot));
}

std::optional<Font> AppearanceStore::font(const std::string& role, UserInterfaceIdiom idiom,
                                          const std::optional<std::string>& container,
                                          const std::string& slot) const {
  return as<Font>(resolve(role, idiom, container, slot));
}

std::optional<std::vector<Color>> AppearanceStore::colors(const std::string& role, UserInterfaceIdiom idiom,
                                                          const std::optional<std::string>& container,
                                                          const std::string& slot) const {
  return as<std::vector<Color>>(resolve(role, idiom, container, slot));
}

std::vector<std::pair<std::string, AppearanceValue>> AppearanceStore::slots(const AppearanceKey& key) const {
  const Entry* entry = find(key);
  // Returns a copy, empty for an unknown key.
  return entry ? entry->slots : std::vector<std::pair<std::string, AppearanceValue>>{};
}

void AppearanceStore::reset() {
  entries_.clear();
  writes_.clear();
}

}  // namespace ui
