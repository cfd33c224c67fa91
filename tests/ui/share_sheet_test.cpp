// The desktop share sheet: the shared picture small with its name, Save to Pictures and Close.
#include <fstream>
#include <iterator>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/temporary_folder.h"
#include "platform/ui/activity_view_controller.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view_lookup.h"
#include "platform/ui/window.h"
#include "ui/ui_fixture.h"

namespace ui {
namespace {

// Reads a whole file as bytes; a file that cannot be opened yields an empty string.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists the names directly inside a folder, sorted so listings compare the same whatever the
// directory order, and none when the folder is absent.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A phone window with the sheet presented over its root, sharing a real PNG file.
class ShareSheetTest : public uitest::UiTest {
 protected:
  // Renders a 40-by-80 picture at scale 2, writes its PNG bytes to the shared path in the
  // redirected temporary folder, and installs the root before any test presents.
  void SetUp() override {
    UiTest::SetUp();
    picture = ImageRenderer({40, 80}, 2).image([](GraphicsContext& gc) {
      gc.fillRect(Rect::make(0, 0, 40, 80), Color::rgba(0.9, 0.2, 0.1, 1));
    });
    const auto bytes = picture->pngData();
    ASSERT_TRUE(foundation::writeFileAtomically(shared, bytes));
    window->setRootViewController(root);
    runUntilIdle();
  }

  // Presents with animation and advances by the transition length, then lays out so the sheet's
  // views can be found and tapped.
  std::shared_ptr<ActivityViewController> present(std::vector<ActivityItem> items) {
    auto sheet = std::make_shared<ActivityViewController>(std::move(items));
    root->present(sheet, true);
    advance(ViewController::kTransitionDuration);
    window->layoutNow();
    return sheet;
  }
  // Taps the named visible view at its tap point, failing the test when the view is not on screen.
  void tap(const char* name) {
    auto view = findVisibleView(*window, name);
    ASSERT_TRUE(view) << name << " is not on screen";
    TouchInjector(*window).tap(tapPoint(*view));
  }
  // Returns a fixed text when no status label is visible, so comparisons fail with a readable
  // value.
  std::string statusLine() {
    auto label = std::dynamic_pointer_cast<Label>(findVisibleView(*window, "shareStatusLabel"));
    return label ? label->text() : "(no status line)";
  }

  // Members are built in order: the folder first, then the path overrides and the shared path that
  // are built from it.
  foundation::TemporaryFolder folder;
  // Temporary and pictures locations point into the folder for as long as the fixture lives.
  foundation::paths::ScopedOverrides paths{{.temporary = folder / "tmp", .pictures = folder / "Pictures"}};
  std::filesystem::path shared = folder / "tmp" / "Vendrosk-Western-20260304-050607-A1B2C3.png";
  ImagePtr picture;
  std::shared_ptr<Window> window = std::make_shared<Window>(DisplayEnvironment::phone());
  std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
};

TEST_F(ShareSheetTest, ShowsThePictureAndItsNameAndSavesBesideAnExistingFileWithoutReplacingIt) {
  // A file of the same name already in Pictures forces the save to pick another name.
  ASSERT_TRUE(
      foundation::writeFileAtomically(folder / "Pictures" / shared.filename(), std::string_view("mine")));
  auto sheet = present({shared});
  auto preview = std::dynamic_pointer_cast<ImageView>(findVisibleView(*window, "sharedPicturePreview"));
  ASSERT_TRUE(preview && preview->image());
  EXPECT_EQ(preview->image()->pixels().width(), picture->pixels().width());
  EXPECT_EQ(preview->image()->pixels().height(), picture->pixels().height());
  auto name = std::dynamic_pointer_cast<Label>(findVisibleView(*window, "sharedFileNameLabel"));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), shared.filename().string());
  EXPECT_EQ(statusLine(), "");

