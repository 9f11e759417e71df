#pragma once
// Layer groups: named optional-content groups that a PDF viewer shows or
// hides, and that layers belong to and actions switch. Besides the groups a
// document defines there are two built-in ones, made the first time they
// are asked for: "Print only" (printed, never shown) and "Display only"
// (shown, never printed).

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docengine/core/resources/QuibResource.h"

namespace quib {

inline constexpr std::u16string_view PrintOnlyLayerGroup = u"Print only";
inline constexpr std::u16string_view DisplayOnlyLayerGroup = u"Display only";
inline constexpr std::array<std::u16string_view, 2> BuiltInLayerGroups = {PrintOnlyLayerGroup, DisplayOnlyLayerGroup};

class TQuibLayerGroupResource;

// A topic a viewer lists layer groups under. With exclusive groups at most
// one of its groups shows when the file opens, and switching one on
// switches the others off. It writes nothing of its own: the document's
// optional-content properties list it.
class TQuibLayerTopicResource : public TQuibNamedResource {
 public:
  static constexpr std::u16string_view IDRoot = u"LayerTopic";

  TQuibLayerTopicResource(TDocumentHost& aQuib, std::u16string aName, bool aExclusiveGroups)
      : TQuibNamedResource(aQuib, {}, std::move(aName)), FExclusiveGroups(aExclusiveGroups) {}

  std::u16string_view ResIDRoot() const override { return IDRoot; }

  bool ExclusiveGroups() const { return FExclusiveGroups; }
  // The groups of the topic in the order they joined it; not owned.
  const std::vector<TQuibLayerGroupResource*>& Groups() const { return FGroups; }

 private:
  friend class TQuibLayerGroupResource;

  bool FExclusiveGroups;
  std::vector<TQuibLayerGroupResource*> FGroups;
};

class TQuibLayerGroupResource : public TQuibNamedResource {
 public:
  static constexpr std::u16string_view IDRoot = u"LayerGroup";

  // On the PDF canvas the group's object number is reserved at once, so
  // that layers and actions can refer to the group before it is written.
  TQuibLayerGroupResource(TDocumentHost& aQuib, std::u16string aName);

  std::u16string_view ResIDRoot() const override { return IDRoot; }
  // The group's object at its reserved number: its type, its name as 8-bit
  // text, and for a built-in group (letter case ignored) when a viewer
  // shows, prints and exports it.
  void SaveToPdf() override;

  bool ShowAtStart() const { return FShowAtStart; }
  void SetShowAtStart(bool aValue) { FShowAtStart = aValue; }

  // Joins the group to the topic (nullptr: no topic) and sets whether it
  // shows at start. A group shown at start in a topic of exclusive groups
  // leaves the groups that joined before it hidden.
  void AssignTopic(TQuibLayerTopicResource* aTopic, bool aShowAtStart);
  TQuibLayerTopicResource* TopicResource() const { return FTopicResource; }
  // The topic's name; empty without a topic.
  std::u16string Topic() const { return FTopicResource != nullptr ? FTopicResource->Name() : std::u16string(); }
  // A group in use puts its topic in use, so that the file lists both.
  void SetInUse(bool aValue) override;

 private:
  bool FShowAtStart = false;
  TQuibLayerTopicResource* FTopicResource = nullptr;  // one of the component's resources
};

}  // namespace quib
