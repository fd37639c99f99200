/*
 * Exercises SymbolScope, which owns its symbols in declaration order through symbols(), links each
 * distinct name for case-insensitive Find, and walks the linked symbols in name order through
 * ForEachInNameOrder, optionally filtered. CompareSymbolNames defines that order: bytes are
 * upper-cased and compared unsigned, and a prefix comes before its extensions. The tests also
 * check that symbol addresses survive growth, that a repeated name is owned but not linked, and
 * that after Clear each Insert starts from default fields.
 */
#include "symbols/symbol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zu32 {
namespace {

struct OrderCase {
  const char* a;
  const char* b;
  int sign;  // of a compared with b
};

class SymbolNameOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(SymbolNameOrderTest, ComparesUpperCasedUnsignedBytes) {
  const OrderCase& c = GetParam();
  int order = CompareSymbolNames(c.a, c.b);
  // Only the sign of the comparison is specified, so it is reduced to -1, 0 or 1 before the check.
  EXPECT_EQ((order > 0) - (order < 0), c.sign);
}

INSTANTIATE_TEST_SUITE_P(Cases, SymbolNameOrderTest,
                         testing::Values(OrderCase{"Count", "count", 0}, OrderCase{"a", "B", -1},
                                         OrderCase{"b", "A", 1},
                                         // A prefix is lower.
                                         OrderCase{"ab", "abc", -1}, OrderCase{"ABC", "ab", 1},
                                         // "[" and "_" lie between the upper and the lower letters:
                                         // after upper-casing they sort above every letter.
                                         OrderCase{"_x", "zz", 1}, OrderCase{"[", "a", 1},
                                         // Bytes from 128 are unsigned and never fold.
                                         OrderCase{"\xe9", "z", 1}, OrderCase{"\xe9", "\xc9", 1},
                                         OrderCase{"", "a", -1}, OrderCase{"", "", 0}));

// Collects the names that a full walk visits, in walk order.
std::vector<std::string> NamesInNameOrder(const SymbolScope& scope) {
  std::vector<std::string> names;
  scope.ForEachInNameOrder([&](const Symbol& symbol) { names.push_back(symbol.name); });
  return names;
}

TEST(SymbolScopeTest, FindsInAnyLetterCaseAndKeepsDeclarationOrder) {
  SymbolScope scope;
  for (const char* name : {"mid", "Zeta", "alpha", "Beta", "_under"}) scope.Insert(name);
  // Find returns the symbol under its declared spelling, whatever the letter case of the query.
  EXPECT_EQ(scope.Find("ZETA")->name, "Zeta");
  EXPECT_EQ(scope.Find("beta")->name, "Beta");
  // A prefix of a declared name and an extension of it are both misses.
  EXPECT_EQ(scope.Find("bet"), nullptr);
  EXPECT_EQ(scope.Find("betas"), nullptr);
  std::vector<std::string> declared;
  for (const auto& symbol : scope.symbols()) declared.push_back(symbol->name);
  EXPECT_EQ(declared, (std::vector<std::string>{"mid", "Zeta", "alpha", "Beta", "_under"}));
  // Name order ignores case, and '_' sorts after 'Z' once the letters are upper-cased.
  EXPECT_EQ(NamesInNameOrder(scope),
            (std::vector<std::string>{"alpha", "Beta", "mid", "Zeta", "_under"}));
}

TEST(SymbolScopeTest, SymbolsStayInPlaceAsTheScopeGrows) {
  SymbolScope scope;
  // The address taken before 499 more inserts must still be what Find returns, so growing storage
  // may not move symbols.
  Symbol* first = &scope.Insert("n0");
  for (int i = 1; i < 500; ++i) scope.Insert("n" + std::to_string(i));
  EXPECT_EQ(scope.Find("N0"), first);
  EXPECT_EQ(NamesInNameOrder(scope).size(), 500u);
}

// Names declared in sorted order are the worst case of a plain search tree.
TEST(SymbolScopeTest, NamesDeclaredInSortedOrderAreWalkedInOrder) {
  SymbolScope scope;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    std::string name(6, '0');
    // Fills the six characters from the right with decimal digits, so i = 42 gives "000042" and
    // the names arrive in increasing order.
    for (int k = 5, v = i; k >= 0; --k, v /= 10) name[static_cast<size_t>(k)] = char('0' + v % 10);
    scope.Insert(name);
    expected.push_back(name);
  }
  EXPECT_EQ(NamesInNameOrder(scope), expected);
}

