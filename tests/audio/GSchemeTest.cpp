// Music and sound schemes read from scheme documents and driven frame by
// frame: fades, playlists by event, sound ids in file order, rotation of
// files and copies, volume percentages.
#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestSupport.h"
#include "audio/GMusicPlayer.h"
#include "audio/GMusicScheme.h"
#include "audio/GSoundManager.h"
#include "audio/GSoundScheme.h"
#include "core/GXml.h"

using namespace audiotest;

namespace {

// Parses from memory, with the length taken from strlen.
bool Parse(GXmlDocument& doc, const char* text) { return doc.LoadFromMemory(text, std::strlen(text), 0); }

// Music files live under MUSIC/, the player's prefix is "MUSIC\\", and scheme lists name files
// without the folder. Event names are registered to ids before Load, which maps each element's ID
// through them: Game 0, Interface 1, Intro 5.
class MusicSchemeTest : public AudioFixture {
protected:
    GSoundDevice device;
    GMusicPlayer player{&device, "MUSIC\\"};
    GMusicScheme scheme;

    void SetUp() override {
        AudioFixture::SetUp();
        ASSERT_TRUE(player.Start());
        ASSERT_TRUE(WriteOgg("MUSIC/game.ogg", Tones(44100, {440, 440}, 0.3)));
        ASSERT_TRUE(WriteOgg("MUSIC/menu.ogg", Tones(44100, {550, 550}, 0.3)));
        ASSERT_TRUE(WriteOgg("MUSIC/menu2.ogg", Tones(44100, {660, 660}, 0.3)));
        scheme.RegisterEvent("Game", 0);
        scheme.RegisterEvent("Interface", 1);
        scheme.RegisterEvent("Intro", 5);
    }

    // Builds a scheme in which Game uses repeat mode 1 with one file, Interface uses repeat mode 2
    // with a list that holds an empty item, Intro has an empty list, and Nobody has no registered
    // id.
    void Load(const char* schemeAttributes) {
        const std::string text = std::string("<Scheme ") + schemeAttributes +
                                 ">"
                                 "<Event ID=\"Game\" RepeatMode=\"1\" List=\"game.ogg\"/>"
                                 "<Event ID=\"Interface\" RepeatMode=\"2\" List=\"menu.ogg,,menu2.ogg\"/>"
                                 "<Other ID=\"Intro\" List=\"\"/>"
                                 "<Other ID=\"Nobody\" List=\"game.ogg\"/>"
                                 "</Scheme>";
        GXmlDocument doc;
        ASSERT_TRUE(Parse(doc, text.c_str()));
        ASSERT_TRUE(scheme.Load(&player, &doc));
    }

    // The player's volume after each of n ticks.
    std::vector<int> Ticks(int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) {
            scheme.Tick();
            v.push_back(player.GetVolume());
        }
        return v;
    }

    // Ramp excludes the start: Ramp(0, 500, 3) gives 500, 1000, 1500, which matches Ticks reading
    // the volume after each tick.
    static std::vector<int> Ramp(int from, int step, int n) {
        std::vector<int> v;
        for (int i = 1; i <= n; ++i) v.push_back(from + step * i);
        return v;
    }
};

