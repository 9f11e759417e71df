// Qt item models read as data sets and string grids.

#include "platform/qt/QtDataSources.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <limits>

namespace platform {
namespace {

std::u16string Text(const QString& aText) { return aText.toStdU16String(); }

// The day the engine counts its dates from.
const QDate& DateEpoch() {
  // Built once, on the first call. Counted from this day, 1 January 1900 is day 2.
  static const QDate epoch(1899, 12, 30);
  return epoch;
}

constexpr double MillisecondsPerDay = 86400000.0;

// Encodes the picture in memory, through a buffer laid over the byte array. A picture that cannot
// be encoded, such as a null one, gives an empty byte list, which QtFieldValue still hands on as a
// value.
std::vector<std::uint8_t> BmpBytes(const QImage& aImage) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!aImage.save(&buffer, "BMP")) return {};
  return {bytes.begin(), bytes.end()};
}

}  // namespace

FieldValue QtFieldValue(const QVariant& aValue) {
  if (!aValue.isValid() || aValue.isNull()) return {};
  switch (aValue.typeId()) {
    case QMetaType::Bool: return aValue.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return static_cast<std::int64_t>(aValue.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
      // Up to 9223372036854775807 the number goes out signed, like the other integers. Only a
      // larger one stays unsigned, since the cast would turn it negative.
      const qulonglong value = aValue.toULongLong();
      if (value <= static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(value);
      }
      return static_cast<std::uint64_t>(value);
    }
    case QMetaType::Double:
    case QMetaType::Float: return aValue.toDouble();
    case QMetaType::QDate: return FieldDate{static_cast<double>(DateEpoch().daysTo(aValue.toDate()))};
    case QMetaType::QDateTime: {
      const QDateTime when = aValue.toDateTime();
      // Whole days plus the elapsed part of the day, read from the value's own clock without a
      // zone conversion: 1 January 1900 at 18:00 gives 2 + 64800000 / 86400000 = 2.75.
      return FieldDate{static_cast<double>(DateEpoch().daysTo(when.date())) +
                       when.time().msecsSinceStartOfDay() / MillisecondsPerDay};
    }
    case QMetaType::QImage: return BmpBytes(aValue.value<QImage>());
    case QMetaType::QPixmap: return BmpBytes(aValue.value<QPixmap>().toImage());
    case QMetaType::QByteArray: {
      const QByteArray bytes = aValue.toByteArray();
      return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    // Types not listed above go out as the text QVariant makes of them, which is empty where it
    // has no conversion.
    default: return Text(aValue.toString());
  }
}

// ---- Data set ----------------------------------------------------------------------------

void QtModelDataSet::Open() {
  FActive = true;
  FRow = 0;
}

void QtModelDataSet::Next() {
  if (!Eof()) ++FRow;
}

// A closed set counts as being at its end, and so does one whose model is gone, because
// RecordCount() is then 0. Next() relies on this, so FRow is not moved beyond the record count.
bool QtModelDataSet::Eof() const { return !FActive || FRow >= RecordCount(); }

std::int32_t QtModelDataSet::RecordCount() const { return FModel != nullptr ? FModel->rowCount() : 0; }

std::int32_t QtModelDataSet::FieldCount() const { return FModel != nullptr ? FModel->columnCount() : 0; }

std::u16string QtModelDataSet::FieldName(std::int32_t aIndex) const {
  if (FModel == nullptr) return {};
  return Text(FModel->headerData(aIndex, Qt::Horizontal, Qt::DisplayRole).toString());
}

// Works on a closed set too. An empty cell in the first row counts as String, as do types not
// listed, while Value() converts each cell by its own type.
DataFieldType QtModelDataSet::FieldType(std::int32_t aIndex) const {
  if (FModel == nullptr || aIndex < 0 || aIndex >= FieldCount()) return DataFieldType::Unknown;
  if (FModel->rowCount() == 0) return DataFieldType::String;
  const QVariant value = FModel->data(FModel->index(0, aIndex), Qt::EditRole);
  switch (value.typeId()) {
    case QMetaType::Bool: return DataFieldType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return DataFieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return DataFieldType::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return DataFieldType::DateTime;
    case QMetaType::QImage:
    case QMetaType::QPixmap:
    case QMetaType::QByteArray: return DataFieldType::Graphic;
    default: return DataFieldType::String;
  }
}

FieldValue QtModelDataSet::Value(std::int32_t aIndex) const {
  // Eof() also covers the closed set and a row that the model has meanwhile lost. The edit role
  // asks for the typed value rather than the text made for display.
  if (Eof() || FModel == nullptr || aIndex < 0 || aIndex >= FieldCount()) return {};
  return QtFieldValue(FModel->data(FModel->index(FRow, aIndex), Qt::EditRole));
}

// ---- String grid -------------------------------------------------------------------------

std::int32_t QtModelStringGrid::ColCount() const { return FModel != nullptr ? FModel->columnCount() : 0; }

// The header row counts even when the model has no rows: five model rows with a header give 6,
// none give 1.
std::int32_t QtModelStringGrid::RowCount() const {
  return FModel != nullptr ? FModel->rowCount() + FixedRows() : 0;
}

std::u16string QtModelStringGrid::Cell(std::int32_t aCol, std::int32_t aRow) const {
  if (FModel == nullptr || aCol < 0 || aCol >= ColCount() || aRow < 0 || aRow >= RowCount()) return {};
  if (aRow < FixedRows()) return Text(FModel->headerData(aCol, Qt::Horizontal, Qt::DisplayRole).toString());
  // Grid rows are shifted by the header: with one, grid row 3 is model row 2; without one, the two
  // numbers agree.
  return Text(FModel->data(FModel->index(aRow - FixedRows(), aCol), Qt::DisplayRole).toString());
}

}  // namespace platform
