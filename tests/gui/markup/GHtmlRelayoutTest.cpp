// A text laid out again only from where it changed must leave exactly the
// records, and draw exactly the pixels, of the whole text laid out afresh.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "gui/markup/MarkupTestSupport.h"

namespace {

using markuptest::Page;

// Every record of a layout, pointers given as offsets into its text.
std::string Records(const GHtmlLayout& layout) {
    const char* text = layout.GetText();
    std::string out = "total " + std::to_string(layout.GetTotalHeight()) + "\n";
    for (const GHtmlLine& line : layout.Lines()) {
        out += "line @" + std::to_string(line.textStart - text) + " top " + std::to_string(line.top) + " h " +
               std::to_string(line.height) + " x " + std::to_string(line.x) + " left " + std::to_string(line.left) +
               " a " + std::to_string(line.alignment) + " j " + std::to_string(line.justifySpace) + " n " +
               std::to_string(line.wordCount) + " s " + std::to_string(line.size) + " c " +
               std::to_string(line.colour) + " st " + std::to_string(line.style) + ":";
        for (const GHtmlWord& word : line.words)
            out += " [" + std::string(word.text, word.length) + "@" + std::to_string(word.text - text) + " " +
                   layout.FontName(word.font) + " " + std::to_string(word.size) + " " + std::to_string(word.colour) +
                   " " + std::to_string(word.style) + " " + std::to_string(word.x) + "+" + std::to_string(word.width) +
                   "]";
        out += "\n";
    }
    for (const GHtmlLink& link : layout.Links())
        out += "link " + std::to_string(link.firstLine) + "-" + std::to_string(link.lastLine) + " " +
               std::to_string(link.xStart) + ".." + std::to_string(link.xEnd) + " " +
               std::string(link.targetStart ? link.targetStart : "", link.targetStart ? link.targetEnd - link.targetStart : 0) +
               "\n";
    for (const GHtmlImage& image : layout.Images())
        out += "image " + std::to_string(image.kind) + " " + std::string(image.name.CStr() ? image.name.CStr() : "") +
               " " + std::to_string(image.x) + "," + std::to_string(image.y) + " " + std::to_string(image.width) + "x" +
               std::to_string(image.height) + "\n";
    return out;
}

// Lines of a conversation and markup of every kind, some of it cut where a
// piece ends: a word that the next piece may go on with, a tag left open, a
// link or a floating picture that spans pieces.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

// The text laid out afresh, from the page's default face as every pass.
void FormatAfresh(Page& page, const std::string& text) {
    ASSERT_TRUE(page.layout->SetText(text.data(), uint32_t(text.size())));
    page.layout->SetFontName("ARIAL.TTF");
    page.layout->Format();
}

int32_t Relayout(Page& page, uint32_t keep, const std::vector<std::string_view>& pieces) {
    page.layout->SetFontName("ARIAL.TTF");
    return page.layout->Relayout(keep, pieces.data(), pieces.size());
}

// The top of the line above the first one that starts at or after offset.
int32_t TopAbove(const GHtmlLayout& layout, uint32_t offset) {
    int32_t top = 0;
    for (const GHtmlLine& line : layout.Lines()) {
        if (uint32_t(line.textStart - layout.GetText()) >= offset) break;
        top = line.top;
    }
    return top;
}

const char* const kPieces[] = {
    "<F c=1c2e2e s=14 n=TIMES.TTF> Hazel Brook: Good morning! Is the ring with the ruby still here?</F><BR>",
    "<F c=042486 s=14 n=TIMES.TTF> Ann: It is, and \xC3\x89mile set it himself.</F><BR>",
    "<F c=666666 s=12 n=TIMESI.TTF>She turns the ring in the light.</F><BR>",
    "<F c=6b6b6b s=12 n=TIMES.TTF> \xC3\x85sa: \xC3\x85ngstr\xC3\xB6m's finest, \xC3\x89\xC3\x88\xC3\x8A?</F><BR>",
    "word",
    " and more words ",
    "<A H=Next>a link that may run over the end of a line</A> ",
    "<A H=Open>a link left open ",
    "</A>",
    "<P A=R>",
    "<A H=Short>short</A>",
    "<IMG N=pic40x60 F=1 B=3>",
    "<P A=C>centred <I>words</I></P>",
    "<P A=A>justified words spread over the width of the line, so that both edges stand straight</P>",
    "<UL><LI N=1>an item</LI><LI N=1>another <B>bold</B> one</LI></UL>",
    "<HR C=808080>",
    "x^12",
    "3 after the caret",
    "<F S=20",
    "> big</F>",
    "<BR>",
    "  ",
};

// One of the pieces, or a word wider than the line.
std::string Piece(std::mt19937& random) {
    const size_t n = sizeof kPieces / sizeof kPieces[0];
    const size_t i = random() % (n + 1);
    return i == n ? std::string(70, 'w') : std::string(kPieces[i]);
}

TEST(HtmlRelayout, EveryChangeAtTheEndLaysOutAsTheWholeText) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        Page grown(260, 200), fresh(260, 200);
        for (Page* page : {&grown, &fresh}) {
            page->manager.AddFont("TIMES.TTF", 0);
            page->manager.AddFont("TIMESI.TTF", 0);
        }
        std::string text;
        size_t lastPiece = 0;  // the length of the last piece put on
        int resumed = 0;
        for (int step = 0; step < 40; ++step) {
            // Most steps go on as a conversation does: the last piece put on
            // again (faded) and new ones after it; some cut anywhere.
            size_t keep = text.size();
            const int kind = int(random() % 6);
            if (kind < 3) keep = text.size() - lastPiece;
            if (kind == 3) keep = random() % (text.size() + 1);
            std::vector<std::string> pieces;
            if (step == 0) pieces.push_back("<BODY> ");
            const int count = 1 + int(random() % 3);
            for (int i = 0; i < count; ++i) pieces.push_back(Piece(random));
            const int32_t changed =
                Relayout(grown, uint32_t(keep), std::vector<std::string_view>(pieces.begin(), pieces.end()));
            ASSERT_GE(changed, 0);
            if (changed > 0) ++resumed;
            text.resize(keep);
            for (const std::string& piece : pieces) text += piece;
            lastPiece = pieces.back().size();

            FormatAfresh(fresh, text);
            // The same text, but for the case of link targets: a pass
            // lower-cases a target where its link closes, and a target kept
            // from an earlier pass stays so even when its link no longer
            // closes (and is never read).
            ASSERT_EQ(Lower(grown.layout->GetText()), Lower(fresh.layout->GetText()));
            ASSERT_EQ(Records(*grown.layout), Records(*fresh.layout)) << "seed " << seed << " step " << step;
            // Drawn at the text's end, the two look alike to the pixel.
            const int end = std::max(0, fresh.layout->GetTotalHeight() - 200);
            grown.Clear();
            fresh.Clear();
            grown.layout->Draw(end, 0, 0, 0, 0);
            fresh.layout->Draw(end, 0, 0, 0, 0);
            ASSERT_EQ(grown.Hash(), fresh.Hash()) << "seed " << seed << " step " << step;
        }
        // Most changes took the layout up again where it stood.
        EXPECT_GT(resumed, 10) << "seed " << seed;
    }
}

