#pragma once
// Triggers: actions a PDF viewer runs on an event of the document, of one
// of its pages or of a form field. Several actions on one event form a
// chain: each trigger names the next one as the /Next entry of its action
// dictionary, and whatever starts the chain (the catalog, a page, a field)
// refers to the first one only.
//
// On the PDF canvas a trigger reserves its object number as it is made, so
// that the chain and the dictionaries that start it can refer to it before
// its action dictionary is written. Triggers made for another canvas have
// no number and write nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docengine/core/document/TriggerKinds.h"

namespace quib {

class TQuibCanvas;
class TQuibControl;
class TQuibLayerGroupResource;
class TPdfObjectWriter;
template <class TEventTrigger>
class TTriggerList;

class TTrigger {
 public:
  virtual ~TTrigger() = default;
  TTrigger(const TTrigger&) = delete;
  TTrigger& operator=(const TTrigger&) = delete;

  TQuibAction Action() const { return FAction; }
  TQuibCanvas& Canvas() const { return *FCanvas; }
  // Another trigger of the same event comes before this one.
  bool HasPredecessor() const { return FHasPredecessor; }
  // The next action of the same event; nullptr at the end of the chain.
  TTrigger* NextTrigger() const { return FNextTrigger; }
  // The action dictionary's object number; 0 unless made on the PDF canvas.
  std::int32_t PdfObjNo() const { return FPdfObjNo; }
  const std::u16string& Value() const { return FValue; }
  // The group a layer action switches; nullptr for other actions.
  TQuibLayerGroupResource* LayerGroup() const { return FLayerGroup; }

  // Writes the action dictionary at the reserved number, with the /Next
  // entry of the chain. Nothing for a trigger without a number.
  void WritePdf() const;

 protected:
  // A layer action looks its group up at once (the canvas's FindLayerGroup):
  // an unknown group is refused ("057") before anything is made, and the
  // group is in use from then on, so that the file holds what the action
  // names.
  TTrigger(TQuibCanvas& aCanvas, TQuibAction aAction, std::u16string aValue);

 private:
  template <class>
  friend class TTriggerList;

  // The trigger follows aPredecessor in its chain.
  void Follow(TTrigger& aPredecessor) {
    aPredecessor.FNextTrigger = this;
    FHasPredecessor = true;
  }
  // The entries of the action itself.
  void WriteAction(TPdfObjectWriter& aPdf) const;

  TQuibAction FAction;
  TQuibCanvas* FCanvas;  // not owned
  bool FHasPredecessor = false;
  TTrigger* FNextTrigger = nullptr;  // not owned
  std::int32_t FPdfObjNo = 0;
  std::u16string FValue;
  TQuibLayerGroupResource* FLayerGroup = nullptr;  // one of the component's resources
};

// An action on an event of the document or of the current page; owned by
// the canvas's document triggers.
class TDocumentTrigger : public TTrigger {
 public:
  TDocumentTrigger(TQuibCanvas& aCanvas, TDocumentEvent aEvent, TQuibAction aAction, std::u16string aValue)
      : TTrigger(aCanvas, aAction, std::move(aValue)), FEvent(aEvent) {}

  TDocumentEvent Event() const { return FEvent; }

 private:
  TDocumentEvent FEvent;
};

// An action on an event of a form field; owned by the field's triggers.
// aCanvas is the field's canvas.
class TQuibControlTrigger : public TTrigger {
 public:
  TQuibControlTrigger(TQuibControl& aControl, TQuibCanvas& aCanvas, TControlEvent aEvent, TQuibAction aAction,
                      std::u16string aValue)
      : TTrigger(aCanvas, aAction, std::move(aValue)), FControl(&aControl), FEvent(aEvent) {}

  TQuibControl& Control() const { return *FControl; }
  TControlEvent Event() const { return FEvent; }

 private:
  TQuibControl* FControl;  // not owned
  TControlEvent FEvent;
};

// The triggers of one owner (the canvas's document triggers, a field's
// triggers) in the order they were made. A trigger added becomes the next
// one of the last trigger of its event.
template <class TEventTrigger>
class TTriggerList {
 public:
  using TEvent = decltype(std::declval<const TEventTrigger&>().Event());

  std::size_t Count() const { return FItems.size(); }
  bool Empty() const { return FItems.empty(); }
  TEventTrigger& operator[](std::size_t aIndex) const { return *FItems.at(aIndex); }

  // Chains the trigger and takes it.
  TEventTrigger& Add(std::unique_ptr<TEventTrigger> aTrigger) {
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
      if ((*it)->Event() == aTrigger->Event()) {
        aTrigger->Follow(**it);
        break;
      }
    }
    FItems.push_back(std::move(aTrigger));
    return *FItems.back();
  }
  template <class... Args>
  TEventTrigger& Make(Args&&... args) {
    return Add(std::make_unique<TEventTrigger>(std::forward<Args>(args)...));
  }

  // The first trigger of the event, the one its chain starts with; nullptr
  // when the event has none.
  TEventTrigger* Find(TEvent aEvent) const {
    for (const auto& trigger : FItems) {
      if (trigger->Event() == aEvent) return trigger.get();
    }
    return nullptr;
  }

  // Frees every trigger of the event. A chain links only triggers of one
  // event, so no trigger left names one that goes.
  void Remove(TEvent aEvent) {
    std::erase_if(FItems, [aEvent](const auto& trigger) { return trigger->Event() == aEvent; });
  }
  void Clear() { FItems.clear(); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TEventTrigger>> FItems;
};

using TDocumentTriggers = TTriggerList<TDocumentTrigger>;
using TQuibControlTriggers = TTriggerList<TQuibControlTrigger>;

}  // namespace quib
