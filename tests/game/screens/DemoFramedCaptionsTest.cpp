// The captions of the demo dialogs that keep their text inside a frame show
// every text the screens write into them with the demo's own names whole:
// the players' names of the demo's roads and those a player types into the
// name box, the customers of its game data, the notes their talks grow and
// the answers their scripts offer. Every caption and list that shows a
// player's name keeps it inside a frame, so that a name too wide for it
// ends in an ellipsis rather than being cut at its edge.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../app/DemoDialogSupport.h"
#include "../app/DemoGameSupport.h"
#include "core/GDictionary.h"
#include "core/GScramblerKeys.h"
#include "game/app/GDictionaryFormat.h"
#include "game/app/GGameData.h"
#include "game/trade/GClientScript.h"
#include "gui/controls/GTextLabel.h"
#include "gui/controls/GTtfButton.h"

namespace {

// What a screen writes into a framed caption.
enum class Fill {
    kPlayerInItsText,  // the player's name for the %s of the caption's own text
    kPlayerInKey,      // the player's name for the %s of a dictionary text
    kPlayerRow,        // the player's name as a row of a list
    kCustomerName,
    kCustomerNote,     // her notes, a line each
    kAnswer,           // an answer of her script
};

struct FramedCaption {
    const char* file;
    const char* control;
    Fill fill;
    const char* key;
};

const FramedCaption kFramedCaptions[] = {
    {"story.xml", "txtGreeting", Fill::kPlayerInItsText, nullptr},
    {"story.xml", "txtWillText", Fill::kPlayerInItsText, nullptr},
    {"main_menu.xml", "lblWelcome", Fill::kPlayerInKey, "lblWelcomePlayer"},
    {"delete_player.xml", "lblHeading", Fill::kPlayerInKey, "lblDeletePlayer"},
    {"players.xml", "lbProfileList", Fill::kPlayerRow, nullptr},
    {"hall_of_fame.xml", "colName", Fill::kPlayerRow, nullptr},
    {"hall_of_fame.xml", "colNameShadow", Fill::kPlayerRow, nullptr},
    {"info.xml", "lblName", Fill::kCustomerName, nullptr},
    {"info.xml", "lblInfo", Fill::kCustomerNote, nullptr},
    {"new_customer.xml", "lblName", Fill::kCustomerName, nullptr},
    {"new_customer.xml", "btnAnswer0", Fill::kAnswer, nullptr},
    {"new_customer.xml", "btnAnswer1", Fill::kAnswer, nullptr},
    {"new_customer.xml", "btnAnswer2", Fill::kAnswer, nullptr},
};

// The names the demo's roads and tests give their players, and names the
// name box takes as players type them: a long first name, a first and last
// name of twenty letters, twenty letters of an ordinary width.
const char* const kPlayers[] = {"Robin",        "Margaux",
                                "Alice",        "Tester",
                                "Christabella", "Maximilian Rosenberg",
                                "ABCDEFGHIJKLMNOPQRST"};

bool ShowsAPlayer(Fill fill) {
    return fill == Fill::kPlayerInItsText || fill == Fill::kPlayerInKey || fill == Fill::kPlayerRow;
}

// The caption of a label or a button, or null.
GStTtfTextLabelAnimator* CaptionOf(GBaseControl* control) {
    GCAnimator* animator = control->GetAnimator();
    if (auto* button = dynamic_cast<GStTtfButtonAnimator*>(animator)) return &button->Caption();
    return dynamic_cast<GStTtfTextLabelAnimator*>(animator);
}

// Shows the text where the screen puts it: a button's caption, a list's
// row, a label's text.
void Show(GBaseControl* control, const FramedCaption& caption, const GString& text) {
    GCAnimator* animator = control->GetAnimator();
    if (auto* button = dynamic_cast<GStTtfButtonAnimator*>(animator)) {
        button->SetText(text);
    } else if (caption.fill == Fill::kPlayerRow) {
        GArray<GString> rows;
        rows.PushBack(text);
        CaptionOf(control)->SetRows(rows);
    } else {
        CaptionOf(control)->SetText(text);
    }
}

class DemoFramedCaptions : public DemoGame {
protected:
    DemoFramedCaptions() { boot = true; }

