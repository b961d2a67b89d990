// A customer's visit without a screen: the markup of the talk, the calls
// that act at once and the delays of the queued ones, the place a visit
// starts from, and what is stored and saved when it ends.
#include "game/trade/GConversation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TradeTestSupport.h"
#include "core/GHtmlLog.h"
#include "core/GScramblerKeys.h"
#include "support/ScopedDataFolder.h"

namespace {

std::string Text(const GString& s) { return std::string(s.CStr()); }

std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ConversationSpeech, EachSpeakerHasItsFontAndAnOlderLineIsSmallerAndGreyer) {
    struct Case {
        const char* name;
        const char* text;
        int speaker;
        const char* markup;
        const char* faded;
    } cases[] = {
        {"Lady Rose", "Good day.", kSpeakerCustomer, "<F c=1c2e2e s=14 n=TIMES.TTF> Lady Rose: Good day.</F><BR>",
         "<F c=6b6b6b s=12 n=TIMES.TTF> Lady Rose: Good day.</F><BR>"},
        {"Ann", "Welcome!\\nCome in.", kSpeakerPlayer, "<F c=042486 s=14 n=TIMES.TTF> Ann: Welcome! Come in.</F><BR>",
         "<F c=444a70 s=12 n=TIMES.TTF> Ann: Welcome! Come in.</F><BR>"},
        {"", "She looks about.", kSpeakerNarrator, "<F c=666666 s=14 n=TIMESI.TTF>She looks about.</F><BR>",
         "<F c=666666 s=12 n=TIMESI.TTF>She looks about.</F><BR>"},
        // A name the player typed opens no tag.
        {"<BODY>Eve</F>", "", kSpeakerPlayer,
         "<F c=042486 s=14 n=TIMES.TTF> \xE2\x80\xB9" "BODY>Eve\xE2\x80\xB9/F>: </F><BR>",
         "<F c=444a70 s=12 n=TIMES.TTF> \xE2\x80\xB9" "BODY>Eve\xE2\x80\xB9/F>: </F><BR>"},
    };
    for (const Case& c : cases) {
        GString name, text;
        name.FromUtf8(c.name);
        text.FromUtf8(c.text);
        const GString markup = SpeechMarkup(name, text, c.speaker);
        EXPECT_EQ(Text(markup), c.markup);
        EXPECT_EQ(Text(FadedSpeechMarkup(markup)), c.faded);
    }
}

// What the conversation asked the screen to do, in order.
class NotedView : public GConversationView {
public:
    std::string notes;
    void CustomerComes() override { notes += "comes "; }
    void PanelDown() override { notes += "down "; }
    void VisitOver(bool sales) override { notes += sales ? "over+sales " : "over "; }
    void Alert(const char* text, bool close) override { notes += std::string(close ? "alert+close:" : "alert:") + text + " "; }
};

GScriptCall Call(const char* name, const char* argument, const char* prefix = "") {
    GScriptCall call;
    call.prefix = GString(prefix);
    call.name = GString(name);
    call.argument = GString(argument);
    return call;
}

class Conversation : public TradeTest {
protected:
    ScopedDataFolder folder;
    GConversation talk;
    NotedView view;

    void SetUp() override {
        TradeTest::SetUp();
        ASSERT_TRUE(folder.Ok());
        profile.SelectProfile(GString("Ann"));
        GConversationContext context;
        context.profile = &profile;
        context.interfaceFolder = GString("UI/");
        talk.SetContext(context);
        talk.SetView(&view);
        talk.Random().SetSeed(5);
    }
    // The customer the profile knows, with a script that has one entry to
    // start from.
    GClientInfo* Customer(const char* script, const char* file = "lady.txt") {
        EXPECT_TRUE(WriteScript(file, script, ScramblerKeys::kDialogueScript));
        profile.clients.PushBack(client);
        profile.clients[profile.clients.Count() - 1].script = GString(file);
        return &profile.clients[profile.clients.Count() - 1];
    }
    // The texts spoken over the frames, in order.
    std::string Run(int frames) {
        std::string said;
        for (int i = 0; i < frames; ++i) {
            const size_t before = Text(talk.GetTranscript()).size() + Text(talk.GetLastSpeech()).size();
            talk.RunQueue();
            const std::string all = Text(talk.GetTranscript()) + Text(talk.GetLastSpeech());
            if (all.size() > before) said += all.substr(all.rfind(": ") + 2, all.rfind("</F>") - all.rfind(": ") - 2) + " ";
        }
        return said;
    }
};

