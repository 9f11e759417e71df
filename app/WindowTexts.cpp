/*
 * Writes one column of the language table into the program: first the language strings, then the
 * tab font, the control texts and last the class word. The strings must come first, because a
 * control entry can take its text from a string set just before. Controls are looked up by object
 * name on every call. A name that is not found, or whose type does not suit the role, goes into
 * the returned list and the run continues.
 */
#include "app/WindowTexts.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractSeries>
#include <QAction>
#include <QChartView>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "app/AnsiText.h"
#include "app/RadioGroup.h"
#include "app/ResultTexts.h"
#include "models/CalcState.h"

namespace dz {
namespace {

using enum TTextForm;
using enum TTextRole;

// The object names of the dialogs of a form; the main window is the window itself.
constexpr std::array<std::string_view, 2> FormNames(TTextForm form) {
  // A form with one dialog leaves the second element empty, and ApplyWindowTexts skips it.
  switch (form) {
    case ModelDialog: return {"ModelDialog"};
    case AboutBox: return {"AboutBox"};
    case FlowResistivity: return {"OKHelpBottomDlg"};
    case Settings: return {"OKBottomDlgSettings"};
    case SurfaceMass: return {"CalcMSurfForm", "CalcLWMSurfForm"};
    case Language: return {"DialogSetLanguage"};
    case Main: break;
  }
  return {};
}

// A control of the main window by name, outside the dialogs it owns (which
// reuse names such as RadioGroup1).
QObject* FindInMainWindow(QObject& parent, const QString& name) {
  for (QObject* child : parent.children()) {
    if (qobject_cast<QDialog*>(child) != nullptr) continue;
    if (child->objectName() == name) return child;
    // Depth first: a child's subtree is searched before its next sibling, which decides the match
    // when a name occurs twice.
    if (QObject* found = FindInMainWindow(*child, name)) return found;
  }
  return nullptr;
}

// An axis or a series of one of the window's charts: the charts own them
// outside the window's object tree.
QObject* FindChartPart(QWidget& window, const QString& name) {
  for (QChartView* view : window.findChildren<QChartView*>()) {
    QChart* chart = view->chart();
    for (QAbstractAxis* axis : chart->axes()) {
      if (axis->objectName() == name) return axis;
    }
    for (QAbstractSeries* series : chart->series()) {
      if (series->objectName() == name) return series;
    }
  }
  return nullptr;
}

// The tab widget that shows `page` as one of its pages, and the page's index.
std::pair<QTabWidget*, int> TabOf(QObject* page) {
  auto* widget = qobject_cast<QWidget*>(page);
  // QTabWidget keeps its pages in an inner stacked widget, so the walk must go beyond the direct
  // parent. For a control nested inside a page indexOf gives -1, and the walk ends without a
  // match.
  for (QObject* parent = page != nullptr ? page->parent() : nullptr; widget != nullptr && parent != nullptr;
       parent = parent->parent()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
      const int index = tabs->indexOf(widget);
      if (index >= 0) return {tabs, index};
    }
  }
  return {nullptr, -1};
}

// The order of the cases matters: the tab page test precedes the plain widget types, so a label or
// group box that is itself a page gets its tab renamed, not its own text.
bool SetCaption(QObject* control, const QString& text) {
  if (auto* dialog = qobject_cast<QDialog*>(control)) {
    dialog->setWindowTitle(text);
  } else if (auto [tabs, index] = TabOf(control); tabs != nullptr) {
    tabs->setTabText(index, text);
  } else if (auto* action = qobject_cast<QAction*>(control)) {
    action->setText(text);
  } else if (auto* menu = qobject_cast<QMenu*>(control)) {
    menu->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
  } else if (auto* chart = qobject_cast<QChartView*>(control)) {
    chart->chart()->setTitle(text);
  } else if (auto* axis = qobject_cast<QAbstractAxis*>(control)) {
    axis->setTitleText(text);
  } else if (auto* series = qobject_cast<QAbstractSeries*>(control)) {
    series->setName(text);
  } else {
    return false;
  }
  return true;
}

// QAction is no QWidget and needs its own branch; chart axes and series are neither and give
// false.
bool SetHint(QObject* control, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(control)) {
    action->setToolTip(text);
  } else if (auto* widget = qobject_cast<QWidget*>(control)) {
    widget->setToolTip(text);
  } else {
    return false;
  }
  return true;
}

// The index counts from 0: with three items, 2 is the last one accepted and 3 gives false.
bool SetItem(QObject* control, int index, const QString& text) {
  auto* group = qobject_cast<TRadioGroup*>(control);
  if (group == nullptr || index < 0 || index >= group->Count()) return false;
  group->SetItemText(index, text);
  return true;
}

