#pragma once

// The coroutine library: <coroutine> where the library has it; clang 14's own library (the
// web build's) has it only under std::experimental, which clang 14 takes for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
namespace lapline::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace lapline::coro
#else
#include <experimental/coroutine>
namespace lapline::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace lapline::coro
#endif
