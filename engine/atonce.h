// Work in pieces that do not depend on each other, done on a few threads at
// once, this one among them; where there are no threads, on this one alone.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace quillor {

// Calls piece(i) for each i below count, on up to `threads` threads; returns
// when all are done.
template <class Piece>
void ForEachAtOnce(std::size_t count, std::size_t threads, Piece piece)
{
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) piece(i);
    };
    std::vector<std::thread> helpers;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    try {
        for (std::size_t k = 1; k < std::min({count, threads, cores}); ++k) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers, or none: this thread does the rest.
    }
#else
    (void)threads;
#endif
    work();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace quillor