bool SetText(QObject* control, const TControlText& entry, const QString& text) {
  if (control == nullptr) return false;
  switch (entry.Role) {
    case Caption: return SetCaption(control, text);
    case Hint: return SetHint(control, text);
    case Item: return SetItem(control, entry.Index, text);
  }
  return false;
}

// Changes only the point size in a copy of the present font, so family and style stay. Child
// widgets without a font size of their own inherit it.
void SetAbsorberPageFont(QWidget& window, int pointSize, QStringList& unknown) {
  auto* pages = qobject_cast<QTabWidget*>(FindInMainWindow(window, QStringLiteral("AbsorberType")));
  if (pages == nullptr) {
    unknown.append(QStringLiteral("AbsorberType"));
    return;
  }
  QFont font = pages->font();
  font.setPointSize(pointSize);
  pages->setFont(font);
}

// A class word set anew shows at once where a rating is on screen.
void SetClassWord(QWidget& window, const char* word) {
  if (word == nullptr) return;
  CalcState.ClassWord = ToAnsi(QString::fromUtf8(word));
  auto* label = qobject_cast<QLabel*>(FindInMainWindow(window, QStringLiteral("Label17")));
  // An empty label stays empty; otherwise its text is rebuilt from the new word and the present
  // ClassLetter.
  if (label != nullptr && !label->text().isEmpty()) label->setText(ClassText(CalcState.ClassWord, ClassLetter));
}

}  // namespace

QStringList ApplyWindowTexts(QWidget& window, TLanguage language) {
  // The enum value is the column index, so it must be below kLanguageCount; ChangeLanguage checks
  // this before its cast.
  const auto column = static_cast<std::size_t>(language);
  const TLanguageTable& table = LanguageTable;
  for (const TStringText& entry : table.Strings) {
    if (const char* text = entry.Texts[column]) *entry.Target = QString::fromUtf8(text);
  }
  QStringList unknown;
  SetAbsorberPageFont(window, table.AbsorberPageFontSizes[column], unknown);

  for (const TControlText& entry : table.Controls) {
    const char* own = entry.Texts[column];
    if (entry.FromString == nullptr && own == nullptr) continue;
    // FromString wins over the entry's own texts. The string is copied, so adding the suffix
    // leaves the language string unchanged.
    QString text = entry.FromString != nullptr ? *entry.FromString : QString::fromUtf8(own);
    if (entry.Suffix != nullptr) text += *entry.Suffix;
    const QString name = QString::fromLatin1(entry.Control);
    if (entry.Form == Main) {
      QObject* control = FindInMainWindow(window, name);
      if (!SetText(control != nullptr ? control : FindChartPart(window, name), entry, text)) unknown.append(name);
      continue;
    }
    for (const std::string_view formName : FormNames(entry.Form)) {
      if (formName.empty()) continue;
      const QString form = QString::fromLatin1(formName);
      auto* dialog = window.findChild<QDialog*>(form, Qt::FindDirectChildrenOnly);
      // An empty control name means the dialog itself. A missing dialog gives a null control,
      // which SetText refuses; for the caption of ModelDialog the list then gets "ModelDialog."
      // with nothing after the dot.
      QObject* control = dialog == nullptr || name.isEmpty() ? dialog : dialog->findChild<QObject*>(name);
      if (!SetText(control, entry, text)) unknown.append(form + QLatin1Char('.') + name);
    }
  }
  SetClassWord(window, table.ClassWords[column]);
  return unknown;
}

// The list of names not found is dropped here, as in ChangeLanguage.
void EnglishTexts(QWidget& window) { ApplyWindowTexts(window, TLanguage::English); }
void FrenchTexts(QWidget& window) { ApplyWindowTexts(window, TLanguage::French); }
void GermanTexts(QWidget& window) { ApplyWindowTexts(window, TLanguage::German); }
void SpanishTexts(QWidget& window) { ApplyWindowTexts(window, TLanguage::Spanish); }
void SwedishTexts(QWidget& window) { ApplyWindowTexts(window, TLanguage::Swedish); }

void ChangeLanguage(QWidget& window, std::uint8_t index) {
  constexpr std::uint8_t kLanguageBits = 0x7F;
  // The top bit is cleared before the range check: 0x83 becomes 3 and is applied, while 0x85
  // becomes 5 and changes nothing.
  const auto language = static_cast<std::uint8_t>(index & kLanguageBits);
  if (language < kLanguageCount) ApplyWindowTexts(window, static_cast<TLanguage>(language));
}

}  // namespace dz
