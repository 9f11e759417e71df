// The program's tables read as tabular sources, offscreen: a table
// widget's model as a data set (field names from the header, kinds and
// values from the cells, pictures as BMP bytes, the cursor opened and
// closed) and as a string grid whose header is its fixed row.

#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QStandardItemModel>
#include <QTableWidget>
#include <memory>

#include "platform/qt/QtDataSources.h"
#include "tests/platform/support/QtApplicationTest.h"

namespace platform {
namespace {

class QtDataSourcesTest : public QtApplicationTest {
 protected:
  // Two rows of a band, its absorption, a date, a check and a picture.
  static void Fill(QStandardItemModel& aModel) {
    aModel.setHorizontalHeaderLabels({"Band", "Alpha", "Measured", "Rated", "Plot"});
    QImage plot(4, 3, QImage::Format_RGB32);
    plot.fill(Qt::red);
    const QList<QVariant> rows[] = {{125, 0.15, QDate(2026, 12, 13), true, QVariant::fromValue(plot)},
                                    {250, 0.45, QDate(2026, 12, 14), false, QVariant()}};
    for (const QList<QVariant>& row : rows) {
      QList<QStandardItem*> items;
      for (const QVariant& value : row) {
        auto* item = new QStandardItem;
        item->setData(value, Qt::EditRole);
        items.append(item);
      }
      aModel.appendRow(items);
    }
  }
};

TEST_F(QtDataSourcesTest, AModelIsADataSetOfTypedFieldsThatOpensAndCloses) {
  QStandardItemModel model;
  Fill(model);
  QtModelDataSet dataSet(model);
  EXPECT_FALSE(dataSet.Active());
  EXPECT_TRUE(dataSet.Eof());
  dataSet.Open();
  ASSERT_TRUE(dataSet.Active());
  EXPECT_EQ(dataSet.RecordCount(), 2);
  ASSERT_EQ(dataSet.FieldCount(), 5);
  EXPECT_EQ(dataSet.FieldName(1), u"Alpha");
  const DataFieldType kinds[] = {DataFieldType::Integer, DataFieldType::Float, DataFieldType::DateTime,
                                 DataFieldType::Boolean, DataFieldType::Graphic};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dataSet.FieldType(i), kinds[i]) << i;
  EXPECT_EQ(dataSet.Value(0), FieldValue(std::int64_t{125}));
  EXPECT_EQ(dataSet.Value(1), FieldValue(0.15));
  EXPECT_EQ(dataSet.Value(2), FieldValue(FieldDate{46369}));
  EXPECT_EQ(dataSet.Value(3), FieldValue(true));
  const FieldValue plot = dataSet.Value(4);
  const auto* picture = std::get_if<std::vector<std::uint8_t>>(&plot);
  ASSERT_NE(picture, nullptr);
  ASSERT_GT(picture->size(), 2u);
  EXPECT_EQ((*picture)[0], 'B');
  EXPECT_EQ((*picture)[1], 'M');
  dataSet.Next();
  EXPECT_EQ(dataSet.Value(0), FieldValue(std::int64_t{250}));
  EXPECT_EQ(dataSet.Value(4), FieldValue());
  dataSet.Next();
  EXPECT_TRUE(dataSet.Eof());
  EXPECT_EQ(dataSet.Value(0), FieldValue());
  dataSet.First();
  EXPECT_FALSE(dataSet.Eof());
  dataSet.Close();
  EXPECT_TRUE(dataSet.Eof());
}

TEST_F(QtDataSourcesTest, ATableWidgetIsAStringGridWithItsHeaderAsTheFixedRow) {
  auto table = std::make_unique<QTableWidget>(2, 2);
  table->setHorizontalHeaderLabels({"Band", "Alpha"});
  table->setItem(0, 0, new QTableWidgetItem("125"));
  table->setItem(0, 1, new QTableWidgetItem("0.15"));
  table->setItem(1, 0, new QTableWidgetItem("250"));
  const QtModelStringGrid grid(*table->model(), true);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.Cell(1, 0), u"Alpha");
  EXPECT_EQ(grid.Cell(1, 1), u"0.15");
  EXPECT_EQ(grid.Cell(1, 2), u"");
  EXPECT_EQ(grid.Cell(2, 1), u"");
  const QtModelStringGrid bare(*table->model(), false);
  EXPECT_EQ(bare.RowCount(), 2);
  EXPECT_EQ(bare.Cell(0, 0), u"125");
  // A grid whose table is gone is empty.
  table.reset();
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_EQ(grid.Cell(0, 1), u"");
}

}  // namespace
}  // namespace platform
