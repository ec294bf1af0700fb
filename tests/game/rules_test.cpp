// The rules of play on a field built by hand: spawning, the shot, rocks
// destroyed and crashed into, the pickups and what they do, the lives of the
// short-lived objects, the ship on the water and the fire cooldown.
#include <algorithm>  // min, max
#include <cmath>      // floor
#include <cstdint>
#include <iterator>  // size
#include <set>
#include <vector>

#include "tests/game/game_fixture.h"

namespace {

class RulesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        StartPlaying();
        ClearField();
        game.score = 0;
        game.shipY = 100.0f;
        StopSounds();
    }
};

bool IsFreshRock(const FieldObject& object) {
    return object.kind == Rock && object.frame == 0.0f && object.x >= 640.0f &&
           object.x <= 1280.0f && object.x == std::floor(object.x) && object.speedX >= 5.0f;
}

TEST_F(RulesTest, SpawnDrawsPositionSpeedsAndHitPointsInThatOrder) {
    FieldObject& object = Add(Explosion, 1.0f, 2.0f);
    object.frame = 3.0f;
    SeedRandom(20260101);
    int32_t x = RandomUpTo(640), y = RandomUpTo(400), speedX = RandomUpTo(9),
            speedY = RandomUpTo(2), hitPoints = RandomUpTo(4);
    SeedRandom(20260101);
    SpawnObject(TimeBonus);

    EXPECT_EQ(object.kind, TimeBonus);
    EXPECT_EQ(object.frame, 0.0f);
    EXPECT_EQ(object.x, float(x + 640));
    EXPECT_EQ(object.y, float(y - 70));
    EXPECT_EQ(object.speedX, float(speedX / 10.0 + 5.0));
    EXPECT_EQ(object.speedY, float(speedY / 10.0 - 0.1));
    EXPECT_EQ(object.hitPoints, hitPoints);
}

TEST_F(RulesTest, SpawnRangesAreReachedAtBothEndsAndNeverLeft) {
    Add(Rock, 0.0f, 0.0f);
    float minX = 2000, maxX = -2000, minY = 2000, maxY = -2000;
    std::set<float> speedsX, speedsY;
    std::set<int16_t> hitPoints;
    for (int i = 0; i < 20000; ++i) {
        SpawnObject(Rock);
        const FieldObject& object = At(0);
        ASSERT_EQ(object.x, std::floor(object.x));
        ASSERT_EQ(object.y, std::floor(object.y));
        minX = std::min(minX, object.x);
        maxX = std::max(maxX, object.x);
        minY = std::min(minY, object.y);
        maxY = std::max(maxY, object.y);
        speedsX.insert(object.speedX);
        speedsY.insert(object.speedY);
        hitPoints.insert(object.hitPoints);
    }
    EXPECT_EQ(minX, 640.0f);
    EXPECT_EQ(maxX, 1280.0f);
    EXPECT_EQ(minY, -70.0f);
    EXPECT_EQ(maxY, 330.0f);
    std::set<float> tenths;
    for (int k = 0; k <= 9; ++k) tenths.insert(float(k / 10.0 + 5.0));
    EXPECT_EQ(speedsX, tenths);
    EXPECT_EQ(speedsY, (std::set<float>{-0.1f, 0.0f, 0.1f}));
    EXPECT_EQ(hitPoints, (std::set<int16_t>{0, 1, 2, 3, 4}));
}

struct Placed {
    ObjectKind kind;
    float x;
    float y;
};

struct ShotCase {
    const char* what;
    std::vector<Placed> field;
    int32_t target;  // index of the rock hit, -1 for none
    float markX;     // where the hit's mark stands
    float markY;
};