// With a step of 500, a fade-in takes 20 ticks from 0 to 10000. Switching events first fades the
// old playlist out over 19 ticks, from 9500 down to 500. The 20th tick reaches 0, loads the
// Interface playlist (two tracks, since the empty item is dropped) and starts fading it in.
TEST_F(MusicSchemeTest, FadesOutTheOldEventThenFadesInTheNew) {
    Load("UseFade=\"1\" FadeStep=\"500\"");
    EXPECT_EQ(scheme.EventCount(), 3);  // the empty list is skipped; the unknown name stays
    ASSERT_TRUE(scheme.PlayEvent(0, 1));
    EXPECT_EQ(player.GetVolume(), 0);
    EXPECT_EQ(Ticks(20), Ramp(0, 500, 20));
    EXPECT_EQ(scheme.FadeState(), GMusicScheme::kNoFade);
    EXPECT_EQ(Ticks(2), std::vector<int>(2, 10000)) << "no fade, no volume change";

    ASSERT_TRUE(scheme.PlayEvent(1, 1));
    EXPECT_EQ(player.TrackCount(), 1) << "the old playlist plays on while it fades";
    std::vector<int> out = Ticks(19);
    EXPECT_EQ(out, Ramp(10000, -500, 19));
    EXPECT_EQ(Ticks(1), std::vector<int>{0});  // silent: the new playlist starts
    EXPECT_EQ(player.TrackCount(), 2);
    EXPECT_EQ(player.GetRepeatMode(), 2);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(Ticks(20), Ramp(0, 500, 20));
    EXPECT_EQ(scheme.CurrentEvent(), 1);
}

// Without fades the switch happens inside PlayEvent, at the volume given to the scheme.
TEST_F(MusicSchemeTest, WithoutFadesTheNewPlaylistStartsAtOnceAtTheVolume) {
    Load("UseFade=\"0\"");
    scheme.SetVolume(7000);
    ASSERT_TRUE(scheme.PlayEvent(0, 1));
    ASSERT_TRUE(scheme.PlayEvent(1, 1));
    EXPECT_EQ(player.TrackCount(), 2);
    EXPECT_EQ(player.GetVolume(), 7000);
    EXPECT_EQ(scheme.FadeState(), GMusicScheme::kNoFade);
}

// Without a FadeStep attribute the step is 500, so each fade takes 20 ticks; the pending event
// starts on the 20th tick of the fade-out.
TEST_F(MusicSchemeTest, AFadeWithoutAStepUsesTheStandardStep) {
    Load("UseFade=\"1\"");
    EXPECT_EQ(scheme.FadeStep(), 500);
    ASSERT_TRUE(scheme.PlayEvent(0, 1));
    EXPECT_EQ(Ticks(20).back(), 10000);
    ASSERT_TRUE(scheme.PlayEvent(1, 1));
    Ticks(20);
    EXPECT_EQ(player.TrackCount(), 2) << "the pending event started";
}

// Start 0 swaps the playlist without a fade and without stopping playback.
TEST_F(MusicSchemeTest, StartZeroReplacesThePlaylistWithoutInterrupting) {
    Load("UseFade=\"1\" FadeStep=\"500\"");
    ASSERT_TRUE(scheme.PlayEvent(0, 1));
    Ticks(20);
    ASSERT_TRUE(scheme.PlayEvent(1, 0));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.TrackCount(), 2);
    EXPECT_EQ(scheme.FadeState(), GMusicScheme::kNoFade);
}

// While disabled, a play is refused and the current event is not recorded. Once enabled, an id
// with no loaded event is still recorded as current, but the play returns false. -1, the id an
// unregistered name gets, is refused.
TEST_F(MusicSchemeTest, MusicOffUnknownEventsAndMissingSchemes) {
    Load("UseFade=\"0\"");
    scheme.Enable(false);
    EXPECT_FALSE(scheme.PlayEvent(0, 1));
    EXPECT_EQ(scheme.CurrentEvent(), -1);
    EXPECT_FALSE(scheme.IsPlaying());
    scheme.Enable(true);
    EXPECT_FALSE(scheme.PlayEvent(7, 1));
    EXPECT_EQ(scheme.CurrentEvent(), 7);
    EXPECT_FALSE(scheme.PlayEvent(-1, 1)) << "an unregistered name is never played";

    // A document without a Scheme element fails and raises that alert; a null player also fails.
    GXmlDocument doc;
    ASSERT_TRUE(Parse(doc, "<Other/>"));
    GMusicScheme other;
    EXPECT_FALSE(other.Load(&player, &doc));
    ASSERT_EQ(headless.alerts.size(), 1u);
    EXPECT_EQ(headless.alerts[0], "Failed to get music scheme node!\n");
    EXPECT_FALSE(other.Load(nullptr, &doc));
    other.Tick();  // nothing bound: nothing happens
}

