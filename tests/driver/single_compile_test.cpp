#include "driver/single_compile.h"

#include <gtest/gtest.h>

#include "driver/compilation.h"
#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

// The end of a compile describes the interface in the configuration
// image's header, whether or not a config section came first.
TEST(SingleCompileTest, FillsTheConfigurationHeader) {
  testing_support::CompilationFixture fixture;
  Compilation& compilation = fixture.compilation;
  fixture.platform.AddFile("/work/ui.s", "integer n = 3\nproc Main()\nend\n");
  compilation.names.source_name = "/work/ui.s";
  fixture.RunUntilExit([&] { CompileOneSource(compilation); });
  const ConfigArea& area = compilation.config_area;
  EXPECT_EQ(area.entry_point(0), 4);  // Main, after the 4 bytes of n
  EXPECT_EQ(area.entry_point(1), -1);
  const ConfigSectionEntry key_tables = area.section(ConfigSection::kKeyTables);
  const ConfigSectionEntry publics = area.section(ConfigSection::kPublics);
  const ConfigSectionEntry code = area.section(ConfigSection::kCode);
  EXPECT_EQ(key_tables.size, 0);
  EXPECT_EQ(key_tables.start, 0u);
  // The block's 4-byte head and the 22-byte entry of the main code.
  EXPECT_EQ(publics.size, 26);
  EXPECT_EQ(publics.start, 0u);
  EXPECT_EQ(code.size, 5);
  EXPECT_EQ(code.start, 26u);
  EXPECT_EQ(area.key_assignments_offset(), -1);
  EXPECT_EQ(area.prompt_keys_offset(), -1);
  // Only the burn-in sets the origin.
  EXPECT_EQ(area.origin(), 5);
}

// Key tables come first in the sections; the keydef "PromptKeys" is
// recorded by the offset of its block, after the 10 bytes of the global one.
TEST(SingleCompileTest, KeyTablesAndPromptKeysInTheConfigurationHeader) {
  testing_support::CompilationFixture fixture;
  Compilation& compilation = fixture.compilation;
  fixture.platform.AddFile("/work/ui.s", "keydef PromptKeys\nend\nproc Main()\nend\n");
  compilation.names.source_name = "/work/ui.s";
  fixture.RunUntilExit([&] { CompileOneSource(compilation); });
  const ConfigArea& area = compilation.config_area;
  const size_t area_size = compilation.keys.area().bytes().size();
  ASSERT_GT(area_size, 10u);
  const ConfigSectionEntry key_tables = area.section(ConfigSection::kKeyTables);
  const ConfigSectionEntry publics = area.section(ConfigSection::kPublics);
  const ConfigSectionEntry code = area.section(ConfigSection::kCode);
  EXPECT_EQ(key_tables.size, area_size);
  EXPECT_EQ(key_tables.start, 0u);
  EXPECT_EQ(publics.start, area_size);
  EXPECT_EQ(code.start, area_size + publics.size);
  EXPECT_EQ(area.prompt_keys_offset(), 10);
}

}  // namespace
}  // namespace zu32
