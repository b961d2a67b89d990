#pragma once
// GConversation: a customer's visit to the store, as the trade's rules see
// it, with no screen involved.
//
// The customer's script hands out calls (speak an entry, say a text, wait
// for the player, change respect, leave...). Some act at once when they are
// handed out ("discount", "rich", "set_info", "next_point", "block",
// "file"); the others join a queue and run one a frame. A delay counts down
// only while its call is first in line, and a pause holds everything
// behind it until the player goes on (Continue). The conversation is markup:
// every line is appended to the transcript, the newest one large, the
// earlier ones smaller and greyer.
//
// A script cannot hold the store: a call waits at most kLongestDelay frames,
// and a customer who speaks kMostLinesAlone lines in a row without the
// player answering, offering or going on leaves (with a log line), as she
// does when her script lacks a block she must speak from.
//
// The visit's bookkeeping lives here too: who comes in, where an
// interrupted visit stood (stored when the player leaves for the menu or
// the levels), and the customer's record stored and the profile saved when
// the visit ends.
//
// What a player sees is the view's business: the conversation tells its
// GConversationView what changed (a line spoken, the answers to show, a
// pause to offer, the customer coming in or going), and the view asks back
// for the texts. Without a view nothing is shown and the rules run the same
// (tests, tools).
#include <array>
#include <vector>

#include "core/GRandom.h"
#include "core/GString.h"
#include "game/trade/GClientScript.h"

class GDictionary;
class GHtmlLog;
class GInterface;
class GProfile;
class GTrophyAnnouncer;
struct GClientInfo;

// The markup of one spoken line, as the conversation shows it: the
// speaker's font and colour, the name (escaped), the text with every
// backslash-n made a space.
enum GSpeaker : int { kSpeakerCustomer = 0, kSpeakerPlayer = 1, kSpeakerNarrator = 2 };
GString SpeechMarkup(const GString& name, const GString& text, int speaker);
// The same line as it stands once a newer one came: smaller and greyer.
GString FadedSpeechMarkup(const GString& markup);

// What the conversation tells the screen; every operation does nothing by
// default.
class GConversationView {
public:
    virtual ~GConversationView() = default;
    // The talk to show: the earlier lines and the newest one (markup).
    virtual void ShowTalk(const GString& earlier, const GString& newest) { (void)earlier, (void)newest; }
    // The talk shown grew by a line: earlier is the talk shown last with its
    // newest line faded, newest the line just spoken. Shows the whole talk
    // by default.
    virtual void AddToTalk(const GString& earlier, const GString& newest) { ShowTalk(earlier, newest); }
    // A line was added to the talk.
    virtual void LineSpoken() {}
    // The answers of the current entry are ready (AnswerText); show or hide
    // them.
    virtual void ShowAnswers(int show) { (void)show; }
    // The picker of jewels shown or hidden; back to its first jewel.
    virtual void ShowPicker(int show) { (void)show; }
    virtual void PickerToStart() {}
    // A pause waits for the player: "go on", or "close" before the customer
    // leaves; and the pause is over.
    virtual void ShowPause(bool close) { (void)close; }
    virtual void HidePause() {}
    virtual void ShowRespect(int respect, int flash) { (void)respect, (void)flash; }
    // A customer comes in (the panel comes up with her name and picture),
    // or the panel goes down.
    virtual void CustomerComes() {}
    virtual void PanelDown() {}
    // Something the player must know; with close, the screen closes too.
    virtual void Alert(const char* text, bool close) { (void)text, (void)close; }
    // The visit is over: the screen closes, and the day's sales follow when
    // there were any.
    virtual void VisitOver(bool sales) { (void)sales; }
};

// Where the conversation finds what it needs beyond the customer: all may be
// null or empty (tests); the root and the announcer serve the trophies a
// sale earns.
struct GConversationContext {
    GProfile* profile = nullptr;
    GString interfaceFolder;
    GDictionary* scriptDictionary = nullptr;
    GHtmlLog* log = nullptr;
    GInterface* root = nullptr;
    GTrophyAnnouncer* announcer = nullptr;
};

class GConversation {
public:
    // Delays of queued calls, in frames; the negative ones are markers.
    static constexpr int kWaitForPlayer = -2;  // "pause": held until the player goes on
    static constexpr int kPaused = -3;         // the pause is on screen
    static constexpr int kRespectDelay = 10;
    // The longest delay a call may ask for (6 s), and the most lines the
    // customer speaks in a row without the player.
    static constexpr int kLongestDelay = 200;
    static constexpr int kMostLinesAlone = 32;
    static constexpr int kAnswers = 3;
    // Why the panel went down: the customer leaves, the player opens the
    // information pages, or goes to the menu or the levels.
    enum Leave : int { kLeaveCustomer = -1, kLeaveInfo = 0, kLeaveMenu = 1 };

