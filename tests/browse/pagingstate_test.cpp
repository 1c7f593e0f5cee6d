// Page arithmetic shared by the browsers and the document registers, against a list whose
// length other workstations change between reads.
#include "browse/pagingstate.h"
#include <gtest/gtest.h>
#include <vector>

using namespace tovrin;

namespace {

struct Step {
    const char *move;   // open, first, prior, next, last, reload, off
    int rows;           // rows matching when the move reads
};

// Reads the page as a list window does (a fresh count when paging needs it) from a list of
// `rows` rows; returns the index of the first row shown and how many are shown.
std::pair<int, int> readPage(PagingState &p, int rows)
{
    if (p.needsRecount())
        p.setCount(rows);
    const PagingState::Read r = p.read(true);
    const int available = qMax(0, rows - r.offset);
    const int got = r.limit == 0 ? available : qMin(r.limit, available);
    const int shown = p.took(got, r);
    return {r.reversed ? rows - r.offset - got : r.offset, shown};
}

std::pair<int, int> move(PagingState &p, const Step &s)
{
    const std::string m = s.move;
    if (m == "open")
        p.setLimitOff(false);
    else if (m == "first")
        p.toFirst();
    else if (m == "prior")
        p.toPrior();
    else if (m == "next")
        p.toNext();
    else if (m == "last") {
        p.setCount(s.rows);   // the last page is counted afresh
        p.toLast();
    } else if (m == "off")
        p.setLimitOff(true);
    return readPage(p, s.rows);
}

TEST(PagingState, PagesFollowTheListAsItChanges)
{
    struct Case {
        const char *what;
        std::vector<Step> steps;
        int page;
        int firstShown;
        int shown;
        bool canPrior;
        bool canNext;
        int count;   // -1: not counted
    } cases[] = {
        {"first page of a long list, not counted", {{"open", 120}}, 1, 0, 50, false, true, -1},
        {"paging forward to the end counts", {{"open", 120}, {"next", 120}, {"next", 120}}, 3, 100, 20, true, false, 120},
        {"next on the last page stays", {{"open", 120}, {"last", 120}, {"next", 120}}, 3, 100, 20, true, false, 120},
        {"last page read from the end", {{"open", 300}, {"last", 300}}, 6, 250, 50, true, false, 300},
        {"prior from the end", {{"open", 300}, {"last", 300}, {"prior", 300}}, 5, 200, 50, true, true, 300},
        {"first from the end", {{"open", 300}, {"last", 300}, {"first", 300}}, 1, 0, 50, false, true, 300},
        {"rows added before a read from the end", {{"open", 300}, {"last", 300}, {"prior", 310}}, 5, 200, 50, true, true, 310},
        {"rows added, then the last page", {{"open", 300}, {"last", 300}, {"last", 310}}, 7, 300, 10, true, false, 310},
        {"rows deleted: a page beyond the end shows the last one",
         {{"open", 300}, {"last", 300}, {"prior", 300}, {"next", 70}}, 2, 50, 20, true, false, 70},
        {"every row deleted", {{"open", 300}, {"last", 300}, {"reload", 0}}, 1, 0, 0, false, false, 0},
        {"an empty list", {{"open", 0}}, 1, 0, 0, false, false, 0},
        {"exactly one page", {{"open", 50}}, 1, 0, 50, false, false, 50},
        {"limit off shows every row", {{"open", 300}, {"last", 300}, {"off", 300}}, 1, 0, 300, false, false, 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PagingState p;
        p.setLimit(50);
        std::pair<int, int> shown;
        for (const Step &s : c.steps)
            shown = move(p, s);
        EXPECT_EQ(p.page(), c.page);
        EXPECT_EQ(shown.first, c.firstShown);
        EXPECT_EQ(shown.second, c.shown);
        EXPECT_EQ(p.canPrior(), c.canPrior);
        EXPECT_EQ(p.canNext(), c.canNext);
        EXPECT_EQ(p.countKnown() ? p.rowCount() : -1, c.count);
    }
}

TEST(PagingState, LimitLabelAndUnsetLimit)
{
    PagingState p;
    p.setLimit(0);
    EXPECT_EQ(p.limit(), 50);
    p.setLimit(2);
    EXPECT_EQ(p.limitLabel(), QStringLiteral("max. 2 tétel!"));
    p.setLimitOff(true);
    EXPECT_EQ(p.limitLabel(), QStringLiteral("limit kikapcsolva."));
}

} // namespace
