// Procedure headers through the compile loop: which flags `public`,
// `protected` and `forward` leave, and when a procedure declared again is
// a redeclaration.
#include <gtest/gtest.h>

#include <algorithm>

#include "parser/parser_test_support.h"
#include "test_support/source_test.h"

namespace zu32 {
namespace {

class ProcedureHeaderTest : public SourceTest {
 protected:
  int Count(std::string_view text) const {
    std::vector<std::string> lines = snippets.Diagnostics();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }
};

struct FlagCase {
  std::string name;
  const char* source;
  const char* procedure;
  uint32_t flags;  // of 0x02 used, 0x20 protected, 0x40 public
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.source; }

class PublicFlagTest : public ProcedureHeaderTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(PublicFlagTest, LeavesTheseFlags) {
  Compile(GetParam().source);
  EXPECT_EQ(Global(GetParam().procedure).flags & 0x62u, GetParam().flags)
      << snippets.AllDiagnostics();
}

// Only a name new to the source becomes public; `public` and `protected`
// mark the procedure used either way.
INSTANTIATE_TEST_SUITE_P(
    Declarations, PublicFlagTest,
    testing::Values(
        FlagCase{"Public", "public proc p() end", "p", 0x42},
        FlagCase{"Protected", "protected proc p() end", "p", 0x62},
        FlagCase{"PublicAfterPlainForward", "forward proc p() public proc p() end", "p", 0x02},
        FlagCase{"ProtectedAfterPlainForward", "forward proc p() protected proc p() end", "p",
                 0x22},
        FlagCase{"ForwardPublicThenPlain", "forward public proc p() proc p() end", "p", 0x40},
        FlagCase{"ForwardPublicThenPublic", "forward public proc p() public proc p() end", "p",
                 0x42}),
    ByName());

TEST_F(ProcedureHeaderTest, PublicAfterPlainForwardIsNotAmongThePublics) {
  Compile("forward proc p() public proc p() end proc q() p() end");
  compilation.symbols.PublicsBuild(true);
  const std::vector<uint8_t>& publics = compilation.symbols.publics_block();
  ASSERT_GE(publics.size(), 4u);
  // Only the main entry.
  EXPECT_EQ(publics[2], 1);
  EXPECT_EQ(publics[3], 0);
}

struct RedeclarationCase {
  std::string name;
  const char* source;
  int reports;
};

void PrintTo(const RedeclarationCase& c, std::ostream* os) { *os << c.source; }

class RedeclarationTest : public ProcedureHeaderTest,
                          public testing::WithParamInterface<RedeclarationCase> {};

TEST_P(RedeclarationTest, ReportsThisOften) {
  snippets.KeepGoingAfterFatal();
  Compile(GetParam().source);
  EXPECT_EQ(Count("Error in redeclaration of"), GetParam().reports) << snippets.AllDiagnostics();
}

// Another kind or return type is one report; a parameter list that differs
// as well, or a declaration inside a block, is a second one.
INSTANTIATE_TEST_SUITE_P(
    Declarations, RedeclarationTest,
    testing::Values(
        RedeclarationCase{"MainDefined", "proc Main() end", 0},
        RedeclarationCase{"ForwardWithTheSameList",
                          "forward proc f(integer a) proc f(integer b) end", 0},
        RedeclarationCase{"ForwardWithAnotherList",
                          "forward proc f(integer a) proc f(string a) end", 1},
        RedeclarationCase{"MainWithAReturnType", "integer proc Main() return(1) end", 1},
        RedeclarationCase{"MainWithAReturnTypeAndParameters",
                          "integer proc Main(integer a) return(a) end", 2},
        RedeclarationCase{"MenuAsProcedureWithParameters", "proc MainMenu(integer a) end", 2},
        RedeclarationCase{"ForwardWithAnotherTypeInABlock",
                          "forward integer proc f()\ndll \"x.dll\" proc f() end", 2}),
    ByName());

TEST_F(ProcedureHeaderTest, BinaryFileThatCannotBeOpenedLeavesTheSourceReadable) {
  snippets.KeepGoingAfterFatal();
  Compile("binary \"missing.bin\" proc f() : 1 end\nproc Main() end");
  EXPECT_TRUE(snippets.AllDiagnostics().find("Error opening file 'missing.bin'") !=
              std::string::npos)
      << snippets.AllDiagnostics();
  EXPECT_TRUE(Global("Main").Has(SymbolFlags::kDefined)) << snippets.AllDiagnostics();
}

}  // namespace
}  // namespace zu32
