#include "platform/foundation/user_defaults.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/base64.h"
#include "platform/foundation/log.h"
#include "platform/foundation/paths.h"

namespace foundation {

namespace {

using nlohmann::json;

constexpr const char* kDataMember = "$data";
// JSON has no spelling for these doubles; they are stored as tagged text.
constexpr const char* kDoubleMember = "$double";

json encode(const DefaultsValue& value) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Data>) {
          return json{{kDataMember, base64Encode(v)}};
        } else if constexpr (std::is_same_v<T, double>) {
          if (std::isfinite(v)) return v;
          return json{{kDoubleMember, std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf")}};
        } else {
          return v;
        }
      },
      value);
}

std::optional<DefaultsValue> decode(const json& value) {
  switch (value.type()) {
    case json::value_t::string:
      return value.get<std::string>();
    case json::value_t::boolean:
      return value.get<bool>();
    case json::value_t::number_integer:
      return value.get<std::int64_t>();
    case json::value_t::number_unsigned: {
      auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT64_MAX)) return static_cast<double>(u);
      return static_cast<std::int64_t>(u);
    }
    case json::value_t::number_float:
      return value.get<double>();
    case json::value_t::object: {
      if (value.size() != 1) return std::nullopt;
      if (auto it = value.find(kDataMember); it != value.end() && it->is_string()) {
        if (auto bytes = base64Decode(it->get_ref<const std::string&>())) return *bytes;
        return std::nullopt;
      }
      if (auto it = value.find(kDoubleMember); it != value.end() && it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        if (text == "nan") return std::nan("");
        if (text == "inf") return HUGE_VAL;
        if (text == "-inf") return -HUGE_VAL;
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::string utcStamp() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
  return buffer;
}

// Moves an unreadable store out of the way so that the app starts empty and the user's old
// settings stay on disk for inspection.
void moveAside(const std::filesystem::path& file, const std::string& reason) {
  const std::string base = file.string() + ".corrupt-" + utcStamp();
  std::filesystem::path target = base;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  std::filesystem::rename(file, target, ec);
  if (ec) {
    log("UserDefaults: " + file.string() + " is unreadable (" + reason + ") and could not be moved aside (" +
        ec.message() + "); starting empty");
  } else {
    log("UserDefaults: " + file.string() + " is unreadable (" + reason + "); moved to " + target.string() +
        ", starting empty");
  }
}

std::atomic<std::uint64_t> nextSerial{1};
std::mutex standardMutex;
UserDefaults::ScopedStandard* activeScope = nullptr;    // guarded by standardMutex
std::vector<std::unique_ptr<UserDefaults>> homeStores;  // guarded by standardMutex

}  // namespace

UserDefaults& UserDefaults::standard() {
  std::lock_guard lock(standardMutex);
  if (activeScope) return activeScope->defaults();
  const auto file = paths::homeFolder() / "defaults.json";
  // One store per home folder: the app has one; tests that re-point the home get a fresh one,
  // while references taken earlier stay valid.
  for (const auto& store : homeStores)
    if (store->file() == file) return *store;
  homeStores.push_back(std::make_unique<UserDefaults>(file));
  return *homeStores.back();
}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)), serial_(nextSerial++) {
  load();
}

void UserDefaults::load() {
  std::error_code ec;
  const auto status = std::filesystem::status(file_, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (!std::filesystem::is_regular_file(status)) {
    moveAside(file_, ec ? ec.message() : "not a regular file");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    moveAside(file_, "read error");
    return;
  }
  const json document = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object()) {
    moveAside(file_, document.is_discarded() ? "not JSON" : "not a JSON object");
    return;
  }
  std::map<std::string, DefaultsValue, std::less<>> loaded;
  for (const auto& [key, value] : document.items()) {
    auto decoded = decode(value);
    if (!decoded) {
      moveAside(file_, "unsupported value for \"" + key + "\"");
      return;
    }
    loaded.emplace(key, std::move(*decoded));
  }
  values_ = std::move(loaded);
}

void UserDefaults::persistLocked() {
  json document = json::object();
  for (const auto& [key, value] : values_) document[key] = encode(value);
  const std::string text = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  std::string error;
  if (!writeFileAtomically(file_, text, &error)) log("UserDefaults: could not save: " + error);
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

bool UserDefaults::boolValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  if (const auto* b = std::get_if<bool>(&it->second)) return *b;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return *i != 0;
  if (const auto* d = std::get_if<double>(&it->second)) return *d != 0;
  return false;
}

std::int64_t UserDefaults::integer(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  if (const auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
  if (const auto* d = std::get_if<double>(&it->second)) {
    if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
  }
  return 0;
}

double UserDefaults::doubleValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (const auto* d = std::get_if<double>(&it->second)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<double>(*i);
  if (const auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
  return 0;
}

std::optional<Data> UserDefaults::data(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* d = std::get_if<Data>(&it->second)) return *d;
  return std::nullopt;
}

std::optional<DefaultsValue> UserDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool UserDefaults::contains(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void UserDefaults::setObject(std::string_view key, DefaultsValue value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::move(value));
  persistLocked();
  observers_.notify([key](Observer& observer) { observer.keyWritten(key); });
}

void UserDefaults::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) {
    values_.erase(it);
    persistLocked();
  }
  observers_.notify([key](Observer& observer) { observer.keyWritten(key); });
}

void UserDefaults::addObserver(std::weak_ptr<Observer> observer) {
  std::lock_guard lock(mutex_);
  observers_.add(std::move(observer));
}

UserDefaults::ScopedStandard::ScopedStandard(const std::filesystem::path& folder)
    : store_(std::make_unique<UserDefaults>(folder / "defaults.json")) {
  std::lock_guard lock(standardMutex);
  previous_ = activeScope;
  activeScope = this;
}

UserDefaults::ScopedStandard::~ScopedStandard() {
  std::lock_guard lock(standardMutex);
  activeScope = previous_;
}

}  // namespace foundation
