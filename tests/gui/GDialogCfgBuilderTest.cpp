// Dialogs built from scrambled cfg datasets: every error of the builder on a
// table of datasets, and what a good dataset sets.
#include <string>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "gui/GDialog.h"
#include "gui/GDialogState.h"
#include "gui/GListener.h"
#include "tests/gui/GuiFixture.h"

namespace {

using namespace guitest;

// Listener built by the test factory for cfg datasets. It keeps the name it was created with and
// ignores the second constructor argument.
class NamedListener : public GListener {
public:
    NamedListener(std::string name, int) : name(std::move(name)) {}
    std::string name;
};

class CfgBuilderTest : public GuiFixture {
protected:
    // Replaces the fixture's listener factory, so listener entries in a dataset are built as
    // NamedListener.
    GListenerFactory* MakeListenerFactory() override { return new VerdictListeners<NamedListener>; }

    // Scrambles the text in place with the cfg dialog key and writes it under ui/, where
    // CreateFromCfg and BuildDialogFromCfg look for it. A failed ASSERT returns only from this
    // helper, not from the calling test.
    static void WriteCfg(const std::string& name, std::string text) {
        ScrambleData(text.data(), nullptr, uint32_t(text.size()), ScramblerKeys::kCfgDialog);
        ASSERT_EQ(WriteWholeFile(("ui/" + name).c_str(), text.data(), text.size()), 1);
    }
    static std::string StateClass(GDialog& dialog, GDialog::StateId id) {
        GDialogState* state = dialog.GetStateObject(id);
        return state ? state->GetClassId().CStr() : "<none>";
    }
};

TEST_F(CfgBuilderTest, EveryErrorOfTheBuilderIsReportedWithItsText) {
    // bad.cfg holds a dataset without its closing brace and backs the load-failure row.
    WriteCfg("bad.cfg", "Dialog { Name = x");
    const struct Case {
        const char* file;
        const char* text;  // written scrambled when not null
        int code;
        const char* line;
    } cases[] = {
        {"missing.cfg", nullptr, 1, "config file cannot be founded (dialog missing.cfg)"},
        {"bad.cfg", nullptr, 2, "config file cannot be loaded (dialog bad.cfg)"},
        {"", nullptr, 3, "empty config file name"},
        {"s4.cfg", "Dialog { StateAppear = GNoSuch }", 4, "undeclared class for appear state handler (dialog s4.cfg)"},
        {"s5.cfg", "Dialog { StateInvisible = GNoSuch }", 5, "undeclared class for invisible state handler"},
        {"s6.cfg", "Dialog { StateCanDelete = GNoSuch }", 6, "undeclared class for can delete state handler"},
        {"s7.cfg", "Dialog { StateWait = GNoSuch }", 7, "undeclared class for wait state handler"},
        {"s8.cfg", "Dialog { StateDisappear = GNoSuch }", 8, "undeclared class for disappear state handler"},
        {"s9.cfg", "Dialog { StateNormal = GNoSuch }", 9, "undeclared class for normal state handler"},
    };
    // Each case builds a fresh dialog. CreateFromCfg must return 0 and log the case's text after
    // the common prefix, and the log is printed on failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.text) WriteCfg(c.file, c.text);
        GDialog dialog;
        EXPECT_EQ(dialog.CreateFromCfg(Root(), c.file), 0);
        EXPECT_TRUE(LogHas(std::string("unsuccess creating dialog: ") + c.line)) << LogText();
        dialog.Detach();
    }

    // 0: no folder or no dialog; 10: no state registry.
    GDialogBuilderNewDataset builder;
    // With no dialog in the context, the build fails and names the dialog unknown.
    builder.Context().Set(nullptr, &GStateRegistry::Instance(), nullptr, Root()->GetLog());
    EXPECT_EQ(builder.BuildDialogFromCfg("ui/"), 0);
    EXPECT_TRUE(LogHas("unsuccess creating dialog: class not initialized (dialog unknown)"));
    WriteCfg("plain.cfg", "Dialog { Name = Plain }");
    GDialog dialog;
    dialog.Attach(Root()->GetApplication(), Root()->GetSpriteBitmaps(), Root()->GetClipArray(), Root()->GetRectArray());
    dialog.GetControlCollection()->SetFileName(GString("plain.cfg"));
    // A dialog without a state registry logs the factory error with the file name set on the
    // collection just above.
    builder.Context().Set(&dialog, nullptr, nullptr, Root()->GetLog());
    EXPECT_EQ(builder.BuildDialogFromCfg("ui/"), 0);
    EXPECT_TRUE(LogHas("state factory uninitialized (dialog plain.cfg)"));
    // 0 also for listeners without a factory.
    builder.Context().Set(&dialog, &GStateRegistry::Instance(), nullptr, Root()->GetLog());
    WriteCfg("plain.cfg", "Dialog { Listeners { listener0 = Pass } }");
    EXPECT_EQ(builder.BuildDialogFromCfg("ui/"), 1);
    EXPECT_EQ(dialog.GetListenerCount(), 0);
    dialog.Detach();
}

TEST_F(CfgBuilderTest, AGoodDatasetSetsTheDialogUp) {
    WriteCfg("good.cfg",
             "Dialog {\n Name = Legacy\n BlockBG = 1\n EscCommand = cmCloseTop\n OkCommand = \"\"\n"
             " StateNormal = GDialogNormalState\n"
             " Listeners { listener0 = Pass\n listener1 = GNoSuch\n listener2 = Stop }\n"
             " control1 { Type = \"OLD CONTROL\" }\n}\n");
    GDialog dialog;
    ASSERT_EQ(dialog.CreateFromCfg(Root(), "good.cfg"), 1) << LogText();
    EXPECT_TRUE(dialog.GetDialogName() == "Legacy");
    EXPECT_EQ(dialog.GetControlCollection()->GetBlockBG(), 1);
    EXPECT_TRUE(dialog.GetControlCollection()->GetEscCommand() == "cmCloseTop");
    // StateAppear is absent from the dataset, so the standard appear handler fills that slot.
    EXPECT_EQ(StateClass(dialog, GDialog::kAppear), "GDialogStandardAppear");
    EXPECT_EQ(StateClass(dialog, GDialog::kNormal), "GDialogNormalState");
    // The unknown listener is logged and skipped; the next one is still made.
    EXPECT_EQ(dialog.GetListenerCount(), 2);
    EXPECT_TRUE(LogHas("Error creating listener: GNoSuch"));
    // Controls are numbered from 0: a list that starts at 1 makes none.
    EXPECT_EQ(dialog.GetControlCollection()->Count(), 0);
    dialog.Detach();
}

}  // namespace
