/*
 * Tests HashTable, a chained table of HashEntry records keyed by HashDatum text or integers. Keys
 * hash with Bernstein's times-33 hash seeded with 5381 over the text, or over an integer's decimal
 * text, with letters folded in a kCaseInsensitive table. The bucket is the hash masked by the
 * power-of-two size. Inserts go to the head of a chain and replace an equal key, and deletes
 * unlink. The counters size, entries, used and check_count let the tests follow resizing: a real
 * check runs on every 17th counted call and moves the size only outside a ten per cent band around
 * the entry count, never below 32.
 */
#include "symbols/hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/token_ids.h"

namespace zu32 {
namespace {

// Every entry sits on the chain its stored hash selects, and the counters
// agree with the chains.
void ExpectConsistent(const HashTable& table) {
  // The entries and used counts are rebuilt from the chains themselves, so they can be compared
  // with the table's own counters.
  int entries = 0;
  int used = 0;
  for (uint32_t bucket = 0; bucket < table.size(); ++bucket) {
    const std::vector<const HashEntry*> chain = table.Chain(bucket);
    if (!chain.empty()) ++used;
    for (const HashEntry* entry : chain) {
      // The size is a power of two, so the mask keeps the low bits, e.g. the low 5 bits for 32
      // buckets.
      EXPECT_EQ(entry->hash & (table.size() - 1), bucket);
      ++entries;
    }
  }
  EXPECT_EQ(table.entries(), entries);
  EXPECT_EQ(table.used(), used);
}

std::vector<std::string> ChainKeys(const HashTable& table, uint32_t bucket) {
  std::vector<std::string> keys;
  for (const HashEntry* entry : table.Chain(bucket)) keys.push_back(entry->key.text);
  return keys;
}

uint32_t BucketOf(const HashTable& table, std::string_view key) {
  // The hash comes from HashOf, so the bucket follows the table's case mode.
  return table.HashOf(HashDatum::Text(key)) & (table.size() - 1);
}

TEST(HashTextTest, BernsteinHashWrapsAt32Bits) {
  EXPECT_EQ(HashTable::TextHash(""), 5381u);
  EXPECT_EQ(HashTable::TextHash("a"), 5381u * 33 + 'a');
  EXPECT_EQ(HashTable::TextHash("ab"), (5381u * 33 + 'a') * 33 + 'b');
  EXPECT_EQ(HashTable::TextHash("hello"), 261238937u);  // 210714636441 mod 2^32
  // Bytes are hashed as unsigned values, so "\xff" adds 255 rather than a negative char.
  EXPECT_EQ(HashTable::TextHash("\xff"), 5381u * 33 + 255);
}

TEST(HashTextTest, IgnoringCaseFoldsOnlyLetters) {
  EXPECT_EQ(HashTable::TextHashIgnoringCase("HeLLo"), HashTable::TextHash("HELLO"));
  EXPECT_EQ(HashTable::TextHashIgnoringCase("hello"), HashTable::TextHashIgnoringCase("HELLO"));
  EXPECT_EQ(HashTable::TextHashIgnoringCase("\xe9"), HashTable::TextHash("\xe9"));
  // '[', '`' and '{' are next to the letters in ASCII but are not folded.
  EXPECT_EQ(HashTable::TextHashIgnoringCase("[`{"), HashTable::TextHash("[`{"));
  EXPECT_EQ(HashTable::TextHashIgnoringCase(""), 5381u);
}

TEST(HashTextTest, IntegerKeysHashTheirDecimalText) {
  HashTable table(HashTable::kCaseInsensitive);
  // Integer -12 hashes exactly like the text "-12"; they remain different keys, as a later test
  // shows.
  EXPECT_EQ(table.HashOf(HashDatum::Integer(-12)), HashTable::TextHash("-12"));
  EXPECT_EQ(table.HashOf(HashDatum::Integer(0)), HashTable::TextHash("0"));
}

TEST(HashTableTest, StartsEmptyWith32Buckets) {
  HashTable table;
  EXPECT_EQ(table.size(), 32u);
  EXPECT_EQ(table.entries(), 0);
  EXPECT_EQ(table.used(), 0);
  EXPECT_EQ(table.check_count(), 0);
  EXPECT_EQ(table.Find(HashDatum::Text("x")), nullptr);
  // A missing key reads as 0 from FindInteger and as nullopt from FindText.
  EXPECT_EQ(table.FindInteger("x"), 0);
  EXPECT_EQ(table.FindText("x"), std::nullopt);
}

TEST(HashTableTest, EmptyKeyLandsInBucketOf5381) {
  HashTable table;
  table.Insert(HashDatum::Text(""), HashDatum::Integer(7));
  // 5381 & 31 is 5 (5381 = 32 × 168 + 5), so the empty key sits alone in bucket 5.
  EXPECT_EQ(ChainKeys(table, 5381 & 31), std::vector<std::string>{""});
  EXPECT_EQ(table.FindInteger(""), 7);
}

// With 32 buckets the index is (5381 + sum of the bytes) mod 32, since 33 is
// 1 mod 32: anagrams share a bucket but not a hash.
TEST(HashTableTest, NewEntriesGoToTheHeadOfTheirChain) {
  HashTable table;
  for (const char* key : {"abc", "acb", "bac"}) {
    table.Insert(HashDatum::Text(key), HashDatum::Integer(1));
  }
  const uint32_t bucket = BucketOf(table, "abc");
  // For "abc", 5381 + 97 + 98 + 99 = 5675, which is 11 mod 32. The last key inserted leads the
  // chain.
  EXPECT_EQ(ChainKeys(table, bucket), (std::vector<std::string>{"bac", "acb", "abc"}));
  EXPECT_EQ(table.entries(), 3);
  EXPECT_EQ(table.used(), 1);
  ExpectConsistent(table);
}

TEST(HashTableTest, DeleteUnlinksFromTheMiddleAndTheHead) {
  HashTable table;
  for (const char* key : {"abc", "acb", "bac"}) {
    table.Insert(HashDatum::Text(key), HashDatum::Integer(1));
  }
  const uint32_t bucket = BucketOf(table, "abc");
  EXPECT_TRUE(table.Delete(HashDatum::Text("acb")));
  EXPECT_EQ(ChainKeys(table, bucket), (std::vector<std::string>{"bac", "abc"}));
  EXPECT_TRUE(table.Delete(HashDatum::Text("bac")));
  EXPECT_EQ(ChainKeys(table, bucket), std::vector<std::string>{"abc"});
  EXPECT_EQ(table.used(), 1);
  EXPECT_TRUE(table.Delete(HashDatum::Text("abc")));
  EXPECT_TRUE(table.Chain(bucket).empty());
  EXPECT_EQ(table.entries(), 0);
  EXPECT_EQ(table.used(), 0);
}

TEST(HashTableTest, InsertingAnEqualKeyReplacesKeyAndValue) {
  HashTable table(HashTable::kCaseInsensitive);
  table.Insert(HashDatum::Text("While"), HashDatum::Integer(1));
  table.Insert(HashDatum::Text("other"), HashDatum::Integer(2));
  table.Insert(HashDatum::Text("WHILE"), HashDatum::Text("12"));
  EXPECT_EQ(table.entries(), 2);
  const HashEntry* entry = table.Find(HashDatum::Text("while"));
  ASSERT_NE(entry, nullptr);
  // Replacement takes the new key's spelling as well as its value.
  EXPECT_EQ(entry->key.text, "WHILE");
  EXPECT_EQ(entry->value.type, HashDatumType::kOwnedText);
  EXPECT_EQ(entry->value.text, "12");
  // The stored hash is unchanged by the replacement, since the case-folded hashes of "While" and
  // "WHILE" are equal.
  EXPECT_EQ(entry->hash, HashTable::TextHashIgnoringCase("While"));
  ExpectConsistent(table);
}

TEST(HashTableTest, CaseSensitiveTableKeepsCasesApart) {
  HashTable table;
  table.Insert(HashDatum::Text("abc"), HashDatum::Integer(1));
  table.Insert(HashDatum::Text("ABC"), HashDatum::Integer(2));
  EXPECT_EQ(table.entries(), 2);
  EXPECT_EQ(table.FindInteger("abc"), 1);
  EXPECT_EQ(table.FindInteger("ABC"), 2);
  EXPECT_EQ(table.FindInteger("Abc"), 0);
}

TEST(HashTableTest, IntegerAndTextKeysAreDifferentKeys) {
  HashTable table;
  table.Insert(HashDatum::Integer(-5), HashDatum::Text("integer"));
  table.Insert(HashDatum::Text("-5"), HashDatum::Text("text"));
  EXPECT_EQ(table.entries(), 2);
  EXPECT_EQ(table.Find(HashDatum::Integer(-5))->value.text, "integer");
  EXPECT_EQ(table.FindText("-5"), "text");
  EXPECT_EQ(table.Find(HashDatum::Integer(5)), nullptr);
  EXPECT_TRUE(table.Delete(HashDatum::Integer(-5)));
  // Deleting the integer key leaves the text key with the same hash in place.
  EXPECT_EQ(table.FindText("-5"), "text");
}

TEST(HashTableTest, FindIntegerAndFindTextConvertTheValue) {
  HashTable table;
  table.Insert(HashDatum::Text("n"), HashDatum::Integer(-7));
  table.Insert(HashDatum::Text("t"), HashDatum::Text("42"));
  table.Insert(HashDatum::Text("u"), HashDatum::Text("4x2"));
  table.Insert(HashDatum::Text("w"), HashDatum::Text("word"));
  EXPECT_EQ(table.FindInteger("n"), -7);
  EXPECT_EQ(table.FindInteger("t"), 42);
  // "4x2" reads as 4, taking the leading digits and stopping at 'x'. "word" has no leading digits
  // and reads as 0, the same as a missing key.
  EXPECT_EQ(table.FindInteger("u"), 4);
  EXPECT_EQ(table.FindInteger("w"), 0);
  // An integer value comes back as its decimal text.
  EXPECT_EQ(table.FindText("n"), "-7");
  EXPECT_EQ(table.FindText("t"), "42");
  EXPECT_EQ(table.FindText("w"), "word");
}

TEST(HashTableTest, DeletingAMissingKeyChangesNothing) {
  HashTable table;
  for (const char* key : {"a", "b", "c"}) {
    table.Insert(HashDatum::Text(key), HashDatum::Integer(1));
  }
  const int check_count = table.check_count();
  EXPECT_FALSE(table.Delete(HashDatum::Text("d")));
  EXPECT_FALSE(table.Delete(HashDatum::Integer(1)));
  // A delete that finds nothing does not count toward the next resize check; a successful one
  // does.
  EXPECT_EQ(table.check_count(), check_count);
  EXPECT_EQ(table.entries(), 3);
  EXPECT_TRUE(table.Delete(HashDatum::Text("a")));
  EXPECT_EQ(table.check_count(), check_count + 1);
}

TEST(HashTableTest, ResizeCheckSkippedWhileEmpty) {
  HashTable table;
  table.Insert(HashDatum::Text("a"), HashDatum::Integer(1));
  // An insert into an empty table is not counted.
  EXPECT_EQ(table.check_count(), 0);
  table.Insert(HashDatum::Text("b"), HashDatum::Integer(1));
  EXPECT_EQ(table.check_count(), 1);
  table.Delete(HashDatum::Text("a"));
  table.Delete(HashDatum::Text("b"));
  const int check_count = table.check_count();  // the last delete left it empty
  EXPECT_EQ(check_count, 2);
  table.Insert(HashDatum::Text("c"), HashDatum::Integer(1));
  // Again the table was empty before this insert, so the counter stays at 2.
  EXPECT_EQ(table.check_count(), check_count);
}

std::string NumberedKey(int n) { return "key" + std::to_string(n); }

// The keyword list into a case-insensitive table: the first insert finds it
// empty, the real check runs at the 18th, 35th and 52nd insert, and at the
// 52nd the 51 entries make 32 buckets grow to 64.
TEST(HashTableResizeTest, KeywordLoadGrowsOnceAtThe52ndInsert) {
  HashTable table(HashTable::kCaseInsensitive);
  int last_real_check = 1;
  for (int n = 1; n <= 66; ++n) {
    table.Insert(HashDatum::Text(kKeywords[n - 1].text), HashDatum::Integer(kKeywords[n - 1].id));
    // The first insert is not counted, so the 17th counted call is insert 18; real checks then
    // follow every 17 inserts.
    const bool real_check = n == 18 || n == 35 || n == 52;
    if (real_check) last_real_check = n;
    // The counter equals the inserts made since the last real check. Starting last_real_check at 1
    // covers the uncounted first insert.
    EXPECT_EQ(table.check_count(), n - last_real_check) << "insert " << n;
    EXPECT_EQ(table.size(), n >= 52 ? 64u : 32u) << "insert " << n;
  }
  EXPECT_EQ(table.entries(), 66);
  ExpectConsistent(table);
  for (const KeywordSpelling& keyword : kKeywords) {
    EXPECT_EQ(table.FindInteger(keyword.text), keyword.id) << keyword.text;
  }
}

class GrownTableTest : public testing::Test {
 protected:
  // 66 entries in 64 buckets, 14 calls since the last real check.
  GrownTableTest() : table_(HashTable::kCaseInsensitive) {
    // Repeats the keyword test's growth with numbered keys: growth at insert 52 leaves 64 buckets,
    // and the counter at 66 − 52 = 14.
    for (int n = 1; n <= 66; ++n) Insert(n);
  }
  void Insert(int n) { table_.Insert(HashDatum::Text(NumberedKey(n)), HashDatum::Integer(n)); }
  void Delete(int n) { EXPECT_TRUE(table_.Delete(HashDatum::Text(NumberedKey(n)))); }

