// The captions of the demo dialogs that keep their text inside a frame show
// every text the screens write into them with the demo's own names whole:
// the players' names of the demo's roads, the customers of its game data,
// the notes their talks grow and the answers their scripts offer.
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
    {"info.xml", "lblName", Fill::kCustomerName, nullptr},
    {"info.xml", "lblInfo", Fill::kCustomerNote, nullptr},
    {"new_customer.xml", "lblName", Fill::kCustomerName, nullptr},
    {"new_customer.xml", "btnAnswer0", Fill::kAnswer, nullptr},
    {"new_customer.xml", "btnAnswer1", Fill::kAnswer, nullptr},
    {"new_customer.xml", "btnAnswer2", Fill::kAnswer, nullptr},
};

// The names the demo's roads and tests give their players.
const char* const kPlayers[] = {"Robin", "Margaux", "Alice", "Tester"};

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

    std::vector<GString> Texts(const FramedCaption& caption, const GString& ownText) {
        std::vector<GString> texts;
        switch (caption.fill) {
            case Fill::kPlayerInItsText:
            case Fill::kPlayerInKey: {
                const GString format = caption.key ? root->GetDictionary()->Lookup(GString(caption.key)) : ownText;
                for (const char* player : kPlayers)
                    texts.push_back(FormatChecked(format, {GString(player)}, nullptr, caption.control));
                break;
            }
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
            GCAnimator* animator = control->GetAnimator();
            auto* button = dynamic_cast<GStTtfButtonAnimator*>(animator);
            auto* label = button ? &button->Caption() : dynamic_cast<GStTtfTextLabelAnimator*>(animator);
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
                if (button)
                    button->SetText(text);
                else
                    label->SetText(text);
                EXPECT_FALSE(label->IsShortened()) << where << ": " << text.CStr();
            }
            ++filled[where];
        }
    });
    EXPECT_EQ(filled.size(), std::size(kFramedCaptions));
}
