/*
 * Checks that animation clips can drive the colour and alpha of interface pictures. The test
 * writes a clip, a controller and a template as resources, instantiates the template, then steps
 * frames and compares the pictures' colours with values worked out by hand. The files have to be
 * written before the template is instantiated, since each refers to the next by path. It ends by
 * making sure that a property clips cannot key is refused by the parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimFixture.h"
#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"

using namespace stage;
using stage::testing::AnimFixture;

class UiImageAnimationTest : public AnimFixture {};

TEST_F(UiImageAnimationTest, ClipsTintAndFadeInterfacePictures) {
    // A dialog whose backdrop darkens from clear to 80 % black while its badge fades in and its
    // seal then turns from white to gold.
    WriteResource("Anim/Dialog/show.anim.json", R"({
      "length": 1,
      "tracks": [
        {"path": "Backdrop", "property": "Image.color", "keys": [{"time": 0, "value": "#00000000"}, {"time": 1, "value": "#000000CC"}]},
        {"path": "Badge", "property": "Image.alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
        {"path": "Badge/Seal", "property": "Image.color", "keys": [{"time": 0.5, "value": "#FFFFFF"}, {"time": 1, "value": "#FFC000"}]}
      ]})");
    // The template names this controller, the controller names the clip by its resource path, and
    // the default state "show" is the last part of that path.
    WriteResource("Anim/Dialog.asset.json", R"({"type": "AnimatorController", "states": ["Anim/Dialog/show"]})");
    WriteResource("Templates/Dialog.template.json", R"({"name": "Dialog",
      "components": [{"type": "Canvas"}, {"type": "Animator", "controller": "Anim/Dialog", "defaultState": "show"}],
      "children": [
        {"name": "Backdrop", "components": [{"type": "RectTransform", "sizeDelta": [1920, 1080]}, {"type": "Image"}]},
        {"name": "Badge", "components": [{"type": "RectTransform", "sizeDelta": [64, 64]}, {"type": "Image"}],
         "children": [{"name": "Seal", "components": [{"type": "RectTransform", "sizeDelta": [32, 32]}, {"type": "Image"}]}]}]})");

    Object* dialog = Resources::Instantiate("Templates/Dialog");
    ASSERT_NE(dialog, nullptr);
    auto* backdrop = dialog->FindChild("Backdrop")->GetComponent<UiImage>();
    auto* badge = dialog->FindChild("Badge")->GetComponent<UiImage>();
    auto* seal = dialog->FindChild("Badge/Seal")->GetComponent<UiImage>();
    // The frame count is added to the rows before it, while the other members are absolute values
    // expected after those frames.
    struct Step {
        int frames;
        float backdropAlpha;
        float badgeAlpha;
        float sealBlue;
    };
    // A frame is 0.1 s here. The backdrop ends at CC, which is 204/255 or 0.8, so 0.2 s gives
    // 0.16. The badge needs 0.5 s to reach 1, so 0.2 s gives 0.4. The seal's blue falls from 1 at
    // 0.5 s to 0 at 1 s, so 0.8 s gives 0.4. The last row is at 1.3 s, past the clip's length.
    const Step steps[] = {
        {2, 0.16f, 0.4f, 1},   // 0.2 s
        {3, 0.4f, 1, 1},       // 0.5 s: the badge is in
        {3, 0.64f, 1, 0.4f},   // 0.8 s: turning gold
        {5, 0.8f, 1, 0},       // held at the end
    };
    for (const Step& s : steps) {
        StepFrames(s.frames);
        // Rows carry no name, so the time tells which one failed.
        SCOPED_TRACE(std::to_string(Time::TimeSinceStart()));
        EXPECT_NEAR(backdrop->GetColor().a, s.backdropAlpha, 1e-3f);
        EXPECT_NEAR(backdrop->GetColor().r, 0, 1e-6f);
        EXPECT_NEAR(badge->GetColor().a, s.badgeAlpha, 1e-3f);
        EXPECT_NEAR(badge->GetColor().r, 1, 1e-6f) << "alpha alone leaves the colour";
        EXPECT_NEAR(seal->GetColor().b, s.sealBlue, 1e-3f);
        // Green falls from 1 to 192/255 while blue falls from 1 to 0, so 1 - blue is the progress.
        // With blue at 0.4 that is 0.6, and green is about 0.852.
        EXPECT_NEAR(seal->GetColor().g, 1 - (1 - 0xC0 / 255.0f) * (1 - s.sealBlue), 1e-3f);
        // The seal's parent is fading at the same time, yet the seal's own alpha stays at 1.
        EXPECT_NEAR(seal->GetColor().a, 1, 1e-6f);
    }

    // The interface picture keys colour and alpha, nothing else.
    ASSERT_NE(AnimatedProperties::Find("Image.color"), nullptr);
    ASSERT_NE(AnimatedProperties::Find("Image.alpha"), nullptr);
    std::string error;
    EXPECT_EQ(AnimationClip::Parse(R"({"tracks": [{"property": "Image.fillAmount", "keys": [{"time": 0, "value": 1}]}]})",
                                   "broken", &error),
              nullptr);
    EXPECT_NE(error.find("not a property clips can key"), std::string::npos) << error;
}
