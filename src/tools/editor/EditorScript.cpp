// The editor's operations as command-line steps.
#include "tools/editor/EditorScript.h"

#include <array>
#include <cstdint>
#include <utility>

#include "tools/editor/Editor.h"
#include "tools/editor/EditorCell.h"
#include "engine/system/CommandLine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"

namespace game {

namespace {

using Refusal = std::optional<std::string>;

// The text is read as 64 bits and then checked against the 32-bit range, so 3000000000 is turned
// down instead of wrapping to a negative number.
std::optional<int32_t> ParseInt(std::string_view text) {
  const std::optional<int64_t> value = engine::CommandLine::ParseInteger(text);
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*value);
}

// Whole numbers separated by `separator`; nothing when any part is not one.
std::optional<std::vector<int32_t>> ParseList(std::string_view text, char separator) {
  // Cuts one number off the front per round. For "4,7" the first cut is at 1, which stores 4 and
  // leaves "7"; no separator is found then, so 7 is stored and the list returned. A returned list
  // therefore has at least one number.
  std::vector<int32_t> values;
  while (true) {
    const std::size_t cut = text.find(separator);
    const auto value = ParseInt(text.substr(0, cut));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (cut == std::string_view::npos) return values;
    text.remove_prefix(cut + 1);
  }
}

struct CellPos {
  int row = 0;
  int col = 0;
};

// Row comes first, then column. Only the form is checked here; whether the cell exists is asked
// when the step runs, because earlier steps can change the board.
std::optional<CellPos> ParseCell(std::string_view text) {
  const auto parts = ParseList(text, ',');
  if (!parts || parts->size() != 2) return std::nullopt;
  return CellPos{(*parts)[0], (*parts)[1]};
}

// An input that is not connected, or is gone, is passed over silently.
void SetText(const engine::Handle<engine::InputField>& input, const std::string& text) {
  if (input) input->SetText(text);
}

// Done, or refused: the editor logged why.
Refusal Outcome(bool done) {
  if (done) return std::nullopt;
  return std::string("refused (see the log)");
}

EditorCell* CellOrNull(Editor& editor, const CellPos& at) { return editor.CellAt(at.row, at.col); }

Refusal NoCell(const CellPos& at) {
  return "there is no cell at row " + std::to_string(at.row) + ", column " +
         std::to_string(at.col) + " on the board shown";
}

// The name serves both as the command-line flag and inside its help text, and the chooser selects
// the editor's dropdown.
struct ChooserFlag {
  const char* name;
  LayerChooser chooser;
};
constexpr std::array<ChooserFlag, 11> kChooserFlags = {{
    {"ice", LayerChooser::Ice},
    {"box", LayerChooser::Box},
    {"cloud", LayerChooser::Cloud},
    {"green-bramble", LayerChooser::GreenBramble},
    {"red-bramble", LayerChooser::RedBramble},
    {"honey", LayerChooser::Honey},
    {"collect", LayerChooser::Collect},
    {"door", LayerChooser::Door},
    {"button", LayerChooser::Button},
    {"treasure", LayerChooser::Treasure},
    {"null-treasure", LayerChooser::NullTreasure},
}};

// The entry is the tool's index in Editor::markInput, and select is the button handler that picks
// the tool.
struct MarkFlag {
  const char* name;
  const char* help;
  std::size_t entry;
  void (Editor::*select)();
};
constexpr std::array<MarkFlag, Editor::kMarkCount> kMarkFlags = {{
    {"path", "the flow-path tool with number N", Editor::kMarkPath, &Editor::BtnPathClicked},
    {"trans", "the trans-list tool with number N", Editor::kMarkTrans, &Editor::BtnTransClicked},
    {"area", "the area tool with number N", Editor::kMarkArea, &Editor::BtnAreaClicked},
    {"transporter", "the transporter-path tool with number N", Editor::kMarkTransporter,
     &Editor::BtnTransporterClicked},
    {"cat", "the cat-path tool with number N", Editor::kMarkCat, &Editor::BtnCatClicked},
}};

}  // namespace

// Steps are kept in the order their flags are parsed. The flag text, with its value, is stored to
// begin the message if the step is refused.
void EditorScript::Add(std::string flag, Action action) {
  steps_.push_back({std::move(flag), std::move(action)});
}

