#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace foundation {

// An Info value: untyped, so readers check for the type they need.
using InfoValue = std::variant<std::string, bool, std::int64_t, double>;

// The app's resources. The root is $VENDROSK_RESOURCES, else <source dir>/resources.
class Bundle {
 public:
  static Bundle& main();

  std::filesystem::path resourceRoot() const;
  std::filesystem::path resourcePath(std::string_view relative) const;

  // The image asset `name`: resources/images/<name>.png, else .svg; nullopt when missing
  // (a normal answer: callers have a fallback).
  std::optional<std::filesystem::path> imagePath(std::string_view name) const;
  bool hasImage(std::string_view name) const { return imagePath(name).has_value(); }

  // Info values ("CFBundleDisplayName", "CFBundleName", ...); nullopt when absent.
  std::optional<InfoValue> infoValue(std::string_view key) const;

  // Test hooks. An image marked absent is missing even if its file exists; one marked present
  // resolves to its file, or to a placeholder picture when there is none.
  void markImageAbsent(std::string_view name);
  void markImagePresent(std::string_view name);
  // Replaces (or, with nullopt, removes) an Info value.
  void setInfoValue(std::string_view key, std::optional<InfoValue> value);
  // Drops every image mark and restores the shipped Info values.
  void resetOverrides();

 private:
  Bundle();
  mutable std::mutex mutex_;
  std::map<std::string, bool, std::less<>> imageMarks_;  // name -> present
  std::map<std::string, std::optional<InfoValue>, std::less<>> info_;
};

}  // namespace foundation