struct FindCase {
  const char* query;
  const char* found;  // the declared spelling, or null
};

// Two names are one symbol when they compare equal: same length, a-z
// matching A-Z, every other byte as it stands.
class SymbolScopeFindTest : public testing::TestWithParam<FindCase> {};

TEST_P(SymbolScopeFindTest, FindsOnlyNamesEqualIgnoringLetterCase) {
  SymbolScope scope;
  for (const char* name :
       {"total", "Buf", "MaxInt", "a[", "x_y", "\xe9t\xe9", "q", "w2", "SixteenLetters16",
        "Seventeen_Letters", "a_Rather_Long_Name_1_of_Ours"}) {
    scope.Insert(name);
  }
  const FindCase& c = GetParam();
  const Symbol* symbol = scope.Find(c.query);
  if (c.found == nullptr) {
    EXPECT_EQ(symbol, nullptr) << c.query;
  } else {
    ASSERT_NE(symbol, nullptr) << c.query;
    EXPECT_EQ(symbol->name, c.found);
    // The overload taking a precomputed key must agree with the plain Find.
    EXPECT_EQ(scope.Find(c.query, MakeNameKey(c.query)), symbol);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolScopeFindTest,
    testing::Values(
        FindCase{"total", "total"}, FindCase{"TOTAL", "total"}, FindCase{"ToTaL", "total"},
        FindCase{"buf", "Buf"}, FindCase{"MAXINT", "MaxInt"}, FindCase{"A[", "a["},
        FindCase{"X_Y", "x_y"}, FindCase{"Q", "q"}, FindCase{"W2", "w2"},
        // Only letters fold: "[" is not "{", "_" is not DEL, bytes from
        // 128 stay as they are.
        FindCase{"a{", nullptr}, FindCase{"x\x7fy", nullptr}, FindCase{"\xc9T\xc9", nullptr},
        FindCase{"\xe9T\xe9", "\xe9t\xe9"},
        // Prefixes and extensions are other names.
        FindCase{"tota", nullptr}, FindCase{"totals", nullptr}, FindCase{"", nullptr},
        FindCase{"w", nullptr}, FindCase{"w22", nullptr},
        // Long names, alike at both ends.
        FindCase{"SIXTEENLETTERS16", "SixteenLetters16"}, FindCase{"SixteenLetters_16", nullptr},
        FindCase{"seventeen_letters", "Seventeen_Letters"}, FindCase{"Seventeen-Letters", nullptr},
        FindCase{"A_RATHER_LONG_NAME_1_OF_OURS", "a_Rather_Long_Name_1_of_Ours"},
        FindCase{"a_Rather_Long_Name_2_of_Ours", nullptr},
        FindCase{"a_Rather_Long_Name_of_Ours", nullptr}));

TEST(SymbolScopeTest, WalksInNameOrderWhateverTheDeclarationOrder) {
  SymbolScope scope;
  for (const char* name : {"b", "\xe9", "A", "a`", "_x", "ab", "Z", "a{", "\xc9", "aB1", "a["}) {
    scope.Insert(name);
  }
  // Upper-cased unsigned bytes: "A" 41, "B" 42, "Z" 5A, "[" 5B, "_" 5F,
  // "`" 60, "{" 7B; a prefix first.
  EXPECT_EQ(NamesInNameOrder(scope), (std::vector<std::string>{"A", "ab", "aB1", "a[", "a`", "a{",
                                                               "b", "Z", "_x", "\xc9", "\xe9"}));
}

TEST(SymbolScopeTest, WalkVisitsOnlyTheSymbolsKept) {
  SymbolScope scope;
  for (const char* name : {"delta", "Alpha", "charlie", "Bravo", "echo"}) scope.Insert(name);
  scope.Find("bravo")->flags = SymbolFlags::kPublic;
  scope.Find("DELTA")->flags = SymbolFlags::kPublic;
  scope.Find("alpha")->flags = SymbolFlags::kPublic;
  std::vector<std::string> names;
  // The first lambda selects which symbols are visited; the second receives only those, still in
  // name order.
  scope.ForEachInNameOrder([](const Symbol& symbol) { return symbol.Has(SymbolFlags::kPublic); },
                           [&](const Symbol& symbol) { names.push_back(symbol.name); });
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Bravo", "delta"}));
}

// The scope is only asked to link new names; should one come twice, the
// first keeps the name, as a map's insertion would.
TEST(SymbolScopeTest, ASecondSymbolOfTheSameNameIsOwnedButNotFound) {
  SymbolScope scope;
  Symbol* first = &scope.Insert("Name");
  // The result of this second insert is ignored; symbols() counts it, while Find and the walk see
  // only the first.
  scope.Insert("NAME");
  EXPECT_EQ(scope.Find("name"), first);
  EXPECT_EQ(scope.symbols().size(), 2u);
  EXPECT_EQ(NamesInNameOrder(scope), std::vector<std::string>{"Name"});
}

TEST(SymbolScopeTest, ManyNamesAreFoundInEitherCase) {
  SymbolScope scope;
  std::vector<Symbol*> declared;
  for (int i = 0; i < 3000; ++i) declared.push_back(&scope.Insert("Var" + std::to_string(i)));
  for (int i = 0; i < 3000; ++i) {
    const std::string digits = std::to_string(i);
    EXPECT_EQ(scope.Find("VAR" + digits), declared[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(scope.Find("var" + digits), declared[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(scope.Find("var" + digits + "x"), nullptr) << i;
  }
  EXPECT_EQ(scope.Find("var3000"), nullptr);
  EXPECT_EQ(scope.Find("va"), nullptr);
}

TEST(SymbolScopeTest, AClearedScopeTakesNewNames) {
  SymbolScope scope;
  for (int i = 0; i < 100; ++i) scope.Insert("old" + std::to_string(i));
  scope.Clear();
  Symbol* fresh = &scope.Insert("Fresh");
  EXPECT_EQ(scope.Find("FRESH"), fresh);
  EXPECT_EQ(scope.Find("old1"), nullptr);
  EXPECT_EQ(NamesInNameOrder(scope), std::vector<std::string>{"Fresh"});
}

// A cleared scope keeps its memory for the next procedure; nothing of an
// earlier symbol may show through in a new one.
TEST(SymbolScopeTest, ASymbolInAClearedScopeStartsFresh) {
  SymbolScope scope;
  for (int i = 0; i < 40; ++i) {
    Symbol& old = scope.Insert("old" + std::to_string(i));
    // Every field gets a non-default value, including an owned member scope, so any leftover would
    // show in the checks below.
    old.kind = SymbolKind::kProcedure;
    old.flags = SymbolFlags::kConstant;
    old.offset = 7;
    old.value = 9;
    old.text = "a string constant longer than the short-string buffer";
    old.parameters.push_back({0x12, 1});
    old.members = std::make_unique<SymbolScope>();
    old.members->Insert("ax");
  }
  scope.Clear();
  for (int i = 0; i < 40; ++i) {
    const Symbol& fresh = scope.Insert("new" + std::to_string(i));
    EXPECT_EQ(fresh.name, "new" + std::to_string(i));
    EXPECT_EQ(fresh.kind, 0u);
    EXPECT_EQ(fresh.flags, 0u);
    // A fresh symbol's offset defaults to -1, not 0.
    EXPECT_EQ(fresh.offset, -1);
    EXPECT_EQ(fresh.value, 0);
    EXPECT_TRUE(fresh.text.empty());
    EXPECT_TRUE(fresh.parameters.empty());
    EXPECT_EQ(fresh.members, nullptr);
  }
  // Only the 40 new symbols remain owned; the cleared ones are not counted.
  EXPECT_EQ(scope.symbols().size(), 40u);
}

TEST(SymbolScopeTest, ClearEmptiesTheScope) {
  SymbolScope scope;
  // Find on a scope that has never held a name returns null.
  EXPECT_EQ(scope.Find("a"), nullptr);
  scope.Insert("a");
  scope.Clear();
  EXPECT_TRUE(scope.empty());
  EXPECT_TRUE(scope.symbols().empty());
  EXPECT_EQ(scope.Find("a"), nullptr);
}

}  // namespace
}  // namespace zu32