    // Every answer each customer's script may offer, as drawn in a number
    // of visits, and her notes with all that her talk may add to them.
    void ReadTalks() {
        if (profile->clients.IsEmpty()) root->LoadClients();
        ASSERT_GE(profile->clients.Count(), 5u);
        std::set<std::string> seen;
        for (GClientInfo& client : profile->clients) {
            SCOPED_TRACE(client.name.CStr());
            GArray<GString> notes = SplitList(client.info, ";");
            for (uint32_t seed = 1; seed <= 8; ++seed) {
                GClientScript script;
                script.SeedRandom(seed);
                ASSERT_EQ(script.StartForClient(&client, profile, root, ScramblerKeys::kDialogueScript), 1);
                for (const GScriptBlocks::Block& block : script.GetBlocks().All())
                    for (int e = 0; e < int(block.entries.size()); ++e) {
                        std::vector<GScriptCall> calls;
                        script.GetEntryActions(calls, block.name, e);
                        for (int a = 0; a < script.GetAnswerCount(block.name, e); ++a) {
                            const GString answer = script.GetAnswerText(block.name, e, a, true);
                            if (seen.insert(answer.CStr()).second) answers.push_back(answer);
                            script.GetAnswerActions(calls, block.name, e, a);
                        }
                        // What set_info(index,text) adds to her notes.
                        for (const GScriptCall& call : calls) {
                            const int comma = call.argument.Find(GString(","));
                            if (call.name != "set_info" || comma < 0) continue;
                            const GString part =
                                call.argument.Substring(uint32_t(comma) + 1, call.argument.Length() - uint32_t(comma) - 1);
                            bool known = false;
                            for (const GString& note : notes) known = known || note == part;
                            if (!known) notes.Add(part);
                        }
                    }
            }
            customers.push_back(client.name);
            // The information page shows each note on a line of its own.
            this->notes.push_back(JoinList(notes, "\\n"));
        }
        ASSERT_GT(answers.size(), 20u);
    }

    // What the screen writes into the caption with the demo's names, or
    // with the players' names given.
    std::vector<GString> Texts(const FramedCaption& caption, const GString& ownText,
                               const std::vector<GString>& players = {}) {
        std::vector<GString> names(players);
        if (names.empty())
            for (const char* player : kPlayers) names.push_back(GString(player));
        std::vector<GString> texts;
        switch (caption.fill) {
            case Fill::kPlayerInItsText:
            case Fill::kPlayerInKey: {
                const GString format = caption.key ? root->GetDictionary()->Lookup(GString(caption.key)) : ownText;
                for (const GString& player : names)
                    texts.push_back(FormatChecked(format, {player}, nullptr, caption.control));
                break;
            }
            case Fill::kPlayerRow: texts = names; break;
            case Fill::kCustomerName: texts = customers; break;
            case Fill::kCustomerNote: texts = notes; break;
            case Fill::kAnswer: texts = answers; break;
        }
        return texts;
    }

    std::vector<GString> customers, notes, answers;
};

}  // namespace

TEST_F(DemoFramedCaptions, NoFramedCaptionShortensWhatItShowsWithTheDemosNames) {
    ASSERT_NO_FATAL_FAILURE(ReadTalks());
    std::map<std::string, int> filled;
    ForEachDemoDialog(root, [&](BuiltDialog& built) {
        for (GBaseControl* control : built.controls) {
            GStTtfTextLabelAnimator* label = CaptionOf(control);
            if (!label || (label->GetFrameWidth() <= 0 && label->GetFrameHeight() <= 0)) continue;
            const std::string where = built.file + " " + control->GetName().CStr();
            const FramedCaption* caption = nullptr;
            for (const FramedCaption& c : kFramedCaptions)
                if (built.file == c.file && control->GetName() == GString(c.control)) caption = &c;
            if (!caption) {
                ADD_FAILURE() << where << " has a frame, but the test does not know what its screen shows there";
                continue;
            }
            const GString own = label->GetText();
            for (const GString& text : Texts(*caption, own)) {
                Show(control, *caption, text);
                EXPECT_FALSE(label->IsShortened()) << where << ": " << text.CStr();
            }
            ++filled[where];
        }
    });
    EXPECT_EQ(filled.size(), std::size(kFramedCaptions));
}

// Each place that shows a player's name has a frame within what it draws,
// and a name wider than a line of it, twenty "W"s, ends in an ellipsis
// there (in the story's letter and will, on the line the wrap gives it).
TEST_F(DemoFramedCaptions, APlayersNameTooWideForItsPlaceEndsInAnEllipsisInsteadOfBeingCut) {
    const GString wide(std::string(20, 'W').c_str());
    std::set<std::string> seen;
    ForEachDemoDialog(root, [&](BuiltDialog& built) {
        for (const FramedCaption& caption : kFramedCaptions) {
            if (built.file != caption.file || !ShowsAPlayer(caption.fill)) continue;
            const std::string where = built.file + " " + caption.control;
            GBaseControl* control = nullptr;
            for (GBaseControl* c : built.controls)
                if (c->GetName() == GString(caption.control)) control = c;
            ASSERT_NE(control, nullptr) << where;
            GStTtfTextLabelAnimator* label = CaptionOf(control);
            ASSERT_NE(label, nullptr) << where;
            seen.insert(where);
            EXPECT_GT(label->GetFrameWidth(), 0) << where << " cuts a name at its edge";
            if (label->HasTextBox()) {
                EXPECT_LE(label->GetFrameWidth(), label->GetTextBox().Width()) << where;
            }
            const GString own = label->GetText();
            for (const GString& text : Texts(caption, own, {wide})) {
                Show(control, caption, text);
                EXPECT_TRUE(label->IsShortened()) << where;
            }
        }
    });
    size_t places = 0;
    for (const FramedCaption& caption : kFramedCaptions) places += ShowsAPlayer(caption.fill) ? 1 : 0;
    EXPECT_EQ(seen.size(), places);
}