// Works in two stages. While the command line is parsed, a callback checks only the form of its
// value and returns an error text or queues a step. The editor is touched later, in Run, so checks
// that need its state belong inside the step. The callbacks hold this and the address of batch_,
// so the script must stay in place until parsing is over.
void EditorScript::AddFlags(engine::CommandLine& cl) {
  // Each flag checks its value's form at once and becomes a step run later, in order.
  auto number = [this](std::string name, std::function<Refusal(Editor&, int32_t)> run) {
    // The name and the action are captured by copy because this callback outlives the AddFlags
    // call that made it.
    return [this, name, run](std::string_view text) -> std::optional<std::string> {
      const auto value = ParseInt(text);
      if (!value) return "'" + std::string(text) + "' is not a whole number";
      Add("--" + name + " " + std::string(text),
          [run, v = *value](Editor& e, const StepFrame&) { return run(e, v); });
      return std::nullopt;
    };
  };
  // The field is named by a member pointer because no editor is at hand while flags are declared;
  // the step applies it to the editor that Run passes in.
  auto input = [number](std::string name, engine::Handle<engine::InputField> Editor::*field) {
    return number(std::move(name), [field](Editor& e, int32_t v) -> Refusal {
      SetText(e.*field, std::to_string(v));
      return std::nullopt;
    });
  };

  cl.AddValue("load", "N", "load level N from the resources folder",
              number("load", [](Editor& e, int32_t n) {
                SetText(e.levelInput, std::to_string(n));
                return Outcome(e.BtnLoadClicked());
              }));
  cl.AddValue("save", "FILE", "write the level to FILE, as the save button writes it",
              [this](std::string_view text) -> std::optional<std::string> {
                // The text is a file name, so only an empty one is turned down at parsing. It is
                // copied into a string, since the step runs after the view's argument may have
                // gone.
                if (text.empty()) return std::string("needs a file name");
                Add("--save " + std::string(text),
                    [file = std::string(text)](Editor& e, const StepFrame&) {
                      return Outcome(e.SaveToFile(file));
                    });
                return std::nullopt;
              });
  // This only sets a flag and queues no step, so the re-save comes last wherever the switch stands
  // among the others.
  cl.AddSwitch("batch", "after the other steps, re-save levels 1 to 160 into the resources folder",
               &batch_);
  cl.AddValue("level", "N", "the level number the save writes",
              input("level", &Editor::levelInput));
  cl.AddValue("move", "N", "the level's moves", input("move", &Editor::moveInput));
  cl.AddValue("hard", "D", "the difficulty: 0 easy, 1 normal, 2 hard",
              number("hard", [](Editor& e, int32_t d) -> Refusal {
                // The range comes from the dropdown's own options, which exist only once the
                // screen is built, so it is checked when the step runs. With the three options the
                // screen gives it, 2 passes and 3 is refused.
                if (!e.hardDrop || d < 0 || d >= static_cast<int>(e.hardDrop->options().size()))
                  return "no difficulty " + std::to_string(d);
                e.hardDrop->SetValue(d);
                // The handler is called directly, so the step does not depend on SetValue
                // notifying the dropdown's listener.
                e.BtnHardClicked(d);
                return std::nullopt;
              }));
  cl.AddValue("width", "N", "the width of new boards", input("width", &Editor::widthInput));
  cl.AddValue("height", "N", "the height of new boards", input("height", &Editor::heightInput));
  // The boards take their size from the width and height fields, so --width and --height have to
  // come before --pages on the command line.
  cl.AddValue("pages", "N", "make the level N empty boards of the width and height",
              number("pages", [](Editor& e, int32_t n) {
                SetText(e.pageInput, std::to_string(n));
                return Outcome(e.BtnPageSetClicked());
              }));
  cl.AddValue("size", "WxH",
              "replace the board shown with an empty W x H board, one flow path per column",
              [this](std::string_view text) -> std::optional<std::string> {
                const auto parts = ParseList(text, 'x');
                if (!parts || parts->size() != 2) return "'" + std::string(text) + "' is not WxH";
                // Width comes first here, unlike the row-first cells: "9x7" is 9 wide and 7 high.
                // Both numbers stay in the fields afterwards, so a later --pages uses them too.
                Add("--size " + std::string(text),
                    [w = (*parts)[0], h = (*parts)[1]](Editor& e, const StepFrame&) {
                      SetText(e.widthInput, std::to_string(w));
                      SetText(e.heightInput, std::to_string(h));
                      return Outcome(e.BtnSizeSetClicked());
                    });
                return std::nullopt;
              });
  cl.AddValue("page", "P", "show board P, stepping with the previous and next buttons",
              number("page", [](Editor& e, int32_t p) -> Refusal {
                // Boards are counted from 1. Testing p < 1 first keeps a negative number from
                // becoming a huge unsigned one in the comparison.
                if (p < 1 || static_cast<std::size_t>(p) > e.levelData.boardData.size())
                  return "the level has no board " + std::to_string(p);
                // At most one of the two loops has work to do: from board 1 to 3 this one presses
                // next twice and the other is skipped. A button that returns false ends its loop,
                // so stepping cannot go on forever.
                while (e.shownPage() < p && e.BtnNextClicked()) {
                }
                while (e.shownPage() > p && e.BtnPreviousClicked()) {
                }
                return std::nullopt;
              }));

  auto rows = [this](std::string name,
                     std::vector<engine::Handle<engine::InputField>> Editor::*field) {
    return [this, name, field](std::string_view text) -> std::optional<std::string> {
      const auto values = ParseList(text, ',');
      if (!values) return "'" + std::string(text) + "' is not a list of whole numbers";
      Add("--" + name + " " + std::string(text),
          [field, list = *values](Editor& e, const StepFrame&) -> Refusal {
            const auto& inputs = e.*field;
            // A list that is too long is refused before any row is written. A shorter one is
            // filled up with zeros, which also clears values left in the remaining rows: with
            // three rows, "5,3" writes 5, 3 and 0.
            if (list.size() > inputs.size())
              return std::to_string(list.size()) + " numbers for " + std::to_string(inputs.size()) +
                     " rows";
            for (std::size_t i = 0; i < inputs.size(); ++i)
              SetText(inputs[i], std::to_string(i < list.size() ? list[i] : 0));
            return std::nullopt;
          });
      return std::nullopt;
    };
  };
  cl.AddValue("targets", "A,B,...", "the target rows (the rest 0)",
              rows("targets", &Editor::targetInputList));
  cl.AddValue("probabilities", "A,B,...", "the colour-weight rows (the rest 0)",
              rows("probabilities", &Editor::probabilityInputList));
  cl.AddValue("skills", "A,B,...", "the skill-charge rows (the rest 0)",
              rows("skills", &Editor::skillProbabilityInputList));

  // The code is passed on without a range check. Negative codes are valid, as the palette itself
  // has -3 to -1, and codes outside the palette can be given too.
  cl.AddValue("element", "CODE", "the layer tool with a cell code (the palette)",
              number("element", [](Editor& e, int32_t code) -> Refusal {
                e.ElementClicked(code);
                return std::nullopt;
              }));
  for (const ChooserFlag& f : kChooserFlags) {
    const LayerChooser chooser = f.chooser;
    cl.AddValue(f.name, "CHOICE",
                std::string("the ") + f.name + " layer tool with that choice (0 first)",
                number(f.name, [chooser](Editor& e, int32_t choice) -> Refusal {
                  engine::Handle<engine::Dropdown>& drop = e.Chooser(chooser);
                  // The cast to int matters, because choice is signed and is compared with the
                  // option count. The dropdown is set before ChooserClicked, so the tool is picked
                  // with the new choice in place.
                  if (!drop || choice < 0 || choice >= static_cast<int>(drop->options().size()))
                    return "no choice " + std::to_string(choice);
                  drop->SetValue(choice);
                  e.ChooserClicked(chooser);
                  return std::nullopt;
                }));
  }
  for (const MarkFlag& f : kMarkFlags) {
    cl.AddValue(
        f.name, "N", f.help,
        number(f.name, [entry = f.entry, select = f.select](Editor& e, int32_t n) -> Refusal {
          // The number is written before the tool is selected, so the handler finds the new value
          // in the input. The size test covers an editor whose mark inputs were not added.
          if (entry < e.markInput.size()) SetText(e.markInput[entry], std::to_string(n));
          (e.*select)();
          return std::nullopt;
        }));
  }
  cl.AddValue(
      "creater", "KIND:PERCENT", "the spawner tool of a kind (1 to 13) with its percent",
      [this](std::string_view text) -> std::optional<std::string> {
        const auto parts = ParseList(text, ':');
        if (!parts || parts->size() != 2) return "'" + std::string(text) + "' is not KIND:PERCENT";
        Add("--creater " + std::string(text),
            [kind = (*parts)[0], percent = (*parts)[1]](Editor& e, const StepFrame&) -> Refusal {
              // This range test only protects the index: "3:40" writes 40 to entry 2. A kind
              // outside the range still goes to the handler, and the step counts as refused when
              // currElement is 0 after the click.
              if (kind >= 1 && static_cast<std::size_t>(kind) <= e.createrInputList.size())
                SetText(e.createrInputList[static_cast<std::size_t>(kind - 1)],
                        std::to_string(percent));
              e.BtnCreaterClicked(kind);
              return Outcome(e.currElement != 0);
            });
        return std::nullopt;
      });
  cl.AddValue("press", "R,C", "press and release the cell at row R, column C with the tool",
              [this](std::string_view text) -> std::optional<std::string> {
                const auto at = ParseCell(text);
                if (!at) return "'" + std::string(text) + "' is not R,C";
                Add("--press " + std::string(text),
                    [at = *at](Editor& e, const StepFrame&) -> Refusal {
                      EditorCell* cell = CellOrNull(e, at);
                      if (cell == nullptr) return NoCell(at);
                      engine::PointerEventData pointer;
                      cell->OnPointerDown(pointer);
                      // The cell is looked up again because the press may have changed the board,
                      // and the old pointer could then refer to a destroyed cell.
                      if (EditorCell* still = CellOrNull(e, at)) still->OnPointerUp(pointer);
                      return std::nullopt;
                    });
                return std::nullopt;
              });
  cl.AddValue("drag", "R,C/R,C/...",
              "press the first cell, move over the others in turn and release",
              [this](std::string_view text) -> std::optional<std::string> {
                // The path is split at slashes and each part parsed as a cell, so one bad part
                // rejects the whole flag. A path of a single cell is accepted and acts as a press
                // and release.
                std::vector<CellPos> cells;
                std::string_view rest = text;
                while (true) {
                  const std::size_t cut = rest.find('/');
                  const auto at = ParseCell(rest.substr(0, cut));
                  if (!at) return "'" + std::string(text) + "' is not R,C/R,C/...";
                  cells.push_back(*at);
                  if (cut == std::string_view::npos) break;
                  rest.remove_prefix(cut + 1);
                }
                Add("--drag " + std::string(text), [cells](Editor& e, const StepFrame&) -> Refusal {
                  // Every cell is checked before the press, so a path that leaves the board is
                  // refused without changing anything.
                  for (const CellPos& at : cells)
                    if (CellOrNull(e, at) == nullptr) return NoCell(at);
                  engine::PointerEventData pointer;
                  // The release goes to the cell that took the press, as the event system does.
                  CellOrNull(e, cells.front())->OnPointerDown(pointer);
                  // For "2,3/2,4/2,5" the press goes to 2,3, the pointer enters 2,4 and 2,5, and
                  // the release returns to 2,3. Cells are looked up afresh each time, since an
                  // earlier event may have removed one.
                  for (std::size_t i = 1; i < cells.size(); ++i)
                    if (EditorCell* cell = CellOrNull(e, cells[i])) cell->OnPointerEnter(pointer);
                  if (EditorCell* first = CellOrNull(e, cells.front())) first->OnPointerUp(pointer);
                  return std::nullopt;
                });
                return std::nullopt;
              });
}

