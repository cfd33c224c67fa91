/*
 * Exercises search bars, text fields and table views: delegate callbacks for user typing and for
 * the return and search keys, first-responder handling, where a long line is drawn, and a
 * TableViewController's cells, selection and swipe deletion. The delegates here only record what
 * they are told or answer from a flag. ResultsController keeps its rows as a vector of names that
 * it edits before telling the table, so the table's row count matches the model when it asks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/system_colors.h"
#include "platform/render/draw_capture.h"
#include "platform/render/graphics_context.h"
#include "platform/render/text.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/first_responder.h"
#include "platform/ui/search_bar.h"
#include "platform/ui/table_view_controller.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

struct RecordingSearchDelegate : SearchBarDelegate {
  std::vector<std::string> texts;
  int searches = 0;
  void textDidChange(SearchBar&, const std::string& text) override { texts.push_back(text); }
  void searchButtonClicked(SearchBar& bar) override {
    ++searches;
    // Resigning here is why the bar is no longer first responder after the search key.
    bar.resignFirstResponder();
  }
};

TEST_F(UiTest, SearchBarReportsTypingAndSearchKeyToItsWeakDelegate) {
  auto bar = std::make_shared<SearchBar>();
  auto delegate = std::make_shared<RecordingSearchDelegate>();
  bar->setDelegate(delegate);
  bar->setText("set by code");
  EXPECT_TRUE(delegate->texts.empty());  // only the user's typing is reported

  // Only user typing reaches textDidChange, one call per typing step, and typing empty text is
  // reported too.
  EXPECT_TRUE(bar->becomeFirstResponder());
  EXPECT_TRUE(bar->isFirstResponder());
  bar->simulateTyping("caf");
  bar->simulateTyping("");
  EXPECT_EQ(delegate->texts, (std::vector<std::string>{"caf", ""}));
  bar->simulateSearchButton();
  EXPECT_EQ(delegate->searches, 1);
  EXPECT_FALSE(bar->isFirstResponder());

  delegate.reset();  // the bar does not keep its delegate alive
  EXPECT_EQ(bar->delegate(), nullptr);
  // With the delegate gone the bar still takes typing; it just has no one to tell.
  bar->simulateTyping("still fine");
  EXPECT_EQ(bar->text(), "still fine");
}

TEST_F(UiTest, SearchFieldPlaceholderStyleAndMagnifierTint) {
  SearchBar bar;
  auto field = bar.searchTextField();
  // The attributed placeholder's text is also what the bar reports as its placeholder.
  field->setAttributedPlaceholder("Search places", Color::white().withAlpha(0.5),
                                  Font::system(16, FontWeight::bold));
  EXPECT_EQ(bar.placeholder(), "Search places");
  EXPECT_EQ(field->placeholderColor(), Color::white().withAlpha(0.5));
  EXPECT_EQ(field->placeholderFont(), Font::system(16, FontWeight::bold));
  EXPECT_EQ(field->returnKeyType(), ReturnKeyType::search);
  // The field's left view holds the magnifier; a tint set on it directly becomes its effective
  // tint.
  ASSERT_NE(field->leftView(), nullptr);
  field->leftView()->setTintColor(Color::rgba(1, 0, 0));
  EXPECT_EQ(field->leftView()->effectiveTintColor(), Color::rgba(1, 0, 0));
}

struct ReturnGate : TextFieldDelegate {
  // allow decides whether a press of the return key goes on to the field's return action.
  bool allow = false;
  int changes = 0;
  void textFieldDidChange(TextField&) override { ++changes; }
  bool textFieldShouldReturn(TextField&) override { return allow; }
};

TEST_F(UiTest, TextFieldDelegateSeesTypingAndGatesTheReturnKey) {
  auto field = std::make_shared<TextField>();
  auto gate = std::make_shared<ReturnGate>();
  field->setDelegate(gate);
  int returns = 0, edits = 0;
  field->onReturn = [&](TextField&) { ++returns; };
  field->addTarget(ControlEvent::editingChanged, [&](Control&) { ++edits; });
  field->simulateTyping("Great drive");
  // The first return is vetoed by the gate; after allow is set the second reaches onReturn, so one
  // return is counted.
  field->simulateReturnKey();
  gate->allow = true;
  field->simulateReturnKey();
  // One typing call gives one change to the delegate and one editingChanged event to the target.
  EXPECT_EQ(gate->changes, 1);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(returns, 1);
  // Tapping the field focuses it.
  simulateTap(*field);
  EXPECT_TRUE(field->isFirstResponder());
  // A disabled field ignores typing, so the text stays as it was typed before.
  field->setEnabled(false);
  field->simulateTyping("ignored");
  EXPECT_EQ(field->text(), "Great drive");
}

TEST_F(UiTest, RemovingTheFocusedFieldHidesTheKeyboard) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto bar = std::make_shared<SearchBar>();
  window->addSubview(bar);
  bar->becomeFirstResponder();
  // Taking the focused bar out of the window clears the first responder, so nothing keeps the
  // keyboard up.
  bar->removeFromSuperview();
  EXPECT_EQ(firstResponder(), nullptr);
}

// A text longer than its field shows its end while it is typed into, where the caret is, and its
// beginning (cut short) once the field has let go of the keyboard.
TEST_F(UiTest, ALongTextShowsItsEndWhileTypedInto) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  const std::string longText = "Boulevard Albert Premier, Monaco, near the harbour entrance";
  struct Case {
    const char* what;
    std::string text;
    bool focused, alwaysEditing, showsEnd;
  };
  const Case cases[] = {
      {"typed into", longText, true, false, true},
      {"the car's field", longText, false, true, true},
      {"left", longText, false, false, false},
      {"short, typed into", "Casino", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case uses a fresh 200-wide field at 17 points; it is resigned and removed at the end of
    // the loop so the next case starts unfocused.
    auto field = std::make_shared<TextField>();
    field->setFrame(Rect::make(10, 100, 200, 36));
    field->setFont(Font::system(17));
    window->addSubview(field);
    field->setAlwaysEditing(c.alwaysEditing);
    if (c.focused) field->becomeFirstResponder();
    field->simulateTyping(c.text);
    // A field is editing while it is first responder or set always to edit.
    EXPECT_EQ(field->isEditing(), c.focused || c.alwaysEditing);

    // The capture collects the draw commands issued while it is alive, and exactly one text
    // command is expected.
    DrawCapture capture;
    PixelBuffer pixels(220, 36);
    GraphicsContext context(pixels, 1);
    field->drawContent(context, field->bounds());
    const auto texts = capture.commands(DrawCommand::Kind::text);
    ASSERT_EQ(texts.size(), 1u);
    const double width = measureText(c.text, field->font()).width;
    const Rect drawn = texts[0].bounds;
    EXPECT_EQ(texts[0].text, c.text);
    if (c.showsEnd) {
      // The whole line laid out, its end against the field's right edge.
      EXPECT_GE(drawn.width(), width);
      EXPECT_NEAR(drawn.maxX(), field->bounds().maxX(), 1e-6);
      // Pushing the end against the right edge puts the start before 0, cut off from view; the
      // short text fits, so like the unfocused case it stays within the field.
      EXPECT_LT(drawn.minX(), 0);
    } else {
      EXPECT_GE(drawn.minX(), 0);
      EXPECT_LE(drawn.maxX(), field->bounds().maxX() + 1e-6);
    }
    field->resignFirstResponder();
    field->removeFromSuperview();
  }
}

// Search results: one subtitle cell per result, a header and swipe to delete.
class ResultsController : public TableViewController {
 public:
  std::vector<std::string> names{"Cafe", "Museum", "Harbour"};
  std::vector<int> selected;
  int numberOfRows(TableView&, int) override { return static_cast<int>(names.size()); }
  std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath p) override {
    // A new cell is made for every call and never dequeued, which is why the cells differ after a
    // reload.
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::subtitle, "SearchResultCell");
    cell->textLabel()->setText(names[static_cast<std::size_t>(p.row)]);
    cell->detailTextLabel()->setText("Address " + std::to_string(p.row));
    cell->imageView()->setImage(Image::symbol("mappin.circle.fill"));
    cell->imageView()->setTintColor(kSystemBlue);
    return cell;
  }
  void didSelectRow(TableView&, IndexPath p) override { selected.push_back(p.row); }
  // Row 0 is not editable, so it cannot be swiped away.
  bool canEditRow(TableView&, IndexPath p) override { return p.row != 0; }
  void commitDelete(TableView& table, IndexPath p) override {
    // The name is erased before deleteRows so the table's new row count matches the model when it
    // asks.
    names.erase(names.begin() + p.row);
    table.deleteRows({p});
  }
};

TEST_F(UiTest, TableShowsFreshSubtitleCellsUnderItsHeader) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto controller = std::make_shared<ResultsController>();
  window->setRootViewController(controller);
  auto table = controller->tableView();
  // The 72-tall header pushes the first row down to y 72.
  auto header = std::make_shared<View>(Rect::make(0, 0, 390, 72));
  table->setTableHeaderView(header);
  table->reloadData();
  window->layoutIfNeeded();
  EXPECT_EQ(table->reloadCount(), 1);
  ASSERT_EQ(table->numberOfRows(), 3);
  auto first = table->cellForRow({0, 0});
  EXPECT_EQ(first->reuseIdentifier(), "SearchResultCell");
  EXPECT_EQ(first->detailTextLabel()->text(), "Address 0");
  EXPECT_EQ(first->frame(), Rect::make(0, 72, 390, TableViewCell::kSubtitleHeight));

  // A search bar pinned inside the frame-sized header: 16 from the top, 8 from the other edges.
  auto bar = std::make_shared<SearchBar>();
  // Turning off autoresizing translation lets the four constraints below alone decide the bar's
  // frame.
  bar->setTranslatesAutoresizingMaskIntoConstraints(false);
  header->addSubview(bar);
  LayoutConstraint::activate({bar->topAnchor().equalTo(header->topAnchor(), 16),
                              bar->leadingAnchor().equalTo(header->leadingAnchor(), 8),
                              bar->trailingAnchor().equalTo(header->trailingAnchor(), -8),
                              bar->bottomAnchor().equalTo(header->bottomAnchor(), -8)});
  window->layoutIfNeeded();
  // Inside the 390 by 72 header: x 8, y 16, width 390 minus 8 minus 8 is 374, height 72 minus 16
  // minus 8 is 48.
  EXPECT_EQ(bar->frame(), Rect::make(8, 16, 374, 48));

  table->reloadData();
  EXPECT_EQ(table->reloadCount(), 2);
  EXPECT_NE(table->cellForRow({0, 0}), first);  // never reused

  // A tap on the second row selects it.
  Point middle = table->cellForRow({0, 1})->convertTo({100, 20}, nullptr);
  // The point (100, 20) inside row 1 is converted to window coordinates so the injected tap lands
  // on that row.
  TouchInjector(*window).tap(middle);
  table->simulateSelectRow({0, 2});
  // Row 7 is past the three rows and is not reported, leaving selections 1 and 2.
  table->simulateSelectRow({0, 7});
  EXPECT_EQ(controller->selected, (std::vector<int>{1, 2}));
}

TEST_F(UiTest, SwipeToDeleteRemovesEditableRowsOnly) {
  auto controller = std::make_shared<ResultsController>();
  auto table = controller->tableView();
  table->reloadData();
  // Swiping row 0 is refused since it cannot be edited; swiping row 1 deletes it.
  EXPECT_FALSE(table->simulateSwipeToDelete({0, 0}));
  EXPECT_TRUE(table->simulateSwipeToDelete({0, 1}));
  ASSERT_EQ(table->numberOfRows(), 2);
  // Harbour moves up into row 1, and with no header its top is one subtitle-cell height down.
  EXPECT_EQ(table->cellForRow({0, 1})->textLabel()->text(), "Harbour");
  EXPECT_DOUBLE_EQ(table->cellForRow({0, 1})->frame().minY(), TableViewCell::kSubtitleHeight);
  // Deletion updates the rows without a full reload, so the count stays at 1.
  EXPECT_EQ(table->reloadCount(), 1);
  // Row 5 does not exist, and the swipe reports false.
  EXPECT_FALSE(table->simulateSwipeToDelete({0, 5}));
}

TEST_F(UiTest, DraggingATableWithOnDragDismissalHidesTheKeyboard) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto controller = std::make_shared<ResultsController>();
  // Thirty more rows make the content tall enough to scroll 300 points.
  for (int i = 0; i < 30; ++i) controller->names.push_back("Place " + std::to_string(i));
  window->setRootViewController(controller);
  auto table = controller->tableView();
  table->setKeyboardDismissMode(KeyboardDismissMode::onDrag);
  table->reloadData();
  auto bar = std::make_shared<SearchBar>();
  table->setTableHeaderView(bar);
  bar->setFrame(Rect::make(0, 0, 390, 72));
  bar->becomeFirstResponder();
  // Dragging 300 points upward scrolls by 300, and with on-drag dismissal the drag resigns the
  // bar.
  TouchInjector(*window).drag({200, 600}, {200, 300});
  EXPECT_FALSE(bar->isFirstResponder());
  EXPECT_DOUBLE_EQ(table->contentOffset().y, 300);
}

}  // namespace