    GConversation();

    void SetView(GConversationView* view) { m_view = view ? view : &m_noView; }
    void SetContext(const GConversationContext& context);
    const GConversationContext& Context() const { return m_context; }

    // --- the visit ---

    // The customer who comes in: the first of today's visitors, or a
    // customer picked at random who then joins the list. Starts the visit
    // and counts it; null when nobody comes.
    GClientInfo* Begin();
    // Sets up a customer's visit: the script, the stock on offer and, with
    // start, where the talk begins (the next point an earlier visit named,
    // the place an interrupted visit stood, or a random entry of COMMON; a
    // place that names no entry of the script is logged and dropped).
    // 0 when there is no customer or its script cannot be read; a customer
    // whose script is refused leaves today's visitors (VisitorRefused).
    int StartClient(GClientInfo* client, int clearTranscript, int start);
    // The player comes back from the information pages or from the menu
    // and the levels (the visitors who may no longer come are dropped
    // then); true when the customer's panel should come up again.
    bool ComeBack();
    void SetLeaveReason(int reason) { m_leave = reason; }
    int GetLeaveReason() const { return m_leave; }
    // The panel is down: the visit ends (the customer left), or is stored
    // where it stands (the player left for the menu or the levels).
    void PanelOut();

    // --- the talk ---

    // Applies the calls that act at once and queues the others.
    void CompileActions(const std::vector<GScriptCall>& calls, int pauseEmpty);
    // One frame of the queue: at most one call runs.
    void RunQueue();
    // A line joins the talk: the one before it fades into the transcript.
    void AppendSpeech(const GString& name, const GString& text, int speaker);
    // The answers of the current entry, expanded, for the view to show.
    void FillAnswers(int show);
    // The player goes on after a pause.
    void Continue() {
        m_continue = 1;
        m_linesAlone = 0;
    }
    // The player says answer k of the current entry.
    void Answer(int k);
    // The player offers a jewel: one of the player's offering lines, which
    // normally ask for the verdict.
    void Offer(const GString& jewelId);

    GClientScript& Script() { return m_script; }
    GRandom& Random() { return m_random; }
    GClientInfo* GetClient() const { return m_script.GetClient(); }
    const std::vector<GScriptCall>& Queue() const { return m_queue; }
    void ClearQueue() { m_queue.clear(); }
    int GetContinueFlag() const { return m_continue; }
    const GString& GetTranscript() const { return m_transcript; }
    const GString& GetLastSpeech() const { return m_lastSpeech; }
    const GString& GetAnswerText(int k) const { return m_answers[size_t(k)]; }
    const GString& GetCurrentBlock() const { return m_block; }
    int GetCurrentEntry() const { return m_entry; }

private:
    GProfile* Profile() const { return m_context.profile; }
    // Runs the call at index.
    void RunCall(size_t index);
    void Jump(const GString& block, const GString& name, std::vector<GScriptCall>& drawn);
    // "answer": the verdict spoken; false when no jewel is offered.
    bool SpeakVerdict(std::vector<GScriptCall>& drawn);
    // Speaks a random entry of the block; false when it has none.
    bool SpeakRandomEntry(const char* block, std::vector<GScriptCall>& drawn, bool fromPlayer);
    // "exit": the conversation is over and the panel goes down.
    void CustomerLeaves();
    void EndVisit();
    // A place (a next point or a saved point) that names no entry of the
    // script: one log line; the visit starts as one without a place.
    void UnknownPlace(const GClientInfo& client, const GString& point) const;
    // Drops the saved place and the talk stored with it, from the customer
    // and from her stored record, and goes back to her own script.
    void ForgetPlace(GClientInfo& client);
    // Where an interrupted visit resumes: the entry the talk stands at, or
    // the first one when none was spoken yet; empty when there is none or
    // it names no entry of the script.
    GString SavedPoint() const;
    void SetInfo(GClientInfo& client, const GString& argument);

    GConversationView m_noView;
    GConversationView* m_view = &m_noView;
    GConversationContext m_context;
    std::vector<GScriptCall> m_queue;
    GClientScript m_script;
    int m_continue = 0;
    GString m_block;
    int m_entry = 0;
    GString m_lastSpeech;
    GString m_transcript;
    // The view shows the transcript and the last speech as they stand.
    bool m_talkShown = false;
    std::array<GString, kAnswers> m_answers;
    int m_leave = kLeaveCustomer;
    // Lines the customer spoke since the player last did something.
    int m_linesAlone = 0;
    GRandom m_random;
};
