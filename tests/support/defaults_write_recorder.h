#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/user_defaults.h"

namespace testsupport {

// The keys set or removed in one store while the recorder lives, in the order of the writes.
class DefaultsWriteRecorder final : public foundation::UserDefaults::Observer {
 public:
  static std::shared_ptr<DefaultsWriteRecorder> attachTo(foundation::UserDefaults& defaults) {
    auto recorder = std::make_shared<DefaultsWriteRecorder>();
    defaults.addObserver(recorder);
    return recorder;
  }

  void keyWritten(std::string_view key) override {
    std::lock_guard lock(mutex_);
    keys_.emplace_back(key);
  }

  std::vector<std::string> keys() const {
    std::lock_guard lock(mutex_);
    return keys_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> keys_;
};

}  // namespace testsupport
