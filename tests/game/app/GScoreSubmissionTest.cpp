// Score submission: the record, its keyed decimal encoding, and when the
// address is opened and the last submitted score raised.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GScoreSubmission.h"
#include "platform/GHeadlessPlatform.h"

namespace {

// The server's side of the encoding: the check bytes and the record.
std::string Decode(const std::string& digits, const GScoreEncoding& e) {
    std::string plain;
    uint8_t chain = e.initialChain;
    // Each three-digit group is one byte XORed with the plain byte before it (initialChain for the
    // first) and with key byte (position mod 10). The chain carries the decoded byte, so one wrong
    // group also garbles the byte after it. A trailing group of fewer than three digits is dropped
    // by the loop bound.
    for (size_t i = 0; i + 2 < digits.size(); i += 3) {
        const int coded = std::stoi(digits.substr(i, 3));
        const uint8_t p = uint8_t(coded ^ chain ^ e.key[plain.size() % 10]);
        plain += char(p);
        chain = p;
    }
    return plain;
}

// A 20-byte record gains two check bytes, making 22 bytes, and 22 × 3 gives the 66 digits
// expected.
TEST(ScoreSubmission, EncodesThreeDigitsPerByteBehindTwoCheckBytes) {
    GScoreSubmission submission;
    const std::string twenty = "12345\t0\tAnn\torbanta!";
    ASSERT_EQ(twenty.size(), 20u);
    const std::string digits = submission.Encode(twenty);
    EXPECT_EQ(digits.size(), 66u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);

    const std::string plain = Decode(digits, GScoreSubmission::kDefaultEncoding);
    ASSERT_EQ(plain.size(), 22u);
    EXPECT_EQ(plain.substr(2), twenty);
    // The uint8_t casts wrap both sums mod 256. The first check byte is the plain byte sum; the
    // second sums each byte XORed with the encoding's mask.
    uint8_t sum = 0, masked = 0;
    for (unsigned char c : twenty) {
        sum = uint8_t(sum + c);
        masked = uint8_t(masked + (c ^ GScoreSubmission::kDefaultEncoding.mask));
    }
    EXPECT_EQ(uint8_t(plain[0]), sum);
    EXPECT_EQ(uint8_t(plain[1]), masked);
}

TEST(ScoreSubmission, RecordFieldsStayApart) {
    GScoreSubmission submission;
    // A tab inside the name becomes a space so the record keeps its field count. A score of
    // 1000000000 is written as 0.
    EXPECT_EQ(submission.BuildRecord(4200, GString("Ann\tLee")), "4200\t0\tAnn Lee\torbanta\texe");
    EXPECT_EQ(submission.BuildRecord(1000000000u, GString("Bo")), "0\t0\tBo\torbanta\texe");
}

// Records every address it is asked to open but reports failure, so Submit sees a launch that did
// not happen.
class RefusingPlatform : public GHeadlessPlatform {
public:
    bool OpenUrl(const char* url) override {
        urls.push_back(url);
        return false;
    }
};

// Submit returns 1 when it opened the address and then raises last to the score. An equal score
// goes out again; a lower one returns 0, opens nothing and leaves last alone.
TEST(ScoreSubmission, SubmitsTheBestUnlessABetterOneWentBefore) {
    GHeadlessPlatform platform;
    GHeadlessPlatform::Scope scope(platform);
    GScoreSubmission submission;
    uint32_t last = 0;
    // A first submission without any score sends 0.
    EXPECT_EQ(submission.Submit(0, GString("Ann"), last), 1);
    ASSERT_EQ(platform.urls.size(), 1u);
    const std::string& url = platform.urls[0];
    const std::string prefix = "https://results.example.org/cgi-bin/gameres.pl?g=orbanta&e=";
    // Only the prefix is compared; the rest of the address is the encoded record, checked by
    // decoding it.
    ASSERT_EQ(url.compare(0, prefix.size(), prefix), 0) << url;
    EXPECT_EQ(Decode(url.substr(prefix.size()), GScoreSubmission::kDefaultEncoding).substr(2),
              "0\t0\tAnn\torbanta\texe");

    EXPECT_EQ(submission.Submit(500, GString("Ann"), last), 1);
    EXPECT_EQ(last, 500u);
    EXPECT_EQ(submission.Submit(500, GString("Ann"), last), 1);  // the same score again
    EXPECT_EQ(platform.urls.size(), 3u);
    EXPECT_EQ(submission.Submit(100, GString("Ann"), last), 0);  // the table was cleared
    EXPECT_EQ(platform.urls.size(), 3u);
    EXPECT_EQ(last, 500u);
}

TEST(ScoreSubmission, AFailedLaunchKeepsTheLastSubmittedScore) {
    RefusingPlatform platform;
    GHeadlessPlatform::Scope scope(platform);
    GScoreSubmission submission;
    uint32_t last = 100;
    // The launch is attempted, since one address is recorded, but its failure returns 0 and keeps
    // last at 100. A later Submit is therefore measured against 100, not 700.
    EXPECT_EQ(submission.Submit(700, GString("Ann"), last), 0);
    EXPECT_EQ(platform.urls.size(), 1u);
    EXPECT_EQ(last, 100u);
}

}  // namespace
