// A table of the program's own Qt item model, as a data set, on the page
// of a real PDF document read back with pdftotext: integers of 64 bits,
// signed and unsigned, show every digit, also after rows of small ones.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardItemModel>
#include <memory>
#include <regex>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableDataSetDriver.h"
#include "platform/qt/QtDataSources.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

class TableQtModelTest : public TovrelTest {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "docengine_table_qt_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  // Before static destruction, which is too late for Qt.
  static void TearDownTestSuite() { app_.reset(); }

  TableQtModelTest() {
    RegisterContentClasses();
    tovrel.SetLengthUnit(TLengthUnit::luTenth);
    tovrel.SetPageWidth(2100);
    tovrel.SetPageHeight(2970);
  }

 private:
  static inline std::unique_ptr<QCoreApplication> app_;
};

TEST_F(TableQtModelTest, IntegersOf64BitsShowEveryDigitAfterRowsOfSmallOnes) {
  QStandardItemModel model;
  model.setHorizontalHeaderLabels({"Id", "Part"});
  const QList<QList<QVariant>> rows{
      {QVariant(7), QVariant("bolt")},
      {QVariant(qlonglong{8}), QVariant("nut")},
      {QVariant(qlonglong{5000000000}), QVariant("panel")},
      {QVariant(qlonglong{-5000000000}), QVariant("credit")},
      {QVariant(qulonglong{18446744073709551615ULL}), QVariant("batch")},
  };
  for (const QList<QVariant>& row : rows) {
    QList<QStandardItem*> items;
    for (const QVariant& value : row) {
      auto* item = new QStandardItem;
      item->setData(value, Qt::EditRole);
      items.append(item);
    }
    model.appendRow(items);
  }
  platform::QtModelDataSet dataSet(model);
  TQuibDataSetSource source(dataSet);

  tovrel.BeginDoc();
  TQuibTable& table = tovrel.Canvas().CreateTable(u"FontName=Arial;FontSize=10");
  table.Assign(source);
  EXPECT_EQ(table.GetDriver()->FieldType(0), TValueKind::vkInteger);
  EXPECT_EQ(table.Put(true), TStatus::stOk);
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
  const std::string text = PdfText(File("out.pdf"));
  EXPECT_TRUE(std::regex_search(text, std::regex("Id +Part\\s+7 +bolt\\s+8 +nut\\s+5,000,000,000 +panel\\s+"
                                                 "-5,000,000,000 +credit\\s+18,446,744,073,709,551,615 +batch")))
      << text;
}

}  // namespace
}  // namespace quib::testing
