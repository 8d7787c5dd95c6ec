#pragma once

// Mesa's software GL keeps a few allocations of its own until the process ends, and unloads the
// code that made them: the leak checker would blame the tests that draw in process. Not ours, so not
// counted while one of these lives.

// gcc says that AddressSanitizer is on with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define SKYLIFT_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYLIFT_LEAK_CHECKER 1
#endif
#endif

#if defined(SKYLIFT_LEAK_CHECKER)
#include <sanitizer/lsan_interface.h>
#endif

namespace sky::testing {

class DriverAllocations {
 public:
#if defined(SKYLIFT_LEAK_CHECKER)
  DriverAllocations() {
    __lsan_disable();
  }
  ~DriverAllocations() {
    __lsan_enable();
  }
#else
  DriverAllocations() {}
  ~DriverAllocations() {}
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace sky::testing
