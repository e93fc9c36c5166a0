// ZQV_BENCH_KEEP marks a function that stays a call of its own, never inlined into its caller or
// merged with an identical one, so callgrind can collect the measured frames by name
// (--toggle-collect). GCC needs noipa (it folds identical functions at -O2); clang has no noipa
// and folds nothing at -O2, so noinline is enough there.
#pragma once

#if defined(__clang__)
#define ZQV_BENCH_KEEP [[gnu::noinline]]
#elif defined(__GNUC__)
#define ZQV_BENCH_KEEP [[gnu::noipa]]
#else
#define ZQV_BENCH_KEEP
#endif
