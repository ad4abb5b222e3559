// The standard coroutine names (std::coroutine_handle, std::suspend_always, …) for the
// routines on every toolchain. The web toolchain's library has them only in
// <experimental/coroutine>, under std::experimental: there they are named into std as well
// (its compiler finds the traits in std::experimental by itself).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
