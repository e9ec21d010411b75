// `zorvant --start demo --lang zh`: the widget demo speaks the device language like every other scene.
#include <gtest/gtest.h>

#include <string>

#include "scenes/scene_test.h"
#include "view/HintDiag.h"
#include "view/WidgetDemo.h"

namespace {

// One language's run: the flag that sets the device language, and the texts the demo must then
// show at the start and in its hint.
struct LangCase {
    const char* name;
    bool chinese;
    const char* status;
    const char* hint;
};

// GoogleTest picks this up by argument-dependent lookup, so a failing case is reported by name,
// not as raw bytes.
void PrintTo(const LangCase& c, std::ostream* out) {
    *out << c.name;
}

class DemoLangTest : public SceneTest, public ::testing::WithParamInterface<LangCase> {
  protected:
    // Set in the constructor, so the language is chosen before the test body calls boot().
    DemoLangTest() { chinese = GetParam().chinese; }
    // The hint is one shared object. Hiding it here also covers a test body that an ASSERT ended
    // early, since TearDown still runs then.
    void TearDown() override {
        HintDiag::sharedDiag()->hide();
        runSeconds(0.5f);
        SceneTest::TearDown();
    }
};

TEST_P(DemoLangTest, TextsFollowTheDeviceLanguage) {
    prepareRecord({});
    boot();
    ASSERT_TRUE(startAt("demo"));
    settle();
    WidgetDemo* demo = find<WidgetDemo>();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->getStatus(), GetParam().status);
    tap(240, 272);  // the hint button
    runSeconds(0.4f);
    ASSERT_TRUE(HintDiag::sharedDiag()->isShow());
    EXPECT_EQ(HintDiag::sharedDiag()->getTextLabel()->getString(), GetParam().hint);
    EXPECT_EQ(HintDiag::sharedDiag()->getGesture(), GESTURE_TAP);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DemoLangTest,
    ::testing::Values(LangCase{"English", false, "Try the widgets; back key asks to exit",
                               "Touch anywhere to dismiss this hint."},
                      LangCase{"Chinese", true, "试试这些控件；返回键询问是否退出", "触摸任意处关闭提示。"}),
    [](const ::testing::TestParamInfo<LangCase>& info) { return std::string(info.param.name); });

}  // namespace
