#pragma once

#include "kits/analytics/analytics.h"
#include "platform/foundation/log.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/temporary_folder.h"
#include "platform/foundation/user_defaults.h"
#include "support/defaults_write_recorder.h"

namespace vendrosk::testing {

// Everything the app writes or reports goes to places of this test's own: home, Application
// Support, temporary and pictures folders in a fresh folder, empty standard user defaults, a fresh
// analytics recorder and captured log lines. `defaultsWrites` sees every write to the defaults.
struct AppEnvironment {
  foundation::TemporaryFolder root;
  foundation::paths::ScopedOverrides paths{{.home = root / "home",
                                            .applicationSupport = root / "support",
                                            .temporary = root / "tmp",
                                            .pictures = root / "pictures"}};
  foundation::UserDefaults::ScopedStandard standardDefaults{root / "home"};
  std::shared_ptr<testsupport::DefaultsWriteRecorder> defaultsWrites =
      testsupport::DefaultsWriteRecorder::attachTo(standardDefaults.defaults());
  analytics::ScopedRecorder analytics;
  foundation::LogCapture logs;

  foundation::UserDefaults& defaults() { return standardDefaults.defaults(); }
};

}  // namespace vendrosk::testing
