// What Asyncify costs the engine: degree 12, 9,999 characters, run on node once
// built with Asyncify (as the page is) and once without. The host's event turn
// reaches an import the way the page's does, but never waits, so the two builds
// differ by the instrumentation alone. Prints figures; passes or fails nothing.
//   node quillor-bench-asyncify.js DATA_DIR   and   node quillor-bench-plain.js DATA_DIR
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine.h"
#include "headlesshost.h"

#ifdef QUILLOR_BENCH_ASYNCIFY
EM_ASYNC_JS(void, bench_turn, (), { await null; });
#else
EM_JS(void, bench_turn, (), {});
#endif

namespace {

using namespace quillor;

class TurningHost : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    bool turn = false;  // never set: the call is there, the wait is not
    bool ProcessEvents() override
    {
        if (turn) bench_turn();
        return turn;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    TurningHost host({12, "9999", true, false});
    Engine engine(host);
    engine.SetTextFolder(argv[1]);
    std::vector<double> ms;
    for (int i = 0; i < 6; ++i) {
        engine.FormShow(12345 + i);
        const double t0 = emscripten_get_now();
        if (engine.StartGeneration() != Installation::Intact) return 3;
        ms.push_back(emscripten_get_now() - t0);
    }
    const double first = ms.front();
    ms.erase(ms.begin());
    std::sort(ms.begin(), ms.end());
    std::printf("%s: degree 12, 9999 characters: first run %.1f ms (with the index build), then median %.1f ms\n",
#ifdef QUILLOR_BENCH_ASYNCIFY
                "with Asyncify",
#else
                "without Asyncify",
#endif
                first, ms[ms.size() / 2]);
    return 0;
}
