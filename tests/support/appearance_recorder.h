#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/appearance.h"

namespace testsupport {

// One setting written to the appearance store.
struct AppearanceWrite {
  ui::AppearanceKey key;
  std::string slot;
  ui::AppearanceValue value;
};

// Keeps every write to the appearance store, in order (a slot written twice appears twice).
class AppearanceRecorder final : public ui::AppearanceObserver {
 public:
  void didSet(const ui::AppearanceKey& key, std::string_view slot,
              const ui::AppearanceValue& value) override {
    writes_.push_back({key, std::string(slot), value});
  }
  const std::vector<AppearanceWrite>& writes() const { return writes_; }

 private:
  std::vector<AppearanceWrite> writes_;
};

// While alive, a fresh recorder watches the shared store; the previous observer comes back after.
class ScopedAppearanceRecorder {
 public:
  ScopedAppearanceRecorder() : previous_(ui::AppearanceStore::shared().setObserver(recorder_)) {}
  ~ScopedAppearanceRecorder() { ui::AppearanceStore::shared().setObserver(previous_); }
  ScopedAppearanceRecorder(const ScopedAppearanceRecorder&) = delete;
  ScopedAppearanceRecorder& operator=(const ScopedAppearanceRecorder&) = delete;

  const std::vector<AppearanceWrite>& writes() const { return recorder_->writes(); }
  std::size_t writeCount() const { return recorder_->writes().size(); }

 private:
  std::shared_ptr<AppearanceRecorder> recorder_ = std::make_shared<AppearanceRecorder>();
  std::shared_ptr<ui::AppearanceObserver> previous_;
};

}  // namespace testsupport
