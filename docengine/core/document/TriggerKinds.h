#pragma once
// What a trigger does and when: the actions a PDF viewer runs, the document
// events and the form-field events they run on. Their ordinals are stored
// as one byte in recorded documents, so values are only ever appended.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quib {

// The action, with its parameter: a link target, a field name (hide, show),
// an address (submit, import), a script, or a layer group's name.
enum class TQuibAction : std::uint8_t {
  acLink,
  acHideControl,
  acShowControl,
  acSubmitForm,
  acResetForm,
  acImportData,
  acJavaScript,
  acHideLayerGroup,
  acShowLayerGroup,
  acToggleLayerGroup,
};

// The actions by name, in TQuibAction order, as messages name them.
inline constexpr std::array<std::string_view, 10> QuibActionNames = {
    "Link",       "HideControl",    "ShowControl",    "SubmitForm",     "ResetForm",
    "ImportData", "JavaScript",     "HideLayerGroup", "ShowLayerGroup", "ToggleLayerGroup",
};
static_assert(QuibActionNames.size() == static_cast<std::size_t>(TQuibAction::acToggleLayerGroup) + 1,
              "one name per action");

// Events of the document; the last two are events of the page on which the
// trigger is made.
enum class TDocumentEvent : std::uint8_t {
  evOnOpen,
  evOnClose,
  evBeforeSave,
  evAfterSave,
  evBeforePrint,
  evAfterPrint,
  evOnOpenPage,
  evOnClosePage,
};

// Events of a form field.
enum class TControlEvent : std::uint8_t {
  evOnChange,
  evOnMouseMove,
  evOnMouseExit,
  evOnFormatting,
  evOnGotFocus,
  evOnKeyPress,
  evOnLostFocus,
  evOnMouseDown,
  evOnMouseUp,
};

constexpr bool IsPageEvent(TDocumentEvent aEvent) {
  return aEvent == TDocumentEvent::evOnOpenPage || aEvent == TDocumentEvent::evOnClosePage;
}

}  // namespace quib