// Sound files live under SFX/, which is passed to Load as the folder, while the manager's own
// prefix is "SOUNDS\\". Shot, Click and Focus map to ids 0, 3 and 22.
class SoundSchemeTest : public AudioFixture {
protected:
    GSoundDevice device;
    GSoundManager manager{&device, "SOUNDS\\"};
    GSoundScheme scheme;

    void SetUp() override {
        AudioFixture::SetUp();
        for (const char* n : {"a", "b", "c"})
            ASSERT_TRUE(WriteOgg(std::string("SFX/") + n + ".ogg", Tones(44100, {440}, 0.05)));
        scheme.RegisterEvent("Shot", 0);
        scheme.RegisterEvent("Click", 3);
        scheme.RegisterEvent("Focus", 22);
    }

    void Load(const char* events) {
        GXmlDocument doc;
        ASSERT_TRUE(Parse(doc, (std::string("<Scheme>") + events + "</Scheme>").c_str()));
        ASSERT_TRUE(scheme.Load(&manager, &doc, "SFX"));
    }

    // The manager ids of the event's sounds that play now.
    std::vector<int> Playing(int event) {
        std::vector<int> ids;
        for (int id : scheme.SoundIds(event))
            if (manager.IsPlaying(id)) ids.push_back(id);
        return ids;
    }
};