TEST(HtmlRelayout, AConversationLaysOutOnlyItsLastLines) {
    Page page(300, 200), fresh(300, 200);
    for (Page* p : {&page, &fresh}) p->manager.AddFont("TIMES.TTF", 0);
    const std::string line = kPieces[0], faded = kPieces[3];
    EXPECT_EQ(Relayout(page, 0, {"<BODY> ", line, " </BODY>"}), 0);
    uint32_t kept = 7;
    for (int i = 0; i < 30; ++i) {
        const int32_t above = TopAbove(*page.layout, kept);
        // From the line above the one that changed, never from the top.
        EXPECT_EQ(Relayout(page, kept, {faded, line, " </BODY>"}), above) << i;
        if (i > 2) {
            EXPECT_GT(above, 0);
        }
        kept += uint32_t(faded.size());
        EXPECT_LE(page.layout->ResumePointCount(), GHtmlLayout::kMaxResumePoints);
    }
    FormatAfresh(fresh, page.layout->GetText());
    EXPECT_EQ(Records(*page.layout), Records(*fresh.layout));

    // A new margin lays everything out again, as Format would.
    page.layout->SetMarginRight(40);
    fresh.layout->SetMarginRight(40);
    EXPECT_EQ(Relayout(page, kept, {faded, line, " </BODY>"}), 0);
    FormatAfresh(fresh, page.layout->GetText());
    EXPECT_EQ(Records(*page.layout), Records(*fresh.layout));

    // Kept bytes past the end keep the whole text.
    const std::string before = page.layout->GetText();
    Relayout(page, UINT32_MAX, {"!"});
    EXPECT_EQ(std::string(page.layout->GetText()), before + "!");
}

}  // namespace