// The ship stands at x 40 with its top at y 100 and 21 pixels high: a target's
// top edge must lie strictly between 100 and 121, its x strictly between 40
// and 1280.
TEST_F(RulesTest, TheShotHitsTheNearestRockAheadStrictlyWithinTheShipsHeight) {
    const ShotCase cases[] = {
        {"top edge level with the ship's top", {{Rock, 300, 100}}, -1, 0, 0},
        {"top edge level with the ship's bottom", {{Rock, 300, 121}}, -1, 0, 0},
        {"just inside both edges, the nearer wins",
         {{Rock, 300.5f, 100.5f}, {Rock, 201.5f, 120.5f}},
         1,
         202,
         120},
        {"at x 1280", {{Rock, 1280, 110}}, -1, 0, 0},
        {"just short of 1280", {{Rock, 1279.5f, 110.5f}}, 0, 1280, 110},
        {"level with the ship's x", {{Rock, 40, 110}}, -1, 0, 0},
        {"behind the ship", {{Rock, 12, 110}}, -1, 0, 0},
        {"just ahead of the ship", {{Rock, 40.5f, 111.5f}}, 0, 40, 112},
        {"the nearest of three",
         {{Rock, 500, 110}, {Rock, 300, 105}, {Rock, 400, 115}},
         1,
         300,
         105},
        {"the first of two at the same x", {{Rock, 300, 110}, {Rock, 300, 115}}, 0, 300, 110},
        {"only rocks are targets",
         {{Explosion, 100, 110},
          {TimeBonus, 100, 110},
          {SkullBomb, 100, 110},
          {SlowDown, 100, 110},
          {ScorePopup, 100, 110},
          {Splash, 100, 110},
          {Rock, 300, 110}},
         6,
         300,
         110},
        {"an empty field", {}, -1, 0, 0},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearField();
        StopSounds();
        for (const Placed& placed : c.field) Add(placed.kind, placed.x, placed.y).hitPoints = 2;
        std::vector<FieldObject> before = Field();

        FireShot();

        std::vector<FieldObject> after = Field();
        if (c.target < 0) {
            EXPECT_EQ(after.size(), before.size());
            for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].hitPoints, 2);
            EXPECT_FALSE(Playing(kHitSound));
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        for (size_t i = 0; i < before.size(); ++i) {
            size_t at = i <= size_t(c.target) ? i : i + 1;
            EXPECT_EQ(after[at].x, before[i].x);
            EXPECT_EQ(after[at].hitPoints, int32_t(i) == c.target ? 1 : 2) << i;
        }
        // The mark: an explosion in its last picture, right after the rock.
        const FieldObject& mark = after[size_t(c.target) + 1];
        EXPECT_EQ(mark.kind, Explosion);
        EXPECT_EQ(mark.frame, 3.0f);
        EXPECT_EQ(mark.x, c.markX);
        EXPECT_EQ(mark.y, c.markY);
        EXPECT_TRUE(Playing(kHitSound));
    }
}

TEST_F(RulesTest, ARockIsDestroyedAtTheUpdateAfterItsHitPointsFallBelowZero) {
    struct Case {
        int16_t hitPoints;
        int32_t shots;  // needed to destroy it
        float popupX;   // where it stood, rounded, after its last move
        float popupY;
    };
    for (const Case& c : {Case{0, 1, 598, 110}, Case{4, 5, 588, 112}}) {
        SCOPED_TRACE(c.hitPoints);
        ClearField();
        game.score = 0;
        FieldObject& placed = Add(Rock, 600.0f, 110.0f);
        placed.hitPoints = c.hitPoints;
        placed.speedX = 2.5f;
        placed.speedY = 0.5f;
        for (int32_t shot = 1; shot <= c.shots; ++shot) {
            FireShot();
            EXPECT_EQ(At(0).kind, Rock) << "shot " << shot << " before the update";
            UpdateField();
            if (shot < c.shots) {
                ASSERT_EQ(At(0).kind, Rock) << "shot " << shot;
            }
        }
        std::vector<FieldObject> field = Field();
        ASSERT_GE(field.size(), 3u);
        EXPECT_EQ(field[0].kind, Explosion);
        EXPECT_EQ(field[0].frame, 0.0f);
        EXPECT_EQ(field[1].kind, ScorePopup);
        EXPECT_EQ(field[1].x, c.popupX);
        EXPECT_EQ(field[1].y, c.popupY);
        EXPECT_TRUE(IsFreshRock(field[2]));
        EXPECT_EQ(game.score, 50);
    }
}

