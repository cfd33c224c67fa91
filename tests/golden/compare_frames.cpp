// Compares frames a headless run wrote with the stored golden images.
// Usage: compare_frames GOLDEN_DIR FRAMES_DIR NAME...
// With VENDROSK_UPDATE_GOLDENS=1 the frames replace the golden images instead.
#include <filesystem>
#include <iostream>
#include <string>

#include "golden/frame_comparison.h"
#include "platform/render/pixel_buffer.h"

// Exits with 0 when every named frame passes or the goldens were rewritten, 1 when any frame
// fails, and 2 when fewer than three arguments are given.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: compare_frames GOLDEN_DIR FRAMES_DIR NAME...\n";
    return 2;
  }
  const std::filesystem::path goldens = argv[1], frames = argv[2];
  int failures = 0;
  for (int i = 3; i < argc; ++i) {
    const std::string name = std::string(argv[i]) + ".png";
    const auto framePath = frames / name, goldenPath = goldens / name;
    // In update mode each frame is copied over its golden image with no comparison; copy_file
    // throws if the frame is missing.
    if (golden::updatingGoldens()) {
      std::filesystem::create_directories(goldens);
      std::filesystem::copy_file(framePath, goldenPath, std::filesystem::copy_options::overwrite_existing);
      std::cout << "rewrote " << goldenPath.string() << "\n";
      continue;
    }
    auto frame = ui::PixelBuffer::fromPngFile(framePath.string());
    auto golden = ui::PixelBuffer::fromPngFile(goldenPath.string());
    ui::PixelBuffer diff;
    // Checks run in order: frame readable, golden present, then pixel comparison; an empty string
    // means the frame passed.
    std::string problem = frame.empty()    ? "the run wrote no readable frame"
                          : golden.empty() ? "no golden image (VENDROSK_UPDATE_GOLDENS=1 writes it)"
                                           : golden::compareFrames(golden, frame, diff);
    if (!problem.empty()) {
      // The diff image is written only when it was filled; a size mismatch returns before
      // compareFrames touches it.
      if (!diff.empty()) diff.writePng((frames / (std::string(argv[i]) + "-diff.png")).string());
      std::cout << name << ": " << problem << "\n";
      ++failures;
    }
  }
  if (failures > 0)
    std::cout << "frames kept in " << frames.string()
              << "; rerun with VENDROSK_UPDATE_GOLDENS=1 when the change is meant\n";
  return failures == 0 ? 0 : 1;
}