TEST_F(Conversation, SomeCallsActAtOnceWithinTheirBounds) {
    // The place a talk goes on at is stored with the customer: a longer one
    // than a script can name is left out.
    const std::string place = std::string(GProfile::kLongestId, 'B') + "." + std::string(GProfile::kLongestId, 'e');
    const std::string longer = place + "e";
    const struct {
        const char* name;
        const char* argument;
        int discount, rich;
        const char* info;
        const char* nextPoint;
    } cases[] = {
        {"discount", "40", 40, 300, "a;b;c", ""},
        {"discount", "100", 100, 300, "a;b;c", ""},
        {"discount", "101", 100, 300, "a;b;c", ""},
        {"discount", "-5", 0, 300, "a;b;c", ""},
        {"rich", "50", 20, 350, "a;b;c", ""},
        {"rich", "-300", 20, 0, "a;b;c", ""},
        {"rich", "-301", 20, 0, "a;b;c", ""},
        {"set_info", "0,x", 20, 300, "x;a;b;c", ""},
        {"set_info", "1,x", 20, 300, "a;x;b;c", ""},
        {"set_info", "2,x y", 20, 300, "a;b;x y;c", ""},
        {"set_info", "3,x", 20, 300, "a;b;c;x", ""},
        {"set_info", "9,x", 20, 300, "a;b;c;x", ""},
        {"set_info", "-1,x", 20, 300, "a;b;c", ""},
        {"set_info", "1,", 20, 300, "a;b;c", ""},
        {"set_info", "1", 20, 300, "a;b;c", ""},
        {"next_point", "LATER.bye", 20, 300, "a;b;c", "LATER.bye"},
        {"next_point", place.c_str(), 20, 300, "a;b;c", place.c_str()},
        {"next_point", longer.c_str(), 20, 300, "a;b;c", ""},
    };
    talk.Script().SetClient(&client);
    for (const auto& c : cases) {
        client.discount = 20, client.rich = 300, client.info = GString("a;b;c"), client.nextPoint.Clear();
        talk.CompileActions({Call(c.name, c.argument)}, 0);
        const std::string where = std::string(c.name) + "(" + c.argument + ")";
        EXPECT_EQ(client.discount, c.discount) << where;
        EXPECT_EQ(client.rich, c.rich) << where;
        EXPECT_EQ(Text(client.info), c.info) << where;
        EXPECT_EQ(Text(client.nextPoint), c.nextPoint) << where;
        EXPECT_TRUE(talk.Queue().empty()) << where;
    }
}

TEST_F(Conversation, QueuedCallsTakeTheirDelays) {
    const struct {
        const char* name;
        const char* argument;
        int delay;
        const char* queuedArgument;
    } cases[] = {
        {"say", "pause,t", GConversation::kWaitForPlayer, "t"},
        {"message", "5,t,u", 5, "t,u"},
        {"say", "-3,t", 0, "t"},
        {"say", "2000000000,t", GConversation::kLongestDelay, "t"},
        {"bye", "201", GConversation::kLongestDelay, "201"},
        {"say", "t", 0, "t"},
        {"set_client", "2,c2", 2, "c2"},
        {"respect", "-5", GConversation::kRespectDelay, "-5"},
        {"exit", "pause", GConversation::kWaitForPlayer, "pause"},
        {"bye", "4", 4, "4"},
        {"bye", "", 0, ""},
    };
    for (const auto& c : cases) {
        talk.ClearQueue();
        talk.CompileActions({Call(c.name, c.argument)}, 0);
        ASSERT_EQ(talk.Queue().size(), 1u) << c.name;
        EXPECT_EQ(talk.Queue()[0].delay, c.delay) << c.name << "(" << c.argument << ")";
        EXPECT_EQ(Text(talk.Queue()[0].argument), c.queuedArgument) << c.name;
    }
}