TEST_F(RulesTest, ACrashExplodesTheRockAndThePassGoesOnAfterTheNewRock) {
    Add(Rock, 600.0f, 300.0f).speedX = 2.0f;
    FieldObject& crashing = Add(Rock, 0.0f, 0.0f);
    PutOnShip(crashing, kFirstRockSprite);
    crashing.speedX = 3.0f;
    float crashX = crashing.x;
    Add(Rock, 500.0f, 300.0f).speedX = 2.0f;
    game.score = 10;
    game.flash = 0;

    UpdateField();

    std::vector<FieldObject> field = Field();
    ASSERT_EQ(field.size(), 4u);
    EXPECT_EQ(field[0].x, 598.0f);
    EXPECT_EQ(field[1].kind, Explosion);
    EXPECT_EQ(field[1].frame, 0.0f);
    EXPECT_EQ(field[1].x, crashX);       // nothing else happened to it
    EXPECT_TRUE(IsFreshRock(field[2]));  // made, not yet updated
    EXPECT_EQ(field[3].x, 498.0f);
    EXPECT_EQ(game.score, -90);
    EXPECT_EQ(game.flash, 180);
    EXPECT_TRUE(Playing(kCrashSound));
}

TEST_F(RulesTest, PickupRollThresholds) {
    struct Case {
        int32_t roll;
        std::vector<int16_t> added;
    };
    const Case cases[] = {
        {10000, {TimeBonus, SkullBomb, SlowDown}},
        {9991, {TimeBonus, SkullBomb, SlowDown}},
        {9990, {SkullBomb, SlowDown}},
        {9987, {SkullBomb, SlowDown}},
        {9986, {SlowDown}},
        {9983, {SlowDown}},
        {9982, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        ClearField();
        Add(Rock, 600.0f, 10.0f);
        Add(Rock, 700.0f, 20.0f);
        UpdateField();  // leaves the last element current
        ApplyPickupRoll(c.roll);
        std::vector<int16_t> expected{Rock, Rock};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Kinds(), expected);
    }
}

TEST_F(RulesTest, TheClockAddsTenSecondsSilently) {
    Add(Rock, 600.0f, 10.0f);
    PutOnShip(Add(TimeBonus, 0, 0), kClockSprite);
    int32_t endTime = game.endTime;

    UpdateField();

    EXPECT_EQ(Kinds(), (std::vector<int16_t>{Rock}));
    EXPECT_EQ(game.endTime, endTime + 10);
    for (intptr_t sound : {kShotSound, kCrashSound, kHitSound}) EXPECT_FALSE(Playing(sound));
}

// The skull turns objects of every kind but explosions into explosions, each
// followed by a new rock, and ends the frame's pass: what comes after it in
// the list is neither moved nor drawn.
TEST_F(RulesTest, TheSkullExplodesMostOfTheFieldAndEndsThePass) {
    // Each original object is known by its y, which no spawn makes (spawns
    // are whole numbers).
    const Placed originals[] = {
        {Rock, 600, 10.25f},      {Rock, 605, 20.25f},     {Rock, 610, 30.25f},
        {Explosion, 300, 40.25f}, {Splash, 300, 50.25f},   {Rock, 620, 60.25f},
        {TimeBonus, 700, 70.25f}, {SlowDown, 700, 80.25f}, {ScorePopup, 450, 90.25f},
        {Rock, 630, 250.25f},     {Splash, 200, 260.25f},  {TimeBonus, 710, 270.25f},
    };
    const size_t skullAt = 2;  // the skull goes after the first two
    for (size_t i = 0; i < std::size(originals); ++i) {
        if (i == skullAt) PutOnShip(Add(SkullBomb, 0, 0), kSkullSprite);
        FieldObject& object = Add(originals[i].kind, originals[i].x, originals[i].y);
        object.speedX = 1.0f;
        object.frame = originals[i].kind == Explosion ? 1.0f : 0.0f;
    }
    SeedRandom(7);

    UpdateField();

    std::vector<FieldObject> field = Field();
    int32_t converted = 0, convertedOthers = 0, kept = 0;
    size_t at = 0;
    for (size_t i = 0; i < std::size(originals); ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(at, field.size());
        const FieldObject& object = field[at++];
        ASSERT_EQ(object.y, originals[i].y);
        // The two rocks before the skull were updated; the rest were not.
        EXPECT_EQ(object.x, i < skullAt ? originals[i].x - 1.0f : originals[i].x);
        if (originals[i].kind == Explosion) {
            EXPECT_EQ(object.kind, Explosion);
            EXPECT_EQ(object.frame, 1.0f);
            continue;
        }
        if (object.kind == originals[i].kind) {
            ++kept;
            continue;
        }
        EXPECT_EQ(object.kind, Explosion);
        EXPECT_EQ(object.frame, std::floor(object.frame));
        EXPECT_GE(object.frame, 0.0f);
        EXPECT_LE(object.frame, 4.0f);
        ++converted;
        if (originals[i].kind != Rock) ++convertedOthers;
        ASSERT_LT(at, field.size());
        EXPECT_TRUE(IsFreshRock(field[at++])) << "a new rock after the converted object";
    }
    EXPECT_EQ(at, field.size());
    EXPECT_GT(convertedOthers, 0);
    EXPECT_GT(kept, 0);
    EXPECT_EQ(field.size(), std::size(originals) + size_t(converted));
    EXPECT_TRUE(Playing(kCrashSound));
}

