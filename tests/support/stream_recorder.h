#pragma once

#include <memory>
#include <vector>

#include "kits/navigation/publisher.h"

namespace testsupport {

// Every value a publisher sends while the recorder lives, oldest first: the test's copy of a
// stream (trip events, voice announcements) that the product itself does not keep.
template <typename T>
class StreamRecorder {
 public:
  static std::shared_ptr<StreamRecorder> attachTo(const nav::Publisher<T>& publisher) {
    auto recorder = std::make_shared<StreamRecorder>();
    recorder->subscription_ =
        publisher.sink([raw = recorder.get()](const T& value) { raw->values_.push_back(value); });
    return recorder;
  }

  const std::vector<T>& values() const { return values_; }

 private:
  std::vector<T> values_;
  nav::Cancellable subscription_;  // ends with the recorder, so the sink never outlives it
};

}  // namespace testsupport