// At most one call runs a frame; a delay counts down only while its call is
// first in line, and a pause, once on screen, holds the calls behind it
// until the player goes on.
TEST_F(Conversation, TheQueueRunsOneCallAFrameAfterItsDelay) {
    const struct {
        const char* what;
        std::vector<GScriptCall> calls;
        int continueAt;  // the frame before which the player goes on; 0: never
        std::vector<int> spoken;
    } cases[] = {
        {"counted", {Call("say", "3,a"), Call("say", "2,b")}, 0, {4, 7}},
        {"no delay", {Call("say", "a"), Call("say", "b"), Call("say", "c")}, 0, {1, 2, 3}},
        {"respect first", {Call("respect", "5"), Call("say", "a")}, 0, {12}},
        // The pause goes on screen and the call behind it runs in the same
        // frame; the paused call waits for the player.
        {"pause", {Call("say", "pause,a"), Call("say", "b"), Call("say", "c")}, 6, {1, 6, 7}},
        {"pause unanswered", {Call("say", "pause,a"), Call("say", "b"), Call("say", "c")}, 0, {1}},
    };
    for (const auto& c : cases) {
        GConversation fresh;
        fresh.SetContext(talk.Context());
        client.respect = 50;
        fresh.Script().SetClient(&client);
        fresh.CompileActions(c.calls, 0);
        std::vector<int> spoken;
        for (int frame = 1; frame <= 20; ++frame) {
            if (frame == c.continueAt) fresh.Continue();
            const size_t before = Text(fresh.GetLastSpeech()).size() + Text(fresh.GetTranscript()).size();
            fresh.RunQueue();
            if (Text(fresh.GetLastSpeech()).size() + Text(fresh.GetTranscript()).size() > before)
                spoken.push_back(frame);
        }
        EXPECT_EQ(spoken, c.spoken) << c.what;
    }
}

// A visit starts where an earlier one said it would ("next_point"), else at
// the place an interrupted one stood, else at a random greeting.
TEST_F(Conversation, AVisitStartsAtTheNextPointAnEarlierVisitNamed) {
    GClientInfo* lady =
        Customer("@COMMON\n#hi\nhi_text => next_point(LATER.back); exit\n@LATER\n#back\nback_text\n");
    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    EXPECT_EQ(view.notes, "comes ");
    EXPECT_EQ(Run(3), "hi_text ");
    EXPECT_EQ(Text(lady->nextPoint), "LATER.back");
    EXPECT_EQ(view.notes, "comes down ");

    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    EXPECT_TRUE(lady->nextPoint.IsEmpty());
    EXPECT_EQ(Run(2), "back_text ");
    EXPECT_EQ(Text(talk.GetCurrentBlock()), "LATER");

}