// The skull's draws, in list order: for each object that is not an
// explosion one draw of 0 to 100, and under 70 a frame of 0 to 4 and the five
// draws of the new rock after it. Explosions draw nothing.
TEST_F(RulesTest, TheSkullDrawsOnlyForObjectsThatAreNotExplosions) {
    const ObjectKind kinds[] = {Explosion, Rock, Explosion, Splash,    Explosion, Rock,
                                TimeBonus, Rock, Explosion, Rock,      Rock,      ScorePopup,
                                Rock,      Rock, SlowDown,  Explosion, Rock,      Rock};
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // The field that the draws make, built beforehand.
        SeedRandom(seed);
        std::vector<FieldObject> expected;
        for (size_t i = 0; i < std::size(kinds); ++i) {
            FieldObject object{300.0f, float(10 * i), 0.5f, 0.0f, 0.0f, 0, int16_t(kinds[i])};
            bool converts = kinds[i] != Explosion && RandomUpTo(100) < 70;
            if (converts) {
                object.kind = Explosion;
                object.frame = float(RandomUpTo(4));
            }
            expected.push_back(object);
            if (!converts) continue;
            FieldObject rock{};
            rock.kind = Rock;
            rock.x = float(RandomUpTo(640) + 640.0);
            rock.y = float(RandomUpTo(400) - 70.0);
            rock.speedX = float(RandomUpTo(9) / 10.0 + 5.0);
            rock.speedY = float(RandomUpTo(2) / 10.0 - 0.1);
            rock.hitPoints = int16_t(RandomUpTo(4));
            expected.push_back(rock);
        }
        int32_t next = RandomUpTo(1000000);

        ClearField();
        PutOnShip(Add(SkullBomb, 0, 0), kSkullSprite);
        for (size_t i = 0; i < std::size(kinds); ++i)
            Add(kinds[i], 300.0f, float(10 * i)).frame = 0.5f;
        SeedRandom(seed);
        UpdateField();

        std::vector<FieldObject> field = Field();
        ASSERT_EQ(field.size(), expected.size());
        for (size_t i = 0; i < field.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(field[i].kind, expected[i].kind);
            EXPECT_EQ(field[i].frame, expected[i].frame);
            EXPECT_EQ(field[i].x, expected[i].x);
            EXPECT_EQ(field[i].y, expected[i].y);
            EXPECT_EQ(field[i].speedX, expected[i].speedX);
            EXPECT_EQ(field[i].speedY, expected[i].speedY);
            EXPECT_EQ(field[i].hitPoints, expected[i].hitPoints);
        }
        EXPECT_EQ(RandomUpTo(1000000), next) << "no draw more, none less";
    }
}