// Each file loads Count copies on consecutive manager ids, in file order, so Shot's two files with
// two copies each take ids 0 to 3. Nobody loads under -1 and takes 4. The missing file in Click
// takes no id, so c takes 5. Focus sits in an Other element, where reading stops. PlayEvent
// refuses -1 and an event with no sounds.
TEST_F(SoundSchemeTest, SoundIdsAreGivenInFileOrder) {
    Load("<Event ID=\"Shot\" Count=\"2\" List=\"a,b\"/><Event ID=\"Nobody\" List=\"c\"/>"
         "<Event ID=\"Click\" List=\"missing,c\"/><Other ID=\"Focus\" List=\"a\"/>");
    EXPECT_EQ(scheme.SoundIds(0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(scheme.SoundIds(-1), (std::vector<int>{4}));  // loaded, never played
    EXPECT_EQ(scheme.SoundIds(3), (std::vector<int>{5}));   // a failed load takes no id
    EXPECT_TRUE(scheme.SoundIds(22).empty()) << "reading stops at another element";
    EXPECT_EQ(manager.Count(), 6);
    EXPECT_FALSE(scheme.PlayEvent(-1, true));
    EXPECT_FALSE(scheme.PlayEvent(22, true));
}

// Without shuffle each play takes the next file and wraps after the last. Stop(-1) silences
// everything, so only the new play is counted.
TEST_F(SoundSchemeTest, FilesAreTakenInTurnWithoutShuffle) {
    Load("<Event ID=\"Click\" List=\"a,b,c\"/>");
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(scheme.PlayEvent(3, true));
        ASSERT_EQ(Playing(3).size(), 1u);
        order.push_back(Playing(3)[0]);
        manager.Stop(-1);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
}

// Shuffle may give file 0 twice in a row but never another file twice in a row, and 300 plays must
// reach both other files.
TEST_F(SoundSchemeTest, ShuffleNeverTakesAFileOtherThanTheFirstTwiceInARow) {
    Load("<Event ID=\"Click\" ShuffleMode=\"1\" List=\"a,b,c\"/>");
    int last = -1;
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(scheme.PlayEvent(3, true));
        const int now = Playing(3).at(0);
        if (now != 0) {
            ASSERT_NE(now, last);
        }
        ++seen[size_t(now)];
        last = now;
        manager.Stop(-1);
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

// Three copies of a play at once. After 200 mono 16-bit frames each copy has moved 400 bytes. A
// fourth play reuses the first copy and restarts it at 0, while the second copy keeps its place.
TEST_F(SoundSchemeTest, CopiesOverlapAndTheFourthPlayRestartsTheFirst) {
    Load("<Event ID=\"Shot\" Count=\"3\" List=\"a\"/>");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(scheme.PlayEvent(0, true));
    EXPECT_EQ(Playing(0), (std::vector<int>{0, 1, 2}));
    std::vector<int16_t> out(200 * 2);
    device.Mix(out.data(), 200);
    ASSERT_TRUE(scheme.PlayEvent(0, true));
    uint32_t play[3];
    for (int i = 0; i < 3; ++i) manager.Voice(i)->Buffer()->GetCurrentPosition(&play[i], nullptr);
    EXPECT_EQ(play[0], 0u);
    EXPECT_EQ(play[1], 400u);
    EXPECT_TRUE(scheme.IsEventPlaying(0));
}

// The event's Volume is a percent of the scheme's volume: 50 percent of 8000 is 4000, and an event
// without Volume plays at 8000.
TEST_F(SoundSchemeTest, VolumeIsAPercentOfTheMasterVolume) {
    Load("<Event ID=\"Shot\" Volume=\"50\" List=\"a\"/><Event ID=\"Click\" List=\"b\"/>");
    scheme.SetVolume(8000);
    ASSERT_TRUE(scheme.PlayEvent(0, true));
    EXPECT_EQ(manager.GetVolume(0), 4000);
    ASSERT_TRUE(scheme.PlayEvent(3, true));
    EXPECT_EQ(manager.GetVolume(1), 8000);
}

// With two slots left, only two copies of a load and b gets none, so the event holds ids 0 and 1.
// Four plays all succeed, and both copies end up playing.
TEST_F(SoundSchemeTest, AFileWhoseCopiesPartlyLoadKeepsPlaying) {
    // A nearly full manager: two of the three copies of "a" fit.
    for (int i = 0; i < GSoundManager::kMaxSounds - 2; ++i) ASSERT_TRUE(manager.Load(1000 + i, "SFX\\c.ogg"));
    Load("<Event ID=\"Shot\" Count=\"3\" ShuffleMode=\"1\" List=\"a,b\"/>");
    EXPECT_EQ(scheme.SoundIds(0), (std::vector<int>{0, 1}));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(scheme.PlayEvent(0, true));
    EXPECT_EQ(Playing(0), (std::vector<int>{0, 1}));
}

// Enable(false) stops the event's sounds at once and refuses plays until the scheme is enabled
// again.
TEST_F(SoundSchemeTest, DisablingSilencesAtOnceAndBlocksPlays) {
    Load("<Event ID=\"Shot\" Count=\"2\" List=\"a\"/>");
    ASSERT_TRUE(scheme.PlayEvent(0, true));
    scheme.Enable(false);
    EXPECT_FALSE(scheme.IsEventPlaying(0));
    EXPECT_FALSE(scheme.PlayEvent(0, true));
    scheme.Enable(true);
    EXPECT_TRUE(scheme.PlayEvent(0, true));
}

// Load fails without a manager, without a document, or without a Scheme element. An unloaded
// scheme refuses plays, and Enable can still be called on it.
TEST(SoundSchemeLoad, NothingIsReadWithoutManagerDocumentOrScheme) {
    GSoundScheme scheme;
    GXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory("<Other/>", 8, 0));
    EXPECT_FALSE(scheme.Load(nullptr, &doc, "SFX"));
    GSoundDevice device;
    GSoundManager manager(&device, "SOUNDS\\");
    EXPECT_FALSE(scheme.Load(&manager, nullptr, "SFX"));
    EXPECT_FALSE(scheme.Load(&manager, &doc, "SFX"));
    EXPECT_FALSE(scheme.PlayEvent(0, true));
    scheme.Enable(false);
}

}  // namespace
