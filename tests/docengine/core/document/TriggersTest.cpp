// Triggers and layer groups on a canvas that writes no PDF: chains, the
// look-up of groups, and the triggers' life with the document.

#include <gtest/gtest.h>

#include <string>

#include "docengine/core/document/Triggers.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "tests/docengine/core/document/CanvasTestSupport.h"

namespace quib::testing {
namespace {

class TriggerTest : public CanvasTest {
 protected:
  // Makes a trigger in the canvas's own list and hands back a reference, which the tests compare
  // by address with the chain and the look-ups. BeginDocument empties that list, so call this
  // after it and use the reference within that document only.
  TDocumentTrigger& Trigger(TDocumentEvent aEvent, TQuibAction aAction, std::u16string aValue = {}) {
    return Canvas().DocumentTriggers().Make(Canvas(), aEvent, aAction, std::move(aValue));
  }
};

TEST_F(TriggerTest, ActionsOfOneEventChainInTheOrderTheyWereMade) {
  quib.BeginDocument();
  TDocumentTrigger& open1 = Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"1");
  // Made between two triggers of the open event, to show that a chain passes over the triggers of
  // other events.
  TDocumentTrigger& print = Trigger(TDocumentEvent::evBeforePrint, TQuibAction::acResetForm);
  TDocumentTrigger& open2 = Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"2");
  TDocumentTrigger& open3 = Trigger(TDocumentEvent::evOnOpen, TQuibAction::acLink, u"NextPage");
  EXPECT_EQ(open1.NextTrigger(), &open2);
  EXPECT_EQ(open2.NextTrigger(), &open3);
  EXPECT_EQ(open3.NextTrigger(), nullptr);
  EXPECT_EQ(print.NextTrigger(), nullptr);
  EXPECT_FALSE(open1.HasPredecessor());
  EXPECT_FALSE(print.HasPredecessor());
  EXPECT_TRUE(open3.HasPredecessor());
  // The look-up by event gives the head of the chain; the later actions are reached from it
  // through NextTrigger.
  EXPECT_EQ(Canvas().FindDocumentTrigger(TDocumentEvent::evOnOpen), &open1);
  EXPECT_EQ(Canvas().FindDocumentTrigger(TDocumentEvent::evBeforePrint), &print);
  EXPECT_EQ(Canvas().FindDocumentTrigger(TDocumentEvent::evAfterPrint), nullptr);
  EXPECT_EQ(open3.Value(), u"NextPage");
  EXPECT_EQ(&open3.Canvas(), &Canvas());

  // Made for a canvas that writes no PDF: no number, and nothing to write.
  for (const auto& trigger : Canvas().DocumentTriggers()) {
    EXPECT_EQ(trigger->PdfObjNo(), 0);
    EXPECT_FALSE(RaisedError([&] { trigger->WritePdf(); }).has_value());
  }
}

TEST_F(TriggerTest, TheTriggersOfADocumentStayUntilTheNextOne) {
  quib.BeginDocument();
  quib.NewPage();
  Trigger(TDocumentEvent::evOnClose, TQuibAction::acResetForm);
  // A page event goes into the same list as the document events, so the count after the end is
  // two.
  Trigger(TDocumentEvent::evOnOpenPage, TQuibAction::acResetForm);
  quib.EndDocument();
  EXPECT_EQ(Canvas().DocumentTriggers().Count(), 2u);
  quib.BeginDocument();
  EXPECT_TRUE(Canvas().DocumentTriggers().Empty());
}

TEST_F(TriggerTest, LayerGroupsAreFoundByNameAndTheBuiltInOnesMadeOnce) {
  quib.BeginDocument();
  const auto error = RaisedError([&] { Canvas().FindLayerGroup(u"Maps"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 57);
  EXPECT_EQ(error->Param1(), "Maps");
  // The failed look-up must not leave a half-made group among the resources.
  EXPECT_TRUE(quib.Resources().Empty());

  // A built-in group is made when it is first asked for, under its own spelling and not that of
  // the request. Later look-ups in any letter case return the same object.
  TQuibLayerGroupResource& printOnly = Canvas().FindLayerGroup(u"print ONLY");
  EXPECT_EQ(printOnly.Name(), u"Print only");
  EXPECT_EQ(printOnly.ResID(), u"LayerGroup1");
  EXPECT_FALSE(printOnly.ShowAtStart());
  EXPECT_EQ(printOnly.PdfObjNo(), 0);
  EXPECT_EQ(&Canvas().FindLayerGroup(u"PRINT ONLY"), &printOnly);
  EXPECT_EQ(Canvas().FindLayerGroup(u"Display only").Name(), u"Display only");
  // Four successful look-ups by now, but just two groups: "Print only" and "Display only".
  EXPECT_EQ(quib.Resources().Count(), 2u);

  // A layer action uses its group from the start.
  EXPECT_FALSE(printOnly.InUse());
  // Looking a group up does not mark it as used; making an action that names it does.
  const TDocumentTrigger& hide = Trigger(TDocumentEvent::evOnOpen, TQuibAction::acHideLayerGroup, u"Print Only");
  EXPECT_EQ(hide.LayerGroup(), &printOnly);
  EXPECT_TRUE(printOnly.InUse());
  // Other actions name no group, whatever their parameter.
  EXPECT_EQ(Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"Print only").LayerGroup(), nullptr);
  EXPECT_EQ(RaisedError([&] { Trigger(TDocumentEvent::evOnOpen, TQuibAction::acToggleLayerGroup, u"Maps"); })
                ->ErrorNo(),
            57);
  // The hiding action and the script are counted. The refused toggle raised its error without
  // staying in the list.
  EXPECT_EQ(Canvas().DocumentTriggers().Count(), 2u);
}

}  // namespace
}  // namespace quib::testing
