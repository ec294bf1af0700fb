// The sums behind a scaled window: where its picture lands in an SDL window
// of another size, and how points and motion come back into the picture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_view.h"

namespace {

using namespace platform;
using namespace platform::sdl;

std::vector<int32_t> Fields(const ViewPlace& place) {
    return {place.x, place.y, place.width, place.height};
}

TEST(SdlView, ThePictureFillsTheViewWithItsAspectKept) {
    struct Case {
        int32_t viewWidth, viewHeight;
        std::vector<int32_t> place;
    };
    const Case cases[] = {
        {640, 400, {0, 0, 640, 400}},        // one to one
        {1280, 800, {0, 0, 1280, 800}},      // twice
        {1280, 1024, {0, 112, 1280, 800}},   // taller: bars above and below
        {1920, 1000, {160, 0, 1600, 1000}},  // wider: bars at the sides
        {641, 400, {0, 0, 640, 400}},        // the odd pixel goes to the right bar
        {320, 300, {0, 50, 320, 200}},       // smaller than the picture
        {0, 400, {0, 0, 0, 0}},              // a view of nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fields(Letterbox(c.viewWidth, c.viewHeight, 640, 400)), c.place)
            << c.viewWidth << "x" << c.viewHeight;
    }
}

TEST(SdlView, EveryPixelComesBackFromTheMiddleOfWhereItIsShown) {
    for (const ViewPlace& place : {ViewPlace{0, 0, 64, 40}, ViewPlace{0, 0, 128, 80},
                                   ViewPlace{16, 0, 96, 60}, ViewPlace{0, 7, 1000, 625}}) {
        View view{64, 40, place};
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                Point shown = PictureToView(view, Point{x, y});
                Point back = ViewToPicture(view, shown);
                ASSERT_EQ((std::vector<int32_t>{back.x, back.y}), (std::vector<int32_t>{x, y}))
                    << "view " << place.width << "x" << place.height << " at " << shown.x << ","
                    << shown.y;
            }
        }
    }
}

TEST(SdlView, PointsOfTheViewLandOnTheNearestPixel) {
    // 640 x 400 shown at 2x in a 1400 x 800 view: 60 pixels of bar each side.
    View view{640, 400, Letterbox(1400, 800, 640, 400)};
    struct Case {
        Point in, out;
    };
    const Case cases[] = {
        {{60, 0}, {0, 0}},
        {{61, 1}, {0, 0}},
        {{62, 2}, {1, 1}},
        {{1339, 799}, {639, 399}},
        // On the bars and beyond the view: the picture's edge.
        {{0, 400}, {0, 200}},
        {{1399, 400}, {639, 200}},
        {{-5, -5}, {0, 0}},
        {{5000, 5000}, {639, 399}},
    };
    for (const Case& c : cases) {
        Point out = ViewToPicture(view, c.in);
        EXPECT_EQ((std::vector<int32_t>{out.x, out.y}), (std::vector<int32_t>{c.out.x, c.out.y}))
            << c.in.x << "," << c.in.y;
    }
    Rect shown = PictureRectToView(view, Rect{0, 0, 640, 400});
    EXPECT_EQ((std::vector<int32_t>{shown.left, shown.top, shown.right, shown.bottom}),
              (std::vector<int32_t>{60, 0, 1340, 800}));
}

TEST(SdlView, AHighDensityDisplayShowsTwiceWhereThatFits) {
    struct Case {
        float horizontal, vertical;
        int32_t usableWidth, usableHeight;
        int32_t scale;
    };
    const Case cases[] = {
        {0, 0, 3840, 2160, 1},      // unknown
        {96, 96, 1920, 1080, 1},    // standard
        {163, 163, 3840, 2160, 1},  // a large 4K display
        {192, 192, 3840, 2160, 2},  // twice the density
        {220, 220, 2880, 1800, 2},  // a laptop
        {192, 96, 3840, 2160, 1},   // twice one way only
        {192, 192, 1279, 2000, 1},  // the doubled window would not fit
        {192, 192, 1280, 800, 2},   // it just does
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            ScaleForDensity(c.horizontal, c.vertical, c.usableWidth, c.usableHeight, 640, 400),
            c.scale)
            << c.horizontal << " x " << c.vertical << " dpi, " << c.usableWidth << "x"
            << c.usableHeight;
    }
}

TEST(SdlView, MotionIsScaledAndItsRestKept) {
    View twice{640, 400, ViewPlace{0, 0, 1280, 800}};
    MotionScaler scaler;
    // Single pixels of the view add up to pixels of the picture, either way.
    std::vector<int32_t> moved;
    for (int i = 0; i < 5; ++i) moved.push_back(ScaleMotion(&scaler, twice, 1, 0).x);
    EXPECT_EQ(moved, (std::vector<int32_t>{0, 1, 0, 1, 0}));
    EXPECT_EQ(ScaleMotion(&scaler, twice, -3, 0).x, -1);  // half a pixel left, 1.5 back
    Point big = ScaleMotion(&scaler, twice, 101, -101);
    EXPECT_EQ((std::vector<int32_t>{big.x, big.y}), (std::vector<int32_t>{50, -50}));

    MotionScaler plain;
    View same = View{640, 400, ViewPlace{0, 0, 640, 400}};
    Point one = ScaleMotion(&plain, same, 7, -3);
    EXPECT_EQ((std::vector<int32_t>{one.x, one.y}), (std::vector<int32_t>{7, -3}));
}

}  // namespace