  HashTable table_;
};

// The next real check comes at the 3rd insert with 68 entries, below the 70
// needed; the one after at the 20th with 85 entries.
TEST_F(GrownTableTest, GrowsOnlyAboveTheTenPerCentBand) {
  ASSERT_EQ(table_.size(), 64u);
  ASSERT_EQ(table_.check_count(), 14);
  for (int n = 67; n <= 85; ++n) Insert(n);
  EXPECT_EQ(table_.size(), 64u);
  Insert(86);
  // Insert 86 is the 20th insert, i.e. 3 + 17, so it brings the second real check, which finds 85
  // entries (above 70) and doubles the table.
  EXPECT_EQ(table_.size(), 128u);
  // Each real check resets the counter, whether or not it resizes.
  EXPECT_EQ(table_.check_count(), 0);
  ExpectConsistent(table_);
  for (int n = 1; n <= 86; ++n) EXPECT_EQ(table_.FindInteger(NumberedKey(n)), n);
}

// The 3rd delete checks with 63 entries, above the 58 a shrink needs; the
// 20th checks with 46 and halves the table.
TEST_F(GrownTableTest, ShrinksOnlyBelowTheTenPerCentBand) {
  // Delete 3 brings the first real check, with 63 entries; 63 is not below 58, so the table keeps
  // 64 buckets.
  for (int n = 1; n <= 19; ++n) Delete(n);
  EXPECT_EQ(table_.size(), 64u);
  Delete(20);
  EXPECT_EQ(table_.size(), 32u);
  ExpectConsistent(table_);
  for (int n = 21; n <= 66; ++n) EXPECT_EQ(table_.FindInteger(NumberedKey(n)), n);
}

TEST(HashTableResizeTest, NeverShrinksBelow32Buckets) {
  HashTable table;
  for (int n = 1; n <= 3; ++n) {
    table.Insert(HashDatum::Text(NumberedKey(n)), HashDatum::Integer(n));
  }
  // 200 counted calls bring 11 real checks. Each sees 2 or 3 entries, far below 90 per cent of 32,
  // yet 32 buckets is the floor.
  for (int round = 0; round < 100; ++round) {
    table.Delete(HashDatum::Text(NumberedKey(3)));
    table.Insert(HashDatum::Text(NumberedKey(3)), HashDatum::Integer(3));
  }
  EXPECT_EQ(table.size(), 32u);
  ExpectConsistent(table);
}

}  // namespace
}  // namespace zu32