// A place that names no entry of the script (an entry renamed since it was
// stored) is logged, and the visit starts as one without a place; a talk
// that stands at no entry stores no place.
TEST_F(Conversation, APlaceTheScriptLacksIsDroppedAndNeverStored) {
    GHtmlLog log("conversation.html");
    GConversationContext context = talk.Context();
    context.log = &log;
    talk.SetContext(context);
    ASSERT_TRUE(WriteScript("lecture.txt", "@COMMON\n#more\nmore_text\n", ScramblerKeys::kDialogueScript));
    GClientInfo* lady = Customer("@COMMON\n#hi\nhi_text\n*go => TALK.gone\n@TALK\n#here\nhere_text\n");
    profile.AddVisitedClient(lady->id);
    const struct {
        const char* nextPoint;
        const char* savedPoint;
        const char* script;
    } cases[] = {
        {"LATER.nosuch.x", "", ""},
        {"TALK.gone", "", ""},
        {"", "TALK.gone", "lady.txt"},
        {"", "TALK.here", "lecture.txt"},  // the place stood in another script
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.nextPoint) + c.savedPoint;
        lady->nextPoint = GString(c.nextPoint);
        lady->savedPoint = GString(c.savedPoint), lady->scriptInUse = GString(c.script);
        lady->history = GString("earlier talk");
        profile.StoreVisitorState(lady);
        const int errors = log.ErrorCount();
        ASSERT_EQ(talk.StartClient(lady, 1, 1), 1) << where;
        ASSERT_EQ(talk.Queue().size(), 1u) << where;
        EXPECT_EQ(Text(talk.Queue()[0].prefix) + "." + Text(talk.Queue()[0].name), "COMMON.hi") << where;
        EXPECT_EQ(log.ErrorCount(), errors + 1) << where;
        EXPECT_TRUE(lady->nextPoint.IsEmpty()) << where;
        EXPECT_TRUE(lady->savedPoint.IsEmpty()) << where;
        EXPECT_TRUE(profile.GetVisitor(lady->name)->savedPoint.IsEmpty()) << where;
        EXPECT_EQ(Text(lady->scriptInUse), "lady.txt") << where;
        EXPECT_EQ(Run(1), "hi_text ") << where;
    }
    const std::string lines = ReadAll("conversation.html");
    EXPECT_NE(lines.find("The place TALK.gone of Lady Rose names no entry of her script lady.txt"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("The place TALK.here of Lady Rose names no entry of her script lecture.txt"),
              std::string::npos)
        << lines;

    // The player answers into the missing entry and leaves for the menu:
    // no place is stored, on disk neither.
    talk.FillAnswers(1);
    talk.Answer(0);
    Run(3);
    talk.SetLeaveReason(GConversation::kLeaveMenu);
    talk.PanelOut();
    EXPECT_TRUE(lady->savedPoint.IsEmpty());
    GProfile reread;
    reread.OpenProfiles();
    ASSERT_NE(reread.GetVisitor(lady->name), nullptr);
    EXPECT_TRUE(reread.GetVisitor(lady->name)->savedPoint.IsEmpty());
    EXPECT_EQ(ReadAll("PROFILES/profiles.xml").find("null"), std::string::npos);
}

TEST_F(Conversation, AVisitThatEndsIsStoredAndSaved) {
    profile.clients.Reserve(2);
    GClientInfo* lady = Customer("@COMMON\n#hi\nhi_text => exit\n");
    GClientInfo* captain = Customer("@COMMON\n#hi\nhi_text\n", "captain.txt");
    captain->id = GString("c2"), captain->name = GString("Captain Reed");
    profile.todaysVisitors = Names({"c1", "c9", "c2"});
    profile.conversation = Names({"ring1"});
    EXPECT_EQ(talk.Begin(), lady);
    EXPECT_EQ(lady->visits, 1);
    EXPECT_TRUE(ListContains(profile.visitedClients, lady->id));
    EXPECT_EQ(Run(2), "hi_text ");
    EXPECT_EQ(view.notes, "comes down ");
    EXPECT_TRUE(profile.conversation.IsEmpty());

    // The panel is down: the customer's record goes to disk with the talk,
    // and the next visitor is first in line.
    talk.PanelOut();
    EXPECT_EQ(view.notes, "comes down over ");
    // "c9" is no customer the data knows.
    ASSERT_EQ(profile.todaysVisitors.Count(), 1u);
    EXPECT_EQ(Text(profile.todaysVisitors[0]), "c2");
    GProfile reread;
    reread.OpenProfiles();
    GClientInfo* stored = reread.GetVisitor(lady->name);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(Text(stored->history).find("hi_text"), std::string::npos);
    EXPECT_EQ(stored->visits, 1);
}