// Runs the steps in order and stops at the first refusal, returning the flag and the reason, such
// as "--size 9x7: refused (see the log)". Changes made by earlier steps stay, and the batch is not
// started. An empty result means nothing was refused.
std::optional<std::string> EditorScript::Run(Editor& editor, const StepFrame& stepFrame) const {
  const engine::Handle<Editor> alive(editor);
  for (const Step& step : steps_) {
    // The frame run after the previous step may have destroyed the editor, so the handle is tested
    // before the reference is used again.
    if (!alive) return step.flag + ": the editor is gone";
    if (Refusal refused = step.action(editor, stepFrame)) return step.flag + ": " + *refused;
    // A frame passes after each step, so the next one starts from what the editor has done with
    // it.
    stepFrame();
  }
  if (batch_) {
    if (!alive) return std::string("--batch: the editor is gone");
    editor.AddLevel();
    // The re-save goes on over many frames, so frames are run until it ends. The handle is tested
    // before IsBatchRunning because any of those frames could remove the editor. The count gives
    // up after kBatchFrameLimit frames, so a re-save that never ends cannot hang the run.
    for (int frames = 0; alive && editor.IsBatchRunning(); ++frames) {
      if (frames >= kBatchFrameLimit) return std::string("--batch: the re-save did not finish");
      stepFrame();
    }
  }
  return std::nullopt;
}

}  // namespace game
