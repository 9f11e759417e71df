/*
 * Checks the signed and unsigned 32-bit lists: positions after adding, inserting and deleting, and
 * the EListError raised for an index outside the list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "docengine/core/values/ValueLists.h"

namespace quib {
namespace {

TEST(ValueLists, AddInsertFindAndReplace) {
  TIntegerList ints;
  EXPECT_EQ(ints.Add(-5), 0);
  EXPECT_EQ(ints.Add(7), 1);
  ints.Insert(0, 3);
  ints.Insert(3, 7);  // at Count: appends
  EXPECT_EQ(std::vector<std::int32_t>(ints.begin(), ints.end()), (std::vector<std::int32_t>{3, -5, 7, 7}));
  // The value 7 is at indices 2 and 3, and the search returns the first.
  EXPECT_EQ(ints.IndexOf(7), 2);
  EXPECT_EQ(ints.IndexOf(8), -1);
  EXPECT_EQ(ints.First(), 3);
  EXPECT_EQ(ints.Last(), 7);
  EXPECT_EQ(ints[1], -5);

  TDWordList words;
  words.Add(0xFFFFFFFFu);
  words.Add(1);
  words.SetItems(1, 0x80000000u);
  EXPECT_EQ(words.Items(1), 0x80000000u);
  words.Delete(0);
  EXPECT_EQ(words.Count(), 1);
  EXPECT_EQ(words.First(), 0x80000000u);
}

TEST(ValueLists, IndicesOutOfRangeRaiseListError) {
  TDWordList words;
  // An empty list has no first or last item, so both raise the error instead of returning a
  // default.
  EXPECT_THROW(words.First(), EListError);
  EXPECT_THROW(words.Last(), EListError);
  words.Add(1);
  EXPECT_THROW(words.Items(1), EListError);
  EXPECT_THROW(words.Items(-1), EListError);
  EXPECT_THROW(words.SetItems(1, 0), EListError);
  // Insert accepts an index equal to Count, so with one item 1 would append and 2 is refused.
  EXPECT_THROW(words.Insert(2, 0), EListError);
  EXPECT_THROW(words.Delete(1), EListError);
  try {
    words.Items(5);
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (5)");
  }
}

}  // namespace
}  // namespace quib
