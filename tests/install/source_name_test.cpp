/*
 * Checks RecordedSourceName, which turns a source path into the name recorded in the interface and
 * settings files. A path inside the home folder becomes "~" plus the rest of the path; only a
 * whole folder matches, and a trailing separator on the home folder makes no difference. Letter
 * case is ignored only when the platform folds path case. With the digit rule, a directory made
 * only of digits becomes its sibling "ui", and the home folder is tested after that. Results are
 * cut to 254 characters.
 */
#include "install/source_name.h"

#include <gtest/gtest.h>

#include "test_support/memory_platform.h"

namespace zu32 {
namespace {

struct NameCase {
  const char* source;
  const char* home;
  bool fold_case;
  bool digit_rule;
  const char* recorded;
};

// Labels failing parameter cases by their source and home.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.source << " home " << c.home; }

class RecordedSourceNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(RecordedSourceNameTest, ShowsTheHomeFolderAsTilde) {
  const NameCase& c = GetParam();
  testing_support::MemoryPlatform platform;
  platform.fold_path_case = c.fold_case;
  EXPECT_EQ(RecordedSourceName(platform, c.source, c.home, c.digit_rule), c.recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordedSourceNameTest,
    testing::Values(
        NameCase{"/home/me/ui/my.ui", "/home/me", false, false, "~/ui/my.ui"},
        NameCase{"/home/me/ui/my.ui", "/home/me/", false, false, "~/ui/my.ui"},
        NameCase{"/home/me/my.ui", "", false, false, "/home/me/my.ui"},
        NameCase{"/srv/ui/my.ui", "/home/me", false, false, "/srv/ui/my.ui"},
        // Only a whole folder is the home folder.
        NameCase{"/home/meg/my.ui", "/home/me", false, false, "/home/meg/my.ui"},
        NameCase{"/home/me", "/home/me", false, false, "~"},
        NameCase{"/", "/", false, false, "/"},
        // Letter case counts only where the file system ignores it.
        NameCase{"/HOME/me/ui/my.ui", "/home/me", false, false, "/HOME/me/ui/my.ui"},
        NameCase{"/HOME/me/ui/my.ui", "/home/me", true, false, "~/ui/my.ui"},
        // Unattended runs record a numbered directory as its sibling "ui".
        NameCase{"/x/4711/my.ui", "", false, true, "/x/ui/my.ui"},
        NameCase{"/x/4711/my.ui", "", false, false, "/x/4711/my.ui"},
        NameCase{"/x/a4711/my.ui", "", false, true, "/x/a4711/my.ui"},
        NameCase{"/home/me/0/my.ui", "/home/me", false, true, "~/ui/my.ui"},
        NameCase{"/my.ui", "", false, true, "/my.ui"},
        NameCase{"my.ui", "", false, true, "my.ui"}));

// A 301-character name is cut to its first 254 characters, so a field one byte longer still ends
// in a NUL.
TEST(RecordedSourceNameTest, AtMost254CharactersSoTheFieldKeepsItsNul) {
  testing_support::MemoryPlatform platform;
  std::string long_name = "/" + std::string(300, 'a');
  EXPECT_EQ(RecordedSourceName(platform, long_name, "", false), long_name.substr(0, 254));
}

}  // namespace
}  // namespace zu32
