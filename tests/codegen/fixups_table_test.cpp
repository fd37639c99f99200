/*
 * Tests ByteRemoval, which maps offsets past a set of removed byte offsets, and FixupTable, whose
 * records of validity, kind, origin and target are resolved, shifted and moved when bytes are
 * removed. PlainTable serves as a reference that scans every record on each operation. The
 * randomised test drives PlainTable and FixupTable with the same operations. It then compares the
 * records, the next pending id, and the answers of Targets and MayBeTargeted, so the table's
 * lookup hints cannot drift from the plain scan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "codegen/fixups.h"

namespace zu32 {
namespace {

// Every record in these tests uses this one kind.
constexpr int kJmp = 206;

// The table as a plain list, every operation a scan of all records.
struct PlainTable {
  std::vector<Fixup> records;
  // Tracks the table's pending ids, which count down: NewPending decrements first and then returns
  // the new value.
  int next_pending = FixupTable::kFirstPending;

  // Only valid records are rewritten; an invalid record keeps the pending id as its target.
  void Resolve(int pending_id, int offset) {
    for (Fixup& record : records) {
      if (record.valid && record.target == pending_id) record.target = offset;
    }
  }
  // Moves only offsets strictly greater than `after`, so an origin of -1 stays put for any `after`
  // of -1 or more; invalid records are untouched.
  void Shift(int delta, int after) {
    for (Fixup& record : records) {
      if (!record.valid) continue;
      if (record.origin > after) record.origin += delta;
      if (record.target > after) record.target += delta;
    }
  }
  bool Targets(int offset) const {
    for (const Fixup& record : records) {
      if (record.valid && record.target == offset) return true;
    }
    return false;
  }
};

using Fields = std::tuple<bool, int, int, int>;

// Turns records into tuples so EXPECT_EQ can compare and print whole tables.
std::vector<Fields> FieldsOf(const std::vector<Fixup>& records) {
  std::vector<Fields> fields;
  for (const Fixup& r : records) fields.emplace_back(r.valid, r.kind, r.origin, r.target);
  return fields;
}

struct MoveCase {
  int offset;
  int moved;
};

class ByteRemovalTest : public testing::TestWithParam<MoveCase> {};

// Bytes 3, 4 and 10 go: an offset moves down by the removed bytes below it.
TEST_P(ByteRemovalTest, MovesAnOffsetDownByTheBytesRemovedBelowIt) {
  ByteRemoval removal;
  removal.Set(std::vector<int>{3, 4, 10});
  // A removed byte at the offset itself does not count: 4 has only byte 3 below it and maps to 3,
  // 10 has 3 and 4 below it and maps to 8, and 40000 maps to 39997.
  EXPECT_EQ(removal.Moved(GetParam().offset), GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ByteRemovalTest,
                         testing::Values(MoveCase{-4, -4}, MoveCase{0, 0}, MoveCase{3, 3},
                                         MoveCase{4, 3}, MoveCase{5, 3}, MoveCase{10, 8},
                                         MoveCase{11, 8}, MoveCase{40000, 39997}));

TEST(ByteRemovalTest, NothingRemovedMovesNothing) {
  ByteRemoval removal;
  removal.Set(std::vector<int>{3, 4});
  // Setting an empty list replaces the earlier {3, 4}, so no offset moves afterwards.
  removal.Set({});
  EXPECT_TRUE(removal.empty());
  EXPECT_EQ(removal.Moved(4), 4);
  EXPECT_EQ(removal.Moved(7), 7);
}

// Wherever the search starts, near or far (beyond the few steps it walks),
// it finds the same count as a plain count.
TEST(ByteRemovalTest, CountsTheSameFromAnyStart) {
  const std::vector<int> offsets{2, 3, 5, 8, 13, 21, 34, 55, 89, 144};
  ByteRemoval removal;
  removal.Set(offsets);
  for (int offset = -1; offset <= 150; ++offset) {
    auto plain = static_cast<size_t>(
        std::count_if(offsets.begin(), offsets.end(), [&](int at) { return at < offset; }));
    // `near` is the starting index; every start from 0 to one past the end must give the count
    // strictly below.
    for (size_t near = 0; near <= offsets.size() + 1; ++near) {
      ASSERT_EQ(removal.CountBelow(offset, near), plain) << offset << " from " << near;
    }
  }
}

TEST(FixupTableTest, RemovingBytesAtOnceEqualsOneShiftPerByte) {
  FixupTable table;
  for (const Fixup& record :
       {Fixup{true, kJmp, 5, 20}, Fixup{true, kJmp, 10, 3}, Fixup{false, kJmp, 12, 30},
        Fixup{true, kJmp, -1, 12}, Fixup{true, kJmp, 14, -4}, Fixup{true, kJmp, 9, 9}}) {
    table.Add(record);
  }
  // Shift(-1, 4) and then Shift(-1, 8): the second byte was at 9 before the first went.
  ByteRemoval removal;
  // Traced for removed bytes {4, 9}: origin 5 to target 20 becomes 4 to 18; origin 9 to 9 keeps
  // only byte 4 below it and becomes 8 to 8; origin -1 and target -4 stay; the invalid record
  // keeps 12 to 30 untouched.
  removal.Set(std::vector<int>{4, 9});
  table.RemoveBytes(removal);
  EXPECT_EQ(FieldsOf(table.records()), (std::vector<Fields>{{true, kJmp, 4, 18},
                                                            {true, kJmp, 8, 3},
                                                            {false, kJmp, 12, 30},
                                                            {true, kJmp, -1, 10},
                                                            {true, kJmp, 12, -4},
                                                            {true, kJmp, 8, 8}}));
}

// Live origins rising, bytes removed only at some of them: the same moves
// as RemoveBytes, each live record visited once, told whether its byte went.
TEST(FixupTableTest, RemovingBytesAtRisingOriginsEqualsRemovingThemAnyWhere) {
  const std::vector<Fixup> records{{true, kJmp, 5, 20}, {true, kJmp, -1, 12}, {false, kJmp, 7, 30},
                                   {true, kJmp, 9, 2},  {true, kJmp, 14, 9},  {true, kJmp, 20, 30},
                                   {true, kJmp, -1, 4}, {true, kJmp, 25, 14}, {true, kJmp, 30, 40},
                                   {true, kJmp, 34, 0}};
  ByteRemoval removal;
  removal.Set(std::vector<int>{5, 14, 25, 34});
  FixupTable anywhere;
  FixupTable at_origins;
  for (const Fixup& record : records) {
    anywhere.Add(record);
    at_origins.Add(record);
  }
  anywhere.RemoveBytes(removal);
  std::vector<std::pair<int, bool>> visited;
  // The callback sees each record's already-moved origin. Records with origin -1 and the invalid
  // one are not visited: origin 9 arrives as 8 with false, and origin 14 arrives as 13 with true
  // because byte 14 itself went.
  at_origins.RemoveBytesAtRisingOrigins(removal, [&](Fixup& record, bool removed_at_origin) {
    visited.emplace_back(record.origin, removed_at_origin);
  });
  EXPECT_EQ(FieldsOf(at_origins.records()), FieldsOf(anywhere.records()));
  EXPECT_EQ(
      visited,
      (std::vector<std::pair<int, bool>>{
          {5, true}, {8, false}, {13, true}, {18, false}, {23, true}, {27, false}, {31, true}}));
}

// Random runs of every operation against the plain list: the hints must
// never hide a record from Resolve, Targets or MayBeTargeted.
class FixupTableModelTest : public testing::TestWithParam<unsigned> {
 protected:
  // The seeded mt19937 makes each parameter's run repeatable.
  int RandomIn(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Ids handed out, ids not yet handed out, never-used negatives, offsets.
  int RandomTarget() {
    switch (RandomIn(0, 3)) {
      case 0:
        // Before any id has been handed out, this falls back to a code offset.
        if (plain_.next_pending == FixupTable::kFirstPending) return RandomIn(0, 60);
        return RandomIn(plain_.next_pending, -4);
      case 1:
        // The range covers the newest handed-out id and three ids below it, which are not yet
        // handed out.
        return RandomIn(plain_.next_pending - 3, plain_.next_pending);
      case 2:
        return RandomIn(-3, -1);
      default:
        return RandomIn(0, 60);
    }
  }

  std::vector<int> RandomRemovedBytes() {
    std::vector<int> removed;
    // The first byte is at 1..8 and each gap is 1..12, so the offsets rise strictly, with no
    // duplicates, below 60.
    for (int at = RandomIn(1, 8); at < 60; at += RandomIn(1, 12)) removed.push_back(at);
    return removed;
  }

  void Step() {
    int records = static_cast<int>(plain_.records.size());
    switch (RandomIn(0, 8)) {
      case 0:
      case 1: {
        // About five records in six are valid.
        Fixup record{RandomIn(0, 5) != 0, kJmp, RandomIn(-1, 60), RandomTarget()};
        plain_.records.push_back(record);
        table_.Add(record);
        break;
      }
      case 2:
        --plain_.next_pending;
        EXPECT_EQ(table_.NewPending(), plain_.next_pending);
        break;
      case 3:
        if (records == 0) break;
        {
          auto index = static_cast<size_t>(RandomIn(0, records - 1));
          int target = RandomTarget();
          plain_.records[index].target = target;
          table_.SetTarget(index, target);
        }
        break;
      case 4: {
        // The range includes ids not yet handed out, so Resolve must also work when no record
        // holds the id.
        int id = RandomIn(plain_.next_pending - 2, -1);
        int offset = RandomIn(0, 60);
        plain_.Resolve(id, offset);
        table_.Resolve(id, offset);
        break;
      }
      case 5: {
        int delta = RandomIn(-3, 3);
        int after = RandomIn(-1, 60);
        plain_.Shift(delta, after);
        table_.Shift(delta, after);
        break;
      }
      case 6:
        if (records == 0) break;
        plain_.records.pop_back();
        table_.RemoveLast();
        break;
      case 7: {
        std::vector<int> removed = RandomRemovedBytes();
        for (size_t k = 0; k < removed.size(); ++k) {
          // Each earlier removal has already pulled the k-th byte down by k; for {4, 9} this gives
          // Shift(-1, 4) and then Shift(-1, 8).
          plain_.Shift(-1, removed[k] - static_cast<int>(k));
        }
        ByteRemoval removal;
        removal.Set(removed);
        table_.RemoveBytes(removal);
        break;
      }
      default:
        // Clears both tables about once in eleven default steps, so runs also restart from empty.
        if (RandomIn(0, 10) == 0) {
          plain_ = PlainTable{};
          table_.Clear();
        }
        break;
    }
  }

  void ExpectSameAsPlain() {
    ASSERT_EQ(FieldsOf(table_.records()), FieldsOf(plain_.records));
    ASSERT_EQ(table_.next_pending(), plain_.next_pending);
    // The range starts four below the next pending id, so pending ids are covered along with the
    // offsets. MayBeTargeted may over-report, but it must never miss an offset that is really
    // targeted.
    for (int offset = plain_.next_pending - 4; offset <= 70; ++offset) {
      bool targeted = plain_.Targets(offset);
      ASSERT_EQ(table_.Targets(offset), targeted) << offset;
      ASSERT_TRUE(!targeted || table_.MayBeTargeted(offset)) << offset;
    }
  }

  std::mt19937 random_{GetParam()};
  PlainTable plain_;
  FixupTable table_;
};

TEST_P(FixupTableModelTest, BehavesLikeAPlainListOfRecords) {
  for (int step = 0; step < 2000; ++step) {
    Step();
    ExpectSameAsPlain();
    // The ASSERTs in ExpectSameAsPlain only leave that helper, so the loop stops here to avoid
    // piling up failures after the first mismatch.
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FixupTableModelTest, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
}  // namespace zu32
