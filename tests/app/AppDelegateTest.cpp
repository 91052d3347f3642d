#include "app/AppDelegate.h"

#include <gtest/gtest.h>

namespace {

TEST(AppDelegate, DesignHeightFollowsTheSurfaceShape) {
    struct Case {
        float w, h, expected;
    };
    const Case cases[] = {
        {640, 1136, 1136},        // r = 1.775 exactly: the proportional rule gives 1136
        {720, 1280, 1136},        // r = 16/9, taller than 1.775
        {768, 1024, 960},         // r = 4/3, squatter than 1.5
        {800, 1280, 1024},        // r = 1.6: proportional
        {1080, 1920, 1136},       // r = 16/9
        {640, 960, 960},          // r = 1.5 exactly: proportional
        {1000, 1600, 1024},       // r = 1.6
        {600, 1000, 1066.6666f},  // not rounded
        {1200, 1000, 960},        // landscape surfaces are squat too
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AppDelegate::designHeightForFrame(lark::Size(c.w, c.h)), c.expected)
            << c.w << " x " << c.h;
    }
}

}  // namespace
