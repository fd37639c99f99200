#include "symbols/symbol.h"

#include <gtest/gtest.h>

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

std::unique_ptr<Symbol> Named(const std::string& name) {
  auto symbol = std::make_unique<Symbol>();
  symbol->name = name;
  return symbol;
}

std::vector<std::string> NamesInNameOrder(const SymbolScope& scope) {
  std::vector<std::string> names;
  scope.ForEachInNameOrder([&](const Symbol& symbol) { names.push_back(symbol.name); });
  return names;
}

TEST(SymbolScopeTest, FindsInAnyLetterCaseAndKeepsDeclarationOrder) {
  SymbolScope scope;
  for (const char* name : {"mid", "Zeta", "alpha", "Beta", "_under"}) scope.Insert(Named(name));
  EXPECT_EQ(scope.Find("ZETA")->name, "Zeta");
  EXPECT_EQ(scope.Find("beta")->name, "Beta");
  EXPECT_EQ(scope.Find("bet"), nullptr);
  EXPECT_EQ(scope.Find("betas"), nullptr);
  std::vector<std::string> declared;
  for (const auto& symbol : scope.symbols()) declared.push_back(symbol->name);
  EXPECT_EQ(declared, (std::vector<std::string>{"mid", "Zeta", "alpha", "Beta", "_under"}));
  EXPECT_EQ(NamesInNameOrder(scope),
            (std::vector<std::string>{"alpha", "Beta", "mid", "Zeta", "_under"}));
}

TEST(SymbolScopeTest, SymbolsStayInPlaceAsTheScopeGrows) {
  SymbolScope scope;
  Symbol* first = &scope.Insert(Named("n0"));
  for (int i = 1; i < 500; ++i) scope.Insert(Named("n" + std::to_string(i)));
  EXPECT_EQ(scope.Find("N0"), first);
  EXPECT_EQ(NamesInNameOrder(scope).size(), 500u);
}

// Names declared in sorted order are the worst case of a plain search tree.
TEST(SymbolScopeTest, NamesDeclaredInSortedOrderAreWalkedInOrder) {
  SymbolScope scope;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    std::string name(6, '0');
    for (int k = 5, v = i; k >= 0; --k, v /= 10) name[static_cast<size_t>(k)] = char('0' + v % 10);
    scope.Insert(Named(name));
    expected.push_back(name);
  }
  EXPECT_EQ(NamesInNameOrder(scope), expected);
}

TEST(SymbolScopeTest, ClearEmptiesTheScope) {
  SymbolScope scope;
  scope.Insert(Named("a"));
  scope.Clear();
  EXPECT_TRUE(scope.empty());
  EXPECT_TRUE(scope.symbols().empty());
  EXPECT_EQ(scope.Find("a"), nullptr);
}

}  // namespace
}  // namespace zu32