// The stop sign divides every speed; a rock that comes back from the right
// has its full speed again, and a second sign divides again.
TEST_F(RulesTest, TheStopSignSlowsEverythingUntilARockComesBack) {
    FieldObject& ahead = Add(Rock, 600.0f, 10.0f);
    ahead.speedX = 5.0f;
    ahead.speedY = 0.1f;
    PutOnShip(Add(SlowDown, 0, 0), kStopSignSprite);
    FieldObject& leaving = Add(Rock, -28.0f, 200.0f);
    leaving.speedX = 5.1f;
    leaving.speedY = -0.1f;
    FieldObject& blast = Add(Explosion, 300.0f, 300.0f);
    blast.speedX = 2.0f;
    blast.speedY = 0.2f;

    UpdateField();

    std::vector<FieldObject> field = Field();
    ASSERT_EQ(Kinds(), (std::vector<int16_t>{Rock, Rock, Explosion}));
    EXPECT_EQ(field[0].x, 595.0f);  // moved at full speed before the sign
    EXPECT_EQ(field[1].x, -28.0f);  // the pass ended at the sign
    EXPECT_EQ(field[2].x, 300.0f);
    const float once[][2] = {{float(5.0f / 1.7), float(0.1f / 1.6)},
                             {float(5.1f / 1.7), float(-0.1f / 1.6)},
                             {float(2.0f / 1.7), float(0.2f / 1.6)}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(field[i].speedX, once[i][0]) << i;
        EXPECT_EQ(field[i].speedY, once[i][1]) << i;
    }
    for (intptr_t sound : {kShotSound, kCrashSound, kHitSound}) EXPECT_FALSE(Playing(sound));

    // The slowed rock leaves at the left and comes back at full speed.
    UpdateField();
    field = Field();
    EXPECT_EQ(field[0].speedX, once[0][0]);
    EXPECT_TRUE(IsFreshRock(field[1]));
    float fresh = field[1].speedX;

    PutOnShip(Add(SlowDown, 0, 0), kStopSignSprite);
    UpdateField();
    field = Field();
    EXPECT_EQ(field[0].speedX, float(once[0][0] / 1.7));
    EXPECT_EQ(field[1].speedX, float(fresh / 1.7));
}

// Every short-lived object ends by itself after a fixed number of updates.
TEST_F(RulesTest, LivesOfExplosionsPopupsAndSplashes) {
    struct Case {
        ObjectKind kind;
        float frame;
        int32_t updates;  // the one in which it goes
    };
    const Case cases[] = {
        {Explosion, 0.0f, 14},   // sprites 12 to 15
        {Explosion, 3.0f, 4},    // a shot's mark: sprite 15
        {Explosion, 4.0f, 1},    // from the skull's largest frame
        {ScorePopup, 0.0f, 31},  // intensity 255 down to 15
        {Splash, 0.0f, 20},      // sprites 100 to 103, five updates each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " from " << c.frame);
        ClearField();
        Add(c.kind, 300.0f, 300.0f).frame = c.frame;
        for (int32_t update = 1; update < c.updates; ++update) {
            UpdateField();
            ASSERT_EQ(FieldCount(), 1) << "update " << update;
        }
        UpdateField();
        EXPECT_EQ(FieldCount(), 0);
    }
}

// An explosion at frame 4, as the skull can make, shows the "50" picture for
// its one update.
TEST_F(RulesTest, AnExplosionFromFrameFourShowsTheFiftyOnce) {
    Add(Explosion, 300.0f, 250.0f).frame = 4.0f;
    FillScreen(0);
    UpdateField();
    headless::Picture shown = Shown();
    EXPECT_EQ(FieldCount(), 0);

    FillScreen(0);
    DrawSpriteTransparent(kFiftySprite, 300, 250);
    headless::Picture fifty = Shown();
    Box box{300, 250, 300 + GetSpriteWidth(kFiftySprite), 250 + GetSpriteHeight(kFiftySprite)};
    EXPECT_EQ(Region(shown, box), Region(fifty, box));
    EXPECT_LT(CountPixels(shown, box, 0), int32_t(Region(shown, box).size())) << "it shows";
}

