#include "editor/chat_parameters_page.h"

#include <array>
#include <string_view>

#include "console/screen.h"
#include "console/sound.h"
#include "editor/colour_sample.h"
#include "editor/field_editor.h"
#include "editor/help_viewer.h"
#include "editor/paging_sound.h"

namespace editor {
namespace {

enum class Kind { kNumber, kText, kCharacter, kYesNo };
enum class Sample { kNone, kSound, kColours };

template <int16_t kLow, int16_t kHigh>
bool InRange(int16_t value) {
  return value >= kLow && value <= kHigh;
}
bool IsWrapSpeed(int16_t value) { return value == 300 || value == 1200 || value == 2400 || value == 9600; }

struct Field {
  int16_t row, column;
  std::string_view label;
  Kind kind;
  int16_t width;
  int16_t ChatConfig::*number;  // numbers and yes/no switches
  ConfigText ChatConfig::*text;  // texts and the arrow character
  bool (*accepts)(int16_t);      // numbers
  Sample sample;
};

constexpr std::array<Field, 17> kFields{{
    {4, 38, "Default chat screen type         : ", Kind::kNumber, 1, &ChatConfig::screenType, nullptr, InRange<1, 4>, Sample::kNone},
    {5, 38, "Sound made when Sysop is paged   : ", Kind::kNumber, 2, &ChatConfig::pageSound, nullptr, InRange<1, 12>, Sample::kSound},
    {6, 38, "Speed to wrap instead of scroll  : ", Kind::kNumber, 4, &ChatConfig::wrapSpeed, nullptr, IsWrapSpeed, Sample::kNone},
    {7, 38, "Name to display for Sysop        : ", Kind::kText, 25, nullptr, &ChatConfig::sysopName, nullptr, Sample::kNone},
    {8, 38, "Color to use for chat text       : ", Kind::kNumber, 1, &ChatConfig::textColor, nullptr, InRange<1, 7>, Sample::kColours},
    {9, 38, "Color to use for box lines       : ", Kind::kNumber, 1, &ChatConfig::lineColor, nullptr, InRange<1, 7>, Sample::kColours},
    {10, 38, "Color for Sysop and Caller name  : ", Kind::kNumber, 1, &ChatConfig::nameColor, nullptr, InRange<1, 7>, Sample::kColours},
    {11, 38, "Color to use for position arrow  : ", Kind::kNumber, 1, &ChatConfig::arrowColor, nullptr, InRange<1, 7>, Sample::kColours},
    {12, 38, "Character for position arrow     : ", Kind::kCharacter, 1, nullptr, &ChatConfig::arrowChar, nullptr, Sample::kColours},
    {13, 38, "Disable window screen clearing   : ", Kind::kYesNo, 1, &ChatConfig::noWindowClear, nullptr, nullptr, Sample::kNone},
    {14, 38, "Disable `Leave a Comment' prompt : ", Kind::kYesNo, 1, &ChatConfig::noCommentPrompt, nullptr, nullptr, Sample::kNone},
    {15, 38, "Length of paging time (seconds)  : ", Kind::kNumber, 2, &ChatConfig::pageSeconds, nullptr, InRange<15, 90>, Sample::kNone},
    {16, 38, "Disable use of PCBoard F4 toggle : ", Kind::kYesNo, 1, &ChatConfig::noF4Toggle, nullptr, nullptr, Sample::kNone},
    {17, 38, "Always start with log (ALT-L) on : ", Kind::kYesNo, 1, &ChatConfig::logAtStart, nullptr, nullptr, Sample::kNone},
    {19, 29, "Reason prompt (or NONE) : ", Kind::kText, 50, nullptr, &ChatConfig::reasonPrompt, nullptr, Sample::kNone},
    {20, 23, "Unavailable text  : ", Kind::kText, 56, nullptr, &ChatConfig::unavailableText, nullptr, Sample::kNone},
    {21, 23, "Hours text        : ", Kind::kText, 56, nullptr, &ChatConfig::hoursText, nullptr, Sample::kNone},
}};

constexpr int16_t kReasonPromptField = 15;
constexpr int16_t kHintColumn = 40;
constexpr std::string_view kHint = "(Press F2 to sample selection)";
constexpr TextAttr kMarkAttr = 158;  // blinking yellow on blue

// The rows that carry a "*" for each group of fields that loading had to fill.
constexpr std::array<std::array<int16_t, 10>, 5> kMarkedRows{{
    {},
    {8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
    {11, 12, 13, 14, 15, 16, 17},
    {12, 15, 16, 17},
    {12},
}};

class ChatParametersPage {
 public:
  explicit ChatParametersPage(Editor& editor) : editor_(editor), config_(editor.config) {}

  void Draw() {
    editor_.currentPage = 1;
    for (size_t i = 0; i < kFields.size(); ++i)
      if (kFields[i].kind == Kind::kYesNo) shown_[i] = config_.*kFields[i].number == 1 ? 'Y' : 'N';
    ClearPageInterior(editor_);
    editor_.pageMode = 1;
    for (size_t i = 0; i < kFields.size(); ++i) {
      Text<160> line(kFields[i].label);
      line.Append(ValueText(i));
      console::WriteTextInCurrentColour(line, kFields[i].row, 3);
    }
    console::WriteText("(F1=Help, ESC when finished, PgDn for more)", 23, 19, editor_.scheme.highlightAttr);
    if (editor_.defaultsFilled >= 1 && editor_.defaultsFilled <= 4) {
      for (int16_t row : kMarkedRows[static_cast<size_t>(editor_.defaultsFilled)])
        if (row != 0) console::WriteText("*", row, 2, kMarkAttr);
    }
    editor_.currentField = 1;
  }

  PageExit Edit() {
    while (true) {
      auto index = static_cast<size_t>(editor_.currentField - 1);
      const Field& field = kFields[index];
      FieldText text = ValueText(index);
      if (field.kind != Kind::kCharacter && text.size() < static_cast<size_t>(field.width))
        text.Resize(static_cast<size_t>(field.width));
      if (field.sample != Sample::kNone) console::WriteTextInCurrentColour(kHint, field.row, kHintColumn);

      int16_t length = 0;
      KeyCode endKey = key::kNone;
      bool yesNo = field.kind == Kind::kYesNo;
      EditField(editor_, text, length, endKey, field.kind == Kind::kNumber ? 1 : 0, yesNo ? 1 : 0,
                editor_.scheme.textAttr, editor_.scheme.highlightAttr, field.row, field.column);
      Apply(index, text, length);

      if (field.sample != Sample::kNone && endKey != key::kF2)
        console::WriteTextInCurrentColour("                              ", field.row, kHintColumn);
      switch (endKey) {
        case key::kUp: editor_.currentField = editor_.currentField == 1 ? 17 : static_cast<int16_t>(editor_.currentField - 1); break;
        case key::kDown:
        case key::kEnter: editor_.currentField = editor_.currentField == 17 ? 1 : static_cast<int16_t>(editor_.currentField + 1); break;
        case key::kEsc: return PageExit::kLeave;
        case key::kF2:
          if (field.sample == Sample::kSound) PlayPagingSound(editor_);
          if (field.sample == Sample::kColours) ShowColourSample(editor_);
          break;
        case key::kF1: ShowHelp(editor_); break;
        case key::kPgDn: return PageExit::kOtherPage;
        default: break;  // PgUp and Tab open the same field again
      }
    }
  }

 private:
  // What the page shows for a field: numbers in decimal, texts as stored, switches as
  // their Y or N.
  FieldText ValueText(size_t index) const {
    const Field& field = kFields[index];
    switch (field.kind) {
      case Kind::kNumber: return FieldText(DecimalText(config_.*field.number));
      case Kind::kYesNo: return FieldText(std::string_view(&shown_[index], 1));
      default: return FieldText(config_.*field.text);
    }
  }

  void Apply(size_t index, const FieldText& text, int16_t length) {
    const Field& field = kFields[index];
    switch (field.kind) {
      case Kind::kNumber: {
        // Typed beyond 16 bits a number would come back wrapped (65836 as 300, a wrap
        // speed): no field takes such a number, and the bell says so.
        if (!NumericValueFits(text)) {
          console::Bell();
          return;
        }
        int16_t value = NumericValue(text);
        if (!field.accepts(value)) return;  // refused quietly; the typed text stays on show
        config_.*field.number = value;
        // An accepted speed is shown once more as read.
        if (field.number == &ChatConfig::wrapSpeed) console::WriteText(text, field.row, field.column, editor_.scheme.textAttr);
        return;
      }
      case Kind::kText:
        if (length > 0) {
          config_.*field.text = ConfigText(text);
        } else if (static_cast<int16_t>(index + 1) == kReasonPromptField) {
          config_.reasonPrompt = ConfigText("NONE");
        }
        return;
      case Kind::kCharacter:
        if (!text.empty() && text.Byte(0) > 32) config_.*field.text = ConfigText(text);
        return;
      case Kind::kYesNo:
        if (text == "Y" || text == "N") {
          config_.*field.number = text == "Y" ? 1 : 0;
          shown_[index] = text[0];
        }
        return;
    }
  }

  Editor& editor_;
  ChatConfig& config_;
  std::array<char, kFields.size()> shown_{};  // the yes/no fields' Y or N
};

}  // namespace

PageExit EditChatParameters(Editor& editor) {
  ChatParametersPage page(editor);
  page.Draw();
  return page.Edit();
}

}  // namespace editor
