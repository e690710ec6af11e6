#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>

#include "hitrow.h"

namespace quillor::testing {
namespace {

// The row against a plain model (a deque and a map) over long random runs of
// a few contexts, so that contexts come again, rows are cut at any place, the
// table fills with slots of dropped hits and is made again, and is cleared now
// and then: every question gets the model's answer.
TEST(HitRow, FindsEachContextWhereThePlainModelHasIt)
{
    std::mt19937 rng(3);
    for (const int contexts : {3, 40, 5000}) {
        HitRow row;
        std::deque<std::string> model;
        std::map<std::string, std::size_t> at;  // where each context stands, counted from the model's first ever
        std::size_t base = 0;
        for (int step = 0; step < 200000; ++step) {
            const std::string context = "c" + std::to_string(std::uniform_int_distribution<int>(1, contexts)(rng));
            const auto it = at.find(context);
            const std::size_t expected = it == at.end() ? HitRow::None : it->second - base;
            ASSERT_EQ(row.Find(context), expected) << contexts << " contexts, step " << step << ", " << context;
            ASSERT_EQ(row.Size(), model.size());
            // Cut the row through the found hit, or anywhere when there is none.
            std::size_t k = 0;
            if (expected != HitRow::None)
                k = std::uniform_int_distribution<std::size_t>(expected + 1, model.size())(rng);
            else if (rng() % 3 == 0)
                k = std::uniform_int_distribution<std::size_t>(0, model.size())(rng);
            row.DropFront(k);
            for (std::size_t d = 0; d < k; ++d) {
                at.erase(model.front());
                model.pop_front();
            }
            base += k;
            row.Push(context);
            at[context] = base + model.size();
            model.push_back(context);
            ASSERT_EQ(row[row.Size() - 1].context, context);
            if (rng() % 20000 == 0) {
                row.Clear();
                model.clear();
                at.clear();
                base = 0;
            }
        }
    }
}

}  // namespace
}  // namespace quillor::testing
