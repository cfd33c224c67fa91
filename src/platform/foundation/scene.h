#pragma once

#include <string>
#include <string_view>

namespace foundation {

// Roles a scene session can have.
namespace scene_role {
inline constexpr std::string_view kWindowApplication = "UIWindowSceneSessionRoleApplication";
inline constexpr std::string_view kCarTemplateApplication =
    "CPTemplateApplicationSceneSessionRoleApplication";
}  // namespace scene_role

struct SceneSession {
  std::string role;
};

// The configuration a new scene session runs with; its name picks the scene's delegate.
struct SceneConfiguration {
  std::string name;
  std::string role;
  friend bool operator==(const SceneConfiguration&, const SceneConfiguration&) = default;
};

}  // namespace foundation
