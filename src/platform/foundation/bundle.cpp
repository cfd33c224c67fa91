/*
 * Resolves the app's resource files and Info values through one process-wide Bundle. Shipped Info
 * values live in a static table that is copied into the instance on construction and again on
 * resetOverrides. Tests overlay image marks and Info values under one mutex, and imagePath
 * consults a mark before it looks on disk.
 */
#include "platform/foundation/bundle.h"

#include <cstdlib>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/paths.h"

namespace foundation {

namespace {
const std::map<std::string, std::optional<InfoValue>, std::less<>>& shippedInfo() {
  static const std::map<std::string, std::optional<InfoValue>, std::less<>> info{
      {"CFBundleDisplayName", InfoValue{std::string("Vendrosk")}},
      {"CFBundleName", InfoValue{std::string("Vendrosk")}},
  };
  return info;
}

// A neutral square drawn for images that tests declare present without shipping a file.
std::filesystem::path placeholderImage() {
  static constexpr std::string_view kSvg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
      "<rect width=\"64\" height=\"64\" fill=\"#808080\"/></svg>\n";
  // Shared by every marked image and written only when missing, so repeated lookups reuse one
  // file.
  const auto file = paths::temporaryDirectory() / "vendrosk-placeholder-image.svg";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) writeFileAtomically(file, kSvg);
  return file;
}

std::optional<std::filesystem::path> shippedImage(const std::filesystem::path& folder,
                                                  std::string_view name) {
  // A .png is preferred when both files exist.
  for (const char* extension : {".png", ".svg"}) {
    auto file = folder / (std::string(name) + extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}
}  // namespace

Bundle& Bundle::main() {
  // Built on first use; every caller shares this one instance and its overrides.
  static Bundle bundle;
  return bundle;
}

Bundle::Bundle() : info_(shippedInfo()) {}

std::filesystem::path Bundle::resourceRoot() const {
  // An empty variable counts as unset.
  if (const char* root = std::getenv("VENDROSK_RESOURCES"); root && *root) return root;
  return std::filesystem::path(VENDROSK_SOURCE_DIR) / "resources";
}

std::filesystem::path Bundle::resourcePath(std::string_view relative) const {
  return resourceRoot() / relative;
}

std::optional<std::filesystem::path> Bundle::imagePath(std::string_view name) const {
  // Asset names are plain names, never paths.
  if (name.empty() || name.find('/') != std::string_view::npos || name.starts_with('.')) return std::nullopt;
  std::optional<bool> mark;
  {
    // Only the mark is read under the lock; the filesystem is checked after the lock is released.
    std::lock_guard lock(mutex_);
    if (auto it = imageMarks_.find(name); it != imageMarks_.end()) mark = it->second;
  }
  // A mark of false wins even over an existing file; with no mark or a true mark, the disk is
  // checked.
  if (mark == false) return std::nullopt;
  auto file = shippedImage(resourcePath("images"), name);
  if (!file && mark == true) return placeholderImage();
  return file;
}

std::optional<InfoValue> Bundle::infoValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = info_.find(key);
  if (it == info_.end()) return std::nullopt;
  return it->second;
}

void Bundle::markImageAbsent(std::string_view name) {
  std::lock_guard lock(mutex_);
  imageMarks_.insert_or_assign(std::string(name), false);
}

void Bundle::markImagePresent(std::string_view name) {
  std::lock_guard lock(mutex_);
  imageMarks_.insert_or_assign(std::string(name), true);
}

// A nullopt value is stored as an entry, and infoValue returns it as is, so the key reads as
// absent.
void Bundle::setInfoValue(std::string_view key, std::optional<InfoValue> value) {
  std::lock_guard lock(mutex_);
  info_.insert_or_assign(std::string(key), std::move(value));
}

void Bundle::resetOverrides() {
  std::lock_guard lock(mutex_);
  imageMarks_.clear();
  info_ = shippedInfo();
}

}  // namespace foundation
