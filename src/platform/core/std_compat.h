#pragma once

// C++20 names that one of the game's standard libraries lacks: the browser build's libc++ 13 has the
// coroutine types only under std::experimental and no std::bit_cast. The game uses these names instead
// of the std ones, so one source builds everywhere.

#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
namespace sky::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sky::coro
#else
#include <experimental/coroutine>
namespace sky::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sky::coro
#endif

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace sky {

// std::bit_cast: the bits of `from` read as a `To` of the same size.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace sky
