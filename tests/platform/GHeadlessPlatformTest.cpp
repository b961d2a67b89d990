// The headless backend's question box: the test decides the answers and
// reads back what was asked.
#include "platform/GHeadlessPlatform.h"

#include <gtest/gtest.h>

TEST(HeadlessQuestion, AnswersFromQueueThenValueThenUnseen) {
    GHeadlessPlatform p;
    testing::internal::CaptureStderr();
    // Nobody answers: the answer that changes nothing, and a line on stderr.
    EXPECT_EQ(GAnswer::No, p.Ask("Q", "one", GQuestion::YesNo));
    EXPECT_EQ(GAnswer::Cancel, p.Ask("Q", "two", GQuestion::YesNoCancel));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Q: one"));
    EXPECT_TRUE(p.TakeUnseenQuestion());
    EXPECT_FALSE(p.TakeUnseenQuestion());  // taken

    p.answers = {GAnswer::Yes, GAnswer::Cancel, GAnswer::Cancel};
    p.SetAnswer(GAnswer::Yes);
    EXPECT_EQ(GAnswer::Yes, p.Ask("Q", "three", GQuestion::YesNo));
    EXPECT_EQ(GAnswer::No, p.Ask("Q", "four", GQuestion::YesNo));  // Cancel has no button here
    EXPECT_FALSE(p.TakeUnseenQuestion());  // a person's No
    EXPECT_EQ(GAnswer::Cancel, p.Ask("Q", "five", GQuestion::YesNoCancel));
    EXPECT_EQ(GAnswer::Yes, p.Ask("Q", "six", GQuestion::YesNoCancel));  // queue empty: the value

    ASSERT_EQ(6u, p.questions.size());
    EXPECT_EQ("Q", p.questions[3].caption);
    EXPECT_EQ("four", p.questions[3].text);
    EXPECT_EQ(GQuestion::YesNo, p.questions[3].buttons);
    EXPECT_EQ(GAnswer::No, p.questions[3].answer);
    EXPECT_TRUE(p.alerts.empty());
}

TEST(HeadlessScope, PutsBackTheBackendThatWasThereBefore) {
    GHeadlessPlatform outer, inner;
    GHeadlessPlatform::Scope outerScope(outer);
    {
        GHeadlessPlatform::Scope innerScope(inner);
        EXPECT_EQ(&Platform(), &inner);
    }
    EXPECT_EQ(&Platform(), &outer);
}