  tap(ActivityViewController::kSaveButtonName);
  const std::string numbered = "Vendrosk-Western-20260304-050607-A1B2C3 (2).png";
  // The sorted listing puts the numbered copy first because the space before (2) sorts ahead of
  // the dot.
  EXPECT_EQ(namesIn(folder / "Pictures"), (std::vector<std::string>{numbered, shared.filename().string()}));
  // The existing file keeps its content, and the copy matches the shared file byte for byte.
  EXPECT_EQ(contents(folder / "Pictures" / shared.filename()), "mine");
  EXPECT_EQ(contents(folder / "Pictures" / numbered), contents(shared));
  EXPECT_EQ(statusLine(), "Saved to Pictures as " + numbered);
  EXPECT_FALSE(sheet->lastSaveFailed());
}

TEST_F(ShareSheetTest, AFailedSaveSaysWhyInOneLineAndLosesNothing) {
  // A file where the pictures folder should be.
  std::ofstream(folder / "Pictures") << "in the way";
  const std::string original = contents(shared);
  auto sheet = present({shared});
  tap(ActivityViewController::kSaveButtonName);
  // The save fails with nothing recorded as saved, and the status is a single line starting with
  // the fixed prefix.
  EXPECT_TRUE(sheet->lastSaveFailed());
  EXPECT_TRUE(sheet->savedFiles().empty());
  EXPECT_TRUE(statusLine().starts_with("Could not save: ")) << statusLine();
  EXPECT_EQ(statusLine().find('\n'), std::string::npos);
  EXPECT_EQ(contents(folder / "Pictures"), "in the way");
  EXPECT_EQ(contents(shared), original);
  // The temporary folder holds only the shared file afterwards, and the sheet stays presented so
  // the save can be tried again.
  EXPECT_EQ(namesIn(folder / "tmp"), std::vector<std::string>{shared.filename().string()});
  EXPECT_EQ(root->presentedViewController(), sheet);

  // Once the way is clear the same sheet saves.
  std::filesystem::remove(folder / "Pictures");
  // With the blocking file gone the same sheet saves, creating the pictures folder.
  tap(ActivityViewController::kSaveButtonName);
  EXPECT_FALSE(sheet->lastSaveFailed());
  EXPECT_EQ(namesIn(folder / "Pictures"), std::vector<std::string>{shared.filename().string()});

  // A shared file that has gone meanwhile is a failure too, and the earlier copy stays.
  std::filesystem::remove(shared);
  // Saving directly reports failure and names the file in the message; the copy from the previous
  // save remains.
  EXPECT_FALSE(sheet->saveToPictures());
  EXPECT_EQ(sheet->statusMessage(),
            "Could not save: " + shared.filename().string() + " can no longer be read");
  EXPECT_EQ(namesIn(folder / "Pictures"), std::vector<std::string>{shared.filename().string()});
}

TEST_F(ShareSheetTest, AnImageItemIsSavedAsAPictureFileAndCloseDismissesTheSheet) {
  auto sheet = present({picture});
  auto name = std::dynamic_pointer_cast<Label>(findVisibleView(*window, "sharedFileNameLabel"));
  ASSERT_TRUE(name);
  // An image item has no file name, so it is shown as Picture and saved as Picture.png.
  EXPECT_EQ(name->text(), "Picture");
  tap(ActivityViewController::kSaveButtonName);
  ASSERT_EQ(sheet->savedFiles(), std::vector{folder / "Pictures" / "Picture.png"});
  // Reading the file back at the same scale 2 gives the same size as the picture.
  auto saved = Image::fromPngFile(sheet->savedFiles()[0].string(), 2);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->size(), picture->size());

  // Close starts an animated dismissal; after the transition the sheet is gone and its save button
  // is no longer found.
  tap(ActivityViewController::kCloseButtonName);
  advance(ViewController::kTransitionDuration);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_FALSE(findVisibleView(*window, ActivityViewController::kSaveButtonName));
}

}  // namespace
}  // namespace ui