// What an object of each state draws: the sprite, where, and the popup's
// intensity. Sprite numbers of explosions and splashes are truncated, the
// rock's and every position are rounded half to even, and so is the
// intensity. Each case is also drawn the wrong way, to be sure the picture
// tells the two apart.
TEST_F(RulesTest, EachObjectDrawsTheSpriteAndIntensityItsStateGives) {
    struct Draw {
        intptr_t sprite;
        int32_t x;
        int32_t y;
        int32_t intensity;  // 0: drawn transparent, not blended
    };
    struct Case {
        const char* what;
        ObjectKind kind;
        float frame;
        float x;
        float y;
        Draw right;
        Draw wrong;
    };
    const Case cases[] = {
        {"rock, frame + 2 rounded", Rock, 0.6f, 300, 250, {3, 300, 250, 0}, {2, 300, 250, 0}},
        {"rock, a half to even", Rock, 6.5f, 300, 250, {8, 300, 250, 0}, {9, 300, 250, 0}},
        {"explosion, truncated", Explosion, 0.9f, 300, 250, {12, 300, 250, 0}, {13, 300, 250, 0}},
        {"explosion, truncated near the end",
         Explosion,
         2.7f,
         300,
         250,
         {14, 300, 250, 0},
         {15, 300, 250, 0}},
        {"splash, truncated", Splash, 0.6f, 300, 250, {100, 300, 250, 0}, {101, 300, 250, 0}},
        {"popup, intensity 246.99... rounded",
         ScorePopup,
         0.2f,
         300,
         250,
         {16, 300, 250, 247},
         {16, 300, 250, 246}},
        {"popup, intensity 230.99... rounded",
         ScorePopup,
         0.6f,
         300,
         250,
         {16, 300, 250, 231},
         {16, 300, 250, 230}},
        {"position rounded", Explosion, 0.0f, 300.7f, 251.6f, {12, 301, 252, 0}, {12, 300, 251, 0}},
        {"position, halves to even",
         Splash,
         0.0f,
         301.5f,
         250.5f,
         {100, 302, 250, 0},
         {100, 301, 250, 0}},
        {"rock position rounded", Rock, 0.0f, 300.7f, 251.6f, {2, 301, 252, 0}, {2, 300, 251, 0}},
        {"clock position rounded",
         TimeBonus,
         0.0f,
         300.7f,
         251.6f,
         {kClockSprite, 301, 252, 0},
         {kClockSprite, 300, 251, 0}},
        {"popup position rounded",
         ScorePopup,
         0.0f,
         300.7f,
         251.6f,
         {16, 301, 252, 255},
         {16, 300, 251, 255}},
    };
    auto drawn = [this](const Draw& draw) {
        FillScreen(0);
        if (draw.intensity)
            DrawSpriteBlended(draw.sprite, draw.x, draw.y, draw.intensity);
        else
            DrawSpriteTransparent(draw.sprite, draw.x, draw.y);
        return Shown().pixels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearField();
        Add(c.kind, c.x, c.y).frame = c.frame;
        FillScreen(0);
        UpdateField();
        std::vector<uint8_t> shown = Shown().pixels;
        std::vector<uint8_t> right = drawn(c.right);
        EXPECT_TRUE(shown == right);
        EXPECT_FALSE(right == drawn(c.wrong)) << "the case does not tell right from wrong";
    }
}

struct WaterCase {
    const char* what;
    float shipY;
    float velocity;
    int32_t inWater;
    int32_t thrust;  // 0 none, 1 Space, 2 the right mouse button
    int32_t gameOver;
    float velocityAfter;
    int32_t inWaterAfter;
    bool splash;
    int32_t score;  // change
};

// The ship is 21 pixels high: its bottom passes the water line at 350 once
// its top is below 329; its top is under water below 350.
TEST_F(RulesTest, GravityThrustTheWaterAndTheScoreOfAShipStep) {
    const WaterCase cases[] = {
        {"in the air", 100, 0, 0, 0, 0, 0.1f, 0, false, 1},
        {"falling at full speed", 100, 3.0f, 0, 0, 0, 3.0f, 0, false, 1},
        {"Space thrusts", 100, 0, 0, 1, 0, -0.15f, 0, false, 1},
        {"the right button thrusts", 100, 0, 0, 2, 0, -0.15f, 0, false, 1},
        {"bottom on the line is dry", 329, 0, 0, 0, 0, 0.1f, 0, false, 1},
        {"bottom past the line splashes", 329.5f, 0, 0, 0, 0, 0.1f, 1, true, 1},
        {"still in: no second splash", 340, 0, 1, 0, 0, 0.1f, 1, false, 1},
        {"surfacing splashes", 329, 0, 1, 0, 0, 0.1f, 0, true, 1},
        {"top on the line is not under water", 350, 0, 1, 0, 0, 0.1f, 1, false, 1},
        {"top under water: lifted, minus 4", 350.5f, 0, 1, 0, 0, -0.2f, 1, false, -4},
        {"after the round: under water, no score", 360, 0, 1, 0, 1, -0.2f, 1, false, 0},
        {"after the round: in the air, no score", 100, 0, 0, 0, 1, 0.1f, 0, false, 0},
    };
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearField();
        game.shipY = c.shipY;
        game.shipVelocity = c.velocity;
        game.shipInWater = c.inWater;
        game.gameOver = c.gameOver;
        game.score = 0;
        if (c.thrust == 1) headless::PressKey(KeySpace);
        if (c.thrust == 2) headless::PressMouseButton(1);
        ReadInput();

        ShipStep();

        headless::ReleaseKey(KeySpace);
        headless::ReleaseMouseButton(1);
        EXPECT_FLOAT_EQ(game.shipVelocity, c.velocityAfter);
        EXPECT_FLOAT_EQ(game.shipY, c.shipY + c.velocityAfter);
        EXPECT_EQ(game.shipInWater, c.inWaterAfter);
        EXPECT_EQ(game.score, c.score);
        ASSERT_EQ(FieldCount(), c.splash ? 1 : 0);
        if (c.splash) {
            const FieldObject& splash = At(0);
            EXPECT_EQ(splash.kind, Splash);
            EXPECT_EQ(splash.x, 40.0f);
            EXPECT_EQ(splash.y, c.shipY + 21 - 4);
        }
    }
}

