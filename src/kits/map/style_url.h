#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mapkit {

// A style address is valid when it parses as a URL with a scheme and is either a file URL or
// has a host ("mapbox://styles/owner/id" has the host "styles").
bool isValidStyleURI(const std::string& uri);

// The style file an address stands for: "mapbox://styles/<owner>/<id>" is the bundled design
// resources/styles/<id>.json, "file://<path>" is that file. nullopt with `error` set for anything
// else (invalid addresses, other schemes, unknown ids).
std::optional<std::filesystem::path> resolveStyleURI(const std::string& uri, std::string& error);

}  // namespace mapkit
