// Installation over a host that fails one chosen call: the burn-in's and
// the separate files' fault tables share their rows and their set-up.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "install/install_fixture.h"
#include "test_support/faulty_platform.h"

namespace zu32::testing_support {

struct HostFault {
  const char* name;
  HostCall call;
  int nth;
  bool short_write;  // the Nth write stores half its bytes instead of failing
  std::string report;
};

inline void PrintTo(const HostFault& c, std::ostream* os) { *os << c.name; }

inline std::string HostFaultName(const testing::TestParamInfo<HostFault>& param) {
  return param.param.name;
}

// `compilation` runs quiet over the faulty host; the fault is armed before
// the test body runs.
class HostFaultTest : public testing::TestWithParam<HostFault> {
 protected:
  HostFaultTest() {
    const HostFault& c = GetParam();
    if (c.short_write) {
      faulty.ShortWriteNth(c.nth);
    } else {
      faulty.FailNth(c.call, c.nth);
    }
    compilation.options.quiet = true;
  }

  InstallFixture f;
  FaultyPlatform faulty{f.platform};
  Compilation compilation{faulty, f.out, f.in};
};

}  // namespace zu32::testing_support