// A frame that fires and splashes: the shot comes first, so the shot's mark
// takes the first spawn's draws and the splash the next.
TEST_F(RulesTest, TheShotComesBeforeTheSplash) {
    Add(Rock, 300.0f, 335.0f).hitPoints = 3;  // within the ship's height, ahead
    game.shipY = 329.5f;                      // the bottom goes under the line
    game.shipVelocity = 0.0f;
    game.shipInWater = 0;
    headless::PressKey(KeyLeftControl);
    ReadInput();
    SeedRandom(5);
    FieldObject spawned[2];
    for (FieldObject& object : spawned) {
        RandomUpTo(640);
        RandomUpTo(400);
        object.speedX = float(RandomUpTo(9) / 10.0 + 5.0);
        object.speedY = float(RandomUpTo(2) / 10.0 - 0.1);
        object.hitPoints = int16_t(RandomUpTo(4));
    }
    ASSERT_FALSE(spawned[0].speedX == spawned[1].speedX &&
                 spawned[0].hitPoints == spawned[1].hitPoints)
        << "the seed must tell the two spawns apart";
    SeedRandom(5);

    ShipStep();

    headless::ReleaseKey(KeyLeftControl);
    ASSERT_EQ(Kinds(), (std::vector<int16_t>{Rock, Explosion, Splash}));
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the mark" : "the splash");
        const FieldObject& object = At(i + 1);
        EXPECT_EQ(object.speedX, spawned[i].speedX);
        EXPECT_EQ(object.speedY, spawned[i].speedY);
        EXPECT_EQ(object.hitPoints, spawned[i].hitPoints);
    }
}

TEST_F(RulesTest, TheShipStopsAtTheTopOfTheScreen) {
    game.shipY = 0.5f;
    game.shipVelocity = -2.0f;
    ShipStep();
    EXPECT_EQ(game.shipY, 0.0f);
    EXPECT_EQ(game.shipVelocity, 0.0f);
}

TEST_F(RulesTest, TheStarfieldScrollsToMinus640AndStartsAgain) {
    game.backgroundX = 0.0f;
    ShipStep();
    EXPECT_EQ(game.backgroundX, -0.4f);
    game.backgroundX = -639.8f;
    ShipStep();
    EXPECT_EQ(game.backgroundX, 0.0f);
}

// The cooldown is 16 bits wide: 32,779 frames after a shot it wraps from
// -32768 to 32767, and the rate-limited inputs wait until it is below 0
// again; Left Control still fires.
TEST_F(RulesTest, TheFireCooldownWrapsAfter32779Frames) {
    headless::PressKey(KeySpace);  // keeps the ship at the top, out of the water
    headless::PressKey(KeyRightControl);
    game.fireCooldown = -1;
    ReadInput();
    ShipStep();
    ASSERT_EQ(game.fireCooldown, 10);
    headless::ReleaseKey(KeyRightControl);
    ReadInput();
    for (int32_t frame = 1; frame < 32779; ++frame) ShipStep();
    EXPECT_EQ(game.fireCooldown, -32768);
    ShipStep();
    EXPECT_EQ(game.fireCooldown, 32767);

    headless::PressKey(KeyRightControl);
    ReadInput();
    StopSounds();
    for (int32_t frame = 0; frame < 100; ++frame) ShipStep();
    EXPECT_EQ(game.fireCooldown, 32667);
    EXPECT_FALSE(Playing(kShotSound));

    headless::PressKey(KeyLeftControl);
    ReadInput();
    ShipStep();
    EXPECT_EQ(game.fireCooldown, 10);
    EXPECT_TRUE(Playing(kShotSound));
}

}  // namespace
