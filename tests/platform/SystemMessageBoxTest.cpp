// Message boxes: the answer preset for tests, the record of every box, and the headless answer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/System.h"

namespace {

class MessageBoxes : public ::testing::Test {
protected:
    // The preset is not part of the fixture, so it is cleared after each test, even a failed one;
    // otherwise the next test would get that answer instead of the headless one.
    void TearDown() override { plat::SetMessageBoxAnswer(std::nullopt); }
};

} // namespace

TEST_F(MessageBoxes, PresetAnswerIsReturnedAndEveryBoxRecorded) {
    // The count carries on from earlier boxes, so the checks below are relative to it.
    const int before = plat::LastMessageBox().count;
    plat::SetMessageBoxAnswer(plat::MsgAnswer::Yes);
    EXPECT_EQ(plat::ShowMessageBox(u"Minimum Requirements", u"Go on?", plat::MsgButtons::YesNo, plat::MsgIcon::Question),
              plat::MsgAnswer::Yes);
    const auto& box = plat::LastMessageBox();
    EXPECT_EQ(box.title, u"Minimum Requirements");
    EXPECT_EQ(box.text, u"Go on?");
    EXPECT_EQ(box.buttons, plat::MsgButtons::YesNo);
    EXPECT_EQ(box.icon, plat::MsgIcon::Question);
    EXPECT_EQ(box.count, before + 1);

    plat::SetMessageBoxAnswer(plat::MsgAnswer::Ok);
    // A null text has to be recorded as an empty string, and this box still counts.
    plat::ShowMessageBox(u"Critical Error!", nullptr, plat::MsgButtons::Ok, plat::MsgIcon::Error);
    EXPECT_EQ(plat::LastMessageBox().title, u"Critical Error!");
    EXPECT_EQ(plat::LastMessageBox().text, u"");
    EXPECT_EQ(plat::LastMessageBox().count, before + 2);
}

TEST_F(MessageBoxes, WithoutADisplayTheBoxGoesToStderrAndAQuestionIsDeclined) {
    // The final 1 replaces any driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct Case { plat::MsgButtons buttons; plat::MsgAnswer answer; };
    // No preset here: a question gets No, a plain notice Ok.
    const Case cases[] = {{plat::MsgButtons::YesNo, plat::MsgAnswer::No}, {plat::MsgButtons::Ok, plat::MsgAnswer::Ok}};
    for (const auto& c : cases) {
        // Capturing per case keeps one box's output from satisfying the next case's checks.
        testing::internal::CaptureStderr();
        const auto answer = plat::ShowMessageBox(u"Critical Error!", u"Failed loading \u00e9.", c.buttons, plat::MsgIcon::Error);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer);
        EXPECT_NE(err.find("Critical Error!"), std::string::npos) << err;
        // U+00E9 must arrive as UTF-8: 0xC0 | 3, then 0x80 | 0x29, giving C3 A9.
        EXPECT_NE(err.find("Failed loading \xc3\xa9."), std::string::npos) << err;
    }
}