// What a customer's talk adds to her note is kept under her name: after the
// game is started again, when the customers are read afresh from the data,
// her note and her next visit still hold it. A note that would grow past
// what a record holds is not added to, with a log line.
TEST_F(Conversation, WhatHerTalkAddsToHerNoteOutlastsARestart) {
    GHtmlLog log("conversation.html");
    GConversationContext context = talk.Context();
    context.log = &log;
    talk.SetContext(context);
    const std::string data = "<Clients><Client ID=\"c1\" Name=\"Lady Rose\" Script=\"lady.txt\" "
                             "Info=\"The baker's wife\"/></Clients>";
    ASSERT_EQ(WriteWholeFile("clients.xml", data.data(), data.size()), 1);
    ASSERT_EQ(profile.LoadClients("clients.xml", 0), 1);
    ASSERT_TRUE(WriteScript("lady.txt",
                            "@COMMON\n#hi\nhi_text => set_info(0,Her daughter is getting married); "
                            "next_point(LATER.back); exit\n@LATER\n#back\nback_text => exit\n",
                            ScramblerKeys::kDialogueScript));
    GClientInfo* lady = profile.FindClient(GString("c1"));
    ASSERT_NE(lady, nullptr);
    profile.todaysVisitors = Names({"c1"});
    ASSERT_EQ(talk.Begin(), lady);
    EXPECT_EQ(Run(2), "hi_text ");
    talk.PanelOut();
    const std::string noted = "Her daughter is getting married;The baker's wife";
    EXPECT_EQ(Text(profile.GetInfo(lady->name)), noted);

    GProfile restarted;
    restarted.OpenProfiles();
    ASSERT_EQ(restarted.LoadClients("clients.xml", 0), 1);
    EXPECT_EQ(Text(restarted.GetInfo(GString("Lady Rose"))), noted);
    GClientInfo* again = restarted.FindClient(GString("c1"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Text(again->info), noted);
    GConversation next;
    context.profile = &restarted;
    next.SetContext(context);
    ASSERT_EQ(next.StartClient(again, 1, 1), 1);
    EXPECT_EQ(Text(restarted.GetInfo(GString("Lady Rose"))), noted);

    // Up to the bound the talk adds; past it the note stays as it was.
    next.Script().SetClient(again);
    again->info = GString(std::string(GProfile::kLongestNote - 2, 'i').c_str());
    next.CompileActions({Call("set_info", "0,x")}, 0);
    EXPECT_EQ(again->info.Length(), GProfile::kLongestNote);
    EXPECT_EQ(restarted.GetInfo(GString("Lady Rose")), again->info);
    const int errors = log.ErrorCount();
    next.CompileActions({Call("set_info", "9,y")}, 0);
    EXPECT_EQ(again->info.Length(), GProfile::kLongestNote);
    EXPECT_EQ(Text(again->info).back(), 'i');
    EXPECT_EQ(log.ErrorCount(), errors + 1);
    EXPECT_NE(ReadAll("conversation.html").find("The note about Lady Rose would grow past 256 characters with \"y\""),
              std::string::npos);
}

// An interrupted visit taken up and finished leaves no place: the next visit
// starts afresh, after the game is started again too.
TEST_F(Conversation, AFinishedVisitLeavesNoPlaceBehind) {
    GClientInfo* lady = Customer("@COMMON\n#hi\nhi_text\n*fine => exit\n");
    profile.todaysVisitors = Names({"c1"});
    ASSERT_EQ(talk.Begin(), lady);
    Run(1);
    talk.SetLeaveReason(GConversation::kLeaveMenu);
    talk.PanelOut();
    ASSERT_EQ(Text(lady->savedPoint), "COMMON.hi");
    ASSERT_TRUE(talk.ComeBack());
    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    Run(1);
    talk.Answer(0);
    Run(3);
    talk.PanelOut();
    EXPECT_EQ(view.notes, "comes comes down over ");
    EXPECT_TRUE(profile.GetVisitor(lady->name)->savedPoint.IsEmpty());
    GProfile reread;
    reread.OpenProfiles();
    ASSERT_NE(reread.GetVisitor(lady->name), nullptr);
    EXPECT_TRUE(reread.GetVisitor(lady->name)->savedPoint.IsEmpty());
}

TEST_F(Conversation, APlayerWhoLeavesStoresWhereTheTalkStood) {
    GClientInfo* lady = Customer("@COMMON\n#hi\nhi_text\n*fine => COMMON.hi\n");
    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    EXPECT_EQ(Run(1), "hi_text ");
    talk.SetLeaveReason(GConversation::kLeaveMenu);
    talk.PanelOut();
    EXPECT_EQ(Text(lady->savedPoint), "COMMON.hi");
    GProfile reread;
    reread.OpenProfiles();
    ASSERT_NE(reread.GetVisitor(lady->name), nullptr);
    EXPECT_EQ(Text(reread.GetVisitor(lady->name)->savedPoint), "COMMON.hi");
    // Gone before her first line, she comes back to it.
    lady->nextPoint = GString("COMMON.hi");
    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    GConversation fresh;
    GConversationContext context;
    context.profile = &profile;
    context.interfaceFolder = GString("UI/");
    fresh.SetContext(context);
    ASSERT_EQ(fresh.StartClient(lady, 1, 1), 1);
    fresh.SetLeaveReason(GConversation::kLeaveMenu);
    fresh.PanelOut();
    EXPECT_EQ(Text(lady->savedPoint), "COMMON.hi");
    // Back from the menu the panel comes up again, once.
    EXPECT_TRUE(talk.ComeBack());
    EXPECT_FALSE(talk.ComeBack());
    EXPECT_EQ(view.notes, "comes comes ");
}

// Entries that jump to each other with no pause would talk for ever; the
// customer leaves after a bounded number of lines unless the player takes
// part.
// A talk that turned to another script and was interrupted there goes on
// in that script.
TEST_F(Conversation, AnInterruptedTalkGoesOnInTheScriptItTurnedTo) {
    ASSERT_TRUE(WriteScript("lecture.txt", "@COMMON\n#more\nmore_text\n*again => COMMON.more\n",
                            ScramblerKeys::kDialogueScript));
    GClientInfo* lady = Customer("@COMMON\n#hi\nhi_text => file(lecture.txt); COMMON.more\n");
    profile.AddVisitedClient(lady->id);
    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    EXPECT_EQ(Run(3), "hi_text more_text ");
    talk.SetLeaveReason(GConversation::kLeaveMenu);
    talk.PanelOut();
    EXPECT_EQ(Text(lady->savedPoint), "COMMON.more");
    GConversation again;
    again.SetContext(talk.Context());
    ASSERT_EQ(again.StartClient(lady, 1, 1), 1);
    EXPECT_EQ(Text(lady->scriptInUse), "lecture.txt");
    again.RunQueue();
    EXPECT_NE(Text(again.GetLastSpeech()).find("more_text"), std::string::npos) << Text(again.GetLastSpeech());
    // A visit that starts afresh reads the customer's own script.
    lady->savedPoint.Clear();
    profile.StoreVisitorState(lady);
    profile.visitors[0].savedPoint.Clear();
    ASSERT_EQ(again.StartClient(lady, 1, 1), 1);
    EXPECT_EQ(Text(lady->scriptInUse), "lady.txt");
}

// A customer whom another one's talk calls in while a talk of her own
// waits, left for the menu, takes over that talk and leaves from it; her
// next visit starts where her own talk stood, not afresh.
TEST_F(Conversation, ACustomerCalledInKeepsThePlaceOfHerOwnInterruptedTalk) {
    profile.clients.Reserve(2);
    GClientInfo* lady = Customer("@COMMON\n#hi\nhi_text => set_client(0,c2); COMMON.joined\n");
    GClientInfo* captain = Customer("@COMMON\n#hello\nhello_text\n#joined\njoined_text => exit\n"
                                    "@LATER\n#wish\nwish_text\n",
                                    "captain.txt");
    captain->id = GString("c2"), captain->name = GString("Captain Reed");
    profile.AddVisitedClient(captain->id);
    captain->savedPoint = GString("LATER.wish");
    profile.StoreVisitorState(captain);
    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    EXPECT_EQ(Run(6), "hi_text joined_text ");
    EXPECT_EQ(talk.GetClient(), captain);
    talk.PanelOut();
    GConversation later;
    later.SetContext(talk.Context());
    ASSERT_EQ(later.StartClient(captain, 1, 1), 1);
    later.RunQueue();
    EXPECT_NE(Text(later.GetLastSpeech()).find("wish_text"), std::string::npos) << Text(later.GetLastSpeech());
}

TEST_F(Conversation, ACustomerWhoTalksInCirclesLeaves) {
    GClientInfo* lady = Customer("@COMMON\n#a\na_text => COMMON.b\n#b\nb_text => COMMON.a\n"
                                 "@LATER\n#c\nc_text => say(pause,x); LATER.c\n");
    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    std::string said = Run(GConversation::kMostLinesAlone + 20);
    size_t lines = 0;
    for (size_t at = said.find("_text"); at != std::string::npos; at = said.find("_text", at + 1)) ++lines;
    EXPECT_EQ(lines, size_t(GConversation::kMostLinesAlone));
    EXPECT_EQ(view.notes, "comes down ");
    EXPECT_TRUE(talk.Queue().empty());

    // A pause in the circle the player goes on from: the talk goes on.
    view.notes.clear();
    lady->nextPoint = GString("LATER.c");
    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    lines = 0;
    for (int i = 0; i < 3 * GConversation::kMostLinesAlone; ++i) {
        said = Run(1);
        if (said.find("c_text") != std::string::npos) ++lines;
        if (!talk.Queue().empty() && talk.Queue()[0].delay == GConversation::kPaused) talk.Continue();
    }
    EXPECT_GT(lines, size_t(GConversation::kMostLinesAlone));
    EXPECT_EQ(view.notes, "comes ");
}

// A script name the game refuses ("file", a customer's own) leaves a line
// in the screen's log.
TEST_F(Conversation, RefusedScriptNamesAreLogged) {
    GHtmlLog log("conversation.html");
    GConversationContext context = talk.Context();
    context.log = &log;
    talk.SetContext(context);
    GClientInfo* lady = Customer("@COMMON\n#hi\nhi_text => file(../x.txt)\n");
    ASSERT_EQ(talk.StartClient(lady, 1, 1), 1);
    Run(1);
    EXPECT_EQ(log.ErrorCount(), 1);
    lady->script = GString("/etc/passwd");
    EXPECT_EQ(talk.StartClient(lady, 1, 1), 0);
    EXPECT_EQ(log.ErrorCount(), 2);
    const std::string lines = ReadAll("conversation.html");
    EXPECT_NE(lines.find("\"../x.txt\" is no plain file name"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"/etc/passwd\" is no plain file name"), std::string::npos) << lines;
}

// A customer whose script the game refuses is no longer the first of the
// day's visitors: the next one comes at the next click.
TEST_F(Conversation, ARefusedCustomerLetsTheNextOneCome) {
    profile.clients.Reserve(2);
    GClientInfo* lady = Customer("@COMMON\n#hi\nhi_text\n");
    lady->script = GString("missing.txt");
    GClientInfo* captain = Customer("@COMMON\n#hi\nhi_text\n", "captain.txt");
    captain->id = GString("c2"), captain->name = GString("Captain Reed");
    profile.todaysVisitors = Names({"c1", "c2"});
    EXPECT_EQ(talk.Begin(), lady);
    EXPECT_NE(view.notes.find("alert+close:Failed to load NPC data"), std::string::npos);
    EXPECT_EQ(lady->visits, 0);
    EXPECT_EQ(JoinList(profile.todaysVisitors), "c2");
    EXPECT_EQ(talk.Begin(), captain);
    EXPECT_EQ(captain->visits, 1);
    // Alone in the list, and nobody else may come: the list empties and
    // she is not picked again before the next won level.
    captain->maxVisits = 1;
    profile.todaysVisitors = Names({"c1"});
    EXPECT_EQ(talk.Begin(), lady);
    EXPECT_TRUE(profile.todaysVisitors.IsEmpty());
    EXPECT_EQ(talk.Begin(), nullptr);
}

TEST_F(Conversation, AScriptWithoutAGreetingIsRefused) {
    GClientInfo* lady = Customer("@LATER\n#bye\nbye_text\n");
    EXPECT_EQ(talk.StartClient(lady, 1, 1), 0);
    EXPECT_EQ(view.notes, "comes alert:Failed to get common block in file: lady.txt ");
    lady->script = GString("missing.txt");
    EXPECT_EQ(talk.StartClient(lady, 1, 1), 0);
    EXPECT_NE(view.notes.find("alert+close:Failed to load NPC data"), std::string::npos);
    EXPECT_TRUE(talk.Queue().empty());
}

}  // namespace
