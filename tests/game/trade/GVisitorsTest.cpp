// Who comes into the store: the first of today's visitors, or one picked
// when none waits; and, when a visit ends, the next visitors picked from the
// customers who have not left today.
#include "game/trade/GVisitors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "TradeTestSupport.h"

namespace {

class Visitors : public TradeTest {
protected:
    GRandom random{3};
    void SetUp() override {
        TradeTest::SetUp();
        // Every draw the lowest: a customer of any probability comes.
        profile.SetRandom([](int lo, int) { return lo; });
        for (const char* id : {"hazel", "reed", "quill"}) {
            GClientInfo c;
            c.id = GString(id), c.name = GString(id), c.probability = 100;
            profile.clients.PushBack(c);
        }
    }
    std::string List() const {
        std::string out;
        for (const GString& id : profile.todaysVisitors) out += std::string(out.empty() ? "" : ",") + id.CStr();
        return out;
    }
};

TEST_F(Visitors, EveryCustomerWhoLeftTodayComesAgainWithTheNextWonLevel) {
    // One customer a day at most: each visit brings in a customer who never
    // came, else the one who has waited longest, never one who left today;
    // once all have had their visit nobody comes, until a won level begins
    // a new day.
    const auto visits = [&](int count) {
        std::string order;
        for (int visit = 0; visit < count; ++visit) {
            GClientInfo* comes = NextVisitor(profile);
            order += comes ? std::string(comes->id.CStr()) + " " : "- ";
            if (!comes) continue;
            NoteVisit(profile, comes->id);
            VisitorLeft(profile, random);
        }
        return order;
    };
    profile.todaysVisitors = Names({"hazel"});
    EXPECT_EQ(visits(5), "hazel reed quill - - ");
    EXPECT_EQ(JoinList(profile.leftToday), "hazel,reed,quill");
    profile.BeginDay(random);
    EXPECT_TRUE(profile.leftToday.IsEmpty());
    EXPECT_EQ(visits(4), "hazel reed quill - ");
    EXPECT_EQ(JoinList(profile.visitedClients), "hazel,reed,quill");
    // Two customers do not take turns: the first does not come back once
    // the second has left.
    profile.clients[2].maxVisits = 0;  // quill may no longer come
    profile.BeginDay(random);
    EXPECT_EQ(visits(3), "hazel reed - ");

    // A customer who draws no visit is passed over for the next one waiting.
    profile.clients[2].maxVisits = -1;
    profile.leftToday.Clear();
    profile.SetRandom([](int, int hi) { return hi; });
    profile.clients[0].probability = 99;  // hazel, who has waited longest
    profile.todaysVisitors = Names({"quill"});
    VisitorLeft(profile, random);
    EXPECT_EQ(List(), "reed");
    profile.SetRandom([](int lo, int) { return lo; });
    // The only customer who may come: after her visit nobody waits.
    profile.leftToday.Clear();
    profile.clients[1].maxVisits = profile.clients[2].maxVisits = 0;
    profile.todaysVisitors = Names({"hazel"});
    VisitorLeft(profile, random);
    EXPECT_EQ(List(), "");
}

TEST_F(Visitors, WhenTheDrawBringsNobodyTheCustomerTheStoreWouldCallWaits) {
    GClientInfo twin;  // another definition of hazel
    twin.id = GString("hazel2"), twin.name = GString("hazel"), twin.probability = 100;
    profile.clients.PushBack(twin);
    profile.clients[2].maxVisits = 0;  // quill may no longer come
    // Nobody draws a visit after hazel's: the one the store's "Customers"
    // would bring waits, picked at random over the whole draw, and never
    // hazel nor her namesake.
    profile.SetRandom([](int, int hi) { return hi; });
    profile.clients[1].probability = 99;  // reed
    profile.todaysVisitors = Names({"hazel"});
    VisitorLeft(profile, random);
    EXPECT_EQ(List(), "reed");
    for (int r = 0; r < 300; ++r) {
        profile.SetRandom([r](int lo, int hi) { return lo + r % (hi - lo + 1); });
        profile.todaysVisitors.Clear();
        GClientInfo* comes = NextVisitor(profile);
        ASSERT_NE(comes, nullptr) << r;
        EXPECT_EQ(std::string(comes->id.CStr()), "reed") << r;
    }
    // She alone may come: nobody comes, until a won level begins a new day.
    profile.clients[1].maxVisits = 0;
    profile.todaysVisitors.Clear();
    EXPECT_EQ(NextVisitor(profile), nullptr);
    EXPECT_EQ(List(), "");
    profile.SetRandom([](int lo, int) { return lo; });
    profile.BeginDay(random);
    EXPECT_EQ(List(), "hazel");
    profile.todaysVisitors.Clear();
    ASSERT_NE(NextVisitor(profile), nullptr);
    EXPECT_EQ(std::string(NextVisitor(profile)->name.CStr()), "hazel");
}

TEST_F(Visitors, TheNextInLineComesAndTheGoneAreDropped) {
    profile.todaysVisitors = Names({"hazel", "nobody", "quill", "reed"});
    profile.clients[2].maxVisits = 0;  // quill may no longer come
    VisitorLeft(profile, random);
    EXPECT_EQ(List(), "reed");
    // An interrupted talk comes back first, whoever left, but not the talk
    // of the customer who left last (her script may have been refused).
    profile.clients[0].savedPoint = GString("COMMON.a");
    VisitorLeft(profile, random);
    EXPECT_EQ(List(), "hazel");
    VisitorLeft(profile, random);
    EXPECT_EQ(List(), "");
    // A customer another's talk called in stays no longer than her visit,
    // wherever she also stood in the list.
    profile.clients[0].savedPoint.Clear();
    profile.clients[2].maxVisits = -1;
    profile.BeginDay(random);
    profile.todaysVisitors = Names({"quill", "hazel", "reed"});
    profile.NoteLeftToday(GString("hazel"));  // her talk handed on to quill
    VisitorLeft(profile, random);
    EXPECT_EQ(List(), "reed");
}

// A customer who left keeps away every customer of her name, whatever their
// ids, till the next won level: none stays in the list, none is picked
// after her, and the store's "Customers" calls none in.
TEST_F(Visitors, ACustomerWhoLeftKeepsHerNamesakesAwayTillTheNextDay) {
    profile.clients.Clear();
    for (const char* id : {"h2", "h1", "r"}) {
        GClientInfo c;
        c.id = GString(id), c.name = GString(id[0] == 'h' ? "Hazel" : "Reed"), c.probability = 100;
        profile.clients.PushBack(c);
    }
    profile.clients[2].maxVisits = 0;  // Reed may not come
    profile.todaysVisitors = Names({"h1", "h2"});
    VisitorLeft(profile, random);
    EXPECT_EQ(List(), "");
    EXPECT_TRUE(profile.HasLeftToday(profile.clients[0]));
    EXPECT_EQ(NextVisitor(profile), nullptr);
    profile.BeginDay(random);
    EXPECT_EQ(List(), "h2");
}

// A leaving costs in proportion to the customers: in a store of 303, every
// one of whom has come before, five leavings over the day pick the next
// visitors, or find that nobody may come, each well within a frame (one
// took 4.8 s when nobody might come).
TEST_F(Visitors, ALeavingAmongHundredsOfCustomersStaysWithinAFrame) {
    constexpr int kCustomers = 303;
    for (bool allMayCome : {false, true}) {
        SCOPED_TRACE(allMayCome ? "all may come" : "none may come");
        profile.clients.Clear();
        profile.visitedClients.Clear();
        for (int i = 0; i < kCustomers; ++i) {
            GClientInfo c;
            c.id = GString(("c" + std::to_string(i)).c_str());
            c.name = GString(("n" + std::to_string(i)).c_str());
            c.probability = 100;
            c.visits = 1;
            if (!allMayCome) c.maxVisits = 1;
            profile.clients.PushBack(c);
            profile.visitedClients.PushBack(c.id);
        }
        double seconds = 0;
        for (int left : {0, 100, 200, 250, 300}) {
            profile.leftToday.Clear();
            for (int i = 0; i < left; ++i) profile.leftToday.PushBack(profile.clients[uint32_t(i)].id);
            profile.todaysVisitors = Names({("c" + std::to_string(left)).c_str()});
            const auto start = std::chrono::steady_clock::now();
            VisitorLeft(profile, random);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The one who has waited longest of those who did not leave.
            EXPECT_EQ(List(), allMayCome ? "c" + std::to_string(left + 1) : "") << left;
        }
        EXPECT_LT(seconds, 1.0);
    }
}

}  // namespace
