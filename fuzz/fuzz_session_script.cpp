// Reading a session script: every command it accepts carries finite numbers in range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runner/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = vendrosk::runner::parseScript(std::string(reinterpret_cast<const char*>(data), size));
  if (const auto* commands = std::get_if<std::vector<vendrosk::runner::Command>>(&parsed))
    for (const auto& command : *commands)
      for (double number : command.numbers)
        if (!std::isfinite(number)) std::abort();
  return 0;
}
