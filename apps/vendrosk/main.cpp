#include <memory>

#include "app/App/app_delegate.h"
#include "platform/foundation/log.h"
#include "platform/foundation/scene.h"

int main() {
  auto delegate = std::make_shared<vendrosk::AppDelegate>();
  if (!delegate->didFinishLaunching()) return 1;
  const auto configuration = delegate->configurationForConnecting(
      foundation::SceneSession{std::string(foundation::scene_role::kWindowApplication)});
  foundation::log("Scene configuration: " + configuration.name + " (" + configuration.role + ")");
  return 0;
}
