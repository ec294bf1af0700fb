// Sprites against SDL2 doing the same work on the same 32-bit pixels: keyed
// drawing, blended drawing, pixel-exact collision and loading pictures.
//
// Our side is the runtime on the headless backend: a 640 x 400 full screen at
// 32 bits (red in the third byte, the layout of SDL's ARGB8888) with the
// game's own sprites loaded from the embedded assets, and the starfield made
// as the game makes it (one grey star per row, the same stars in both halves
// of 1280 x 400). SDL's side gets surfaces of ARGB8888 holding exactly the
// pixels of ours and a 640 x 400 target, and blits with software only (no
// video subsystem is needed for that).
//
// Every case is a pair named Group/Case/Ours and Group/Case/<other>; ratios.py
// prints the other's time over ours. Before timing, each keyed pair draws once
// onto the same background and the two pictures must agree, and each
// collision pair must give the same answer.
//
// - Keyed: DrawSpriteTransparent against SDL_BlitSurface with a colour key
//   and SDL_RLEACCEL (blend mode none, so the fourth byte is only carried).
//   The game's explosion and ship, the starfield half scrolled, and a single
//   pixel, which shows what a call costs apart from its copying.
// - Blended: DrawSpriteBlended at an intensity against SDL's blended blit
//   with SDL_SetSurfaceAlphaMod. SDL weighs by alpha, so its copy of the
//   sprite has alpha 255 where ours is solid and 0 where it is black: the
//   same pixels left out.
// - Collision: CheckSpritePixelCollision against the plain scan below and
//   against a bare bitmask test (the anchor: one bit per pixel, a 64-bit word
//   per row of each 64-column strip, masks made before the timing), on the
//   ship and a rock placed for a hit, for the near miss whose rectangles
//   overlap most, apart, and on a random mix of placements of the ship and
//   the ten rock frames (the rock's corner anywhere from which its rectangle
//   overlaps the ship's or comes within 8 pixels of it). Every side must give
//   the same answers.
// - Frame: the game's per-frame pattern for the ship: a collision test and
//   then its drawing; the collision reads the ship's pixels between drawings.
// - Load: LoadSpriteFromMemory of a BMP and a PNG asset against
//   SDL_LoadBMP_RW and a plain libpng read, each ending with an ARGB8888
//   surface carrying the colour key.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "platform/display/display.h"
#include "platform/headless/headless.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/objects.h"
#include "runtime/imagedecoder/imagedecoder.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/screen_internal.h"
#include "runtime/screen/sprite.h"

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 400;
constexpr uint32_t kBackground = 0x00203050;

// Sprite numbers, as the game loads them.
constexpr intptr_t kShip = 0;
constexpr intptr_t kStarfield = 1;
constexpr intptr_t kRock = 2;  // the first of ten frames
constexpr int32_t kRockFrames = 10;
constexpr intptr_t kExplosion = 12;
constexpr intptr_t kFifty = 16;
constexpr intptr_t kDot = 30;     // one opaque pixel: what a call costs besides its copying
constexpr intptr_t kLoaded = 40;  // the loading cases load under this number again and again

// A sprite of ours and SDL's copies of it: keyed with RLE, with the key
// turned into alpha, and plain for the collision scan.
struct Pair {
    intptr_t number = 0;
    int32_t width = 0;
    int32_t height = 0;
    SDL_Surface* keyed = nullptr;
    SDL_Surface* alpha = nullptr;
    SDL_Surface* plain = nullptr;
};

struct World {
    bool ready = false;
    std::string failure;
    SDL_Surface* target = nullptr;
    Pair ship, starfield, explosion, fifty, dot;
    Pair rocks[kRockFrames];
    const Pair& rock = rocks[0];
};

World world;

SDL_Surface* NewSurface(int32_t width, int32_t height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
}

// Copies rows of 32-bit pixels between two pitches.
void CopyRows(uint8_t* to, int32_t toPitch, const uint8_t* from, int32_t fromPitch, int32_t width,
              int32_t height) {
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(to + static_cast<size_t>(y) * toPitch,
                    from + static_cast<size_t>(y) * fromPitch, static_cast<size_t>(width) * 4);
}

SDL_Surface* CopyOf(platform::Surface* surface) {
    platform::LockedSurface locked{};
    if (platform::Lock(surface, &locked) != platform::DD_OK) return nullptr;
    SDL_Surface* copy = NewSurface(locked.width, locked.height);
    if (copy)
        CopyRows(static_cast<uint8_t*>(copy->pixels), copy->pitch, locked.pixels, locked.pitch,
                 locked.width, locked.height);
    platform::Unlock(surface);
    return copy;
}

bool MakePair(intptr_t number, Pair* pair) {
    auto* sprite = static_cast<SpriteRecord*>(FindObject(Screen().sprites, number));
    if (!sprite) return false;
    pair->number = number;
    pair->width = sprite->width;
    pair->height = sprite->height;
    pair->keyed = CopyOf(sprite->surface);
    pair->alpha = CopyOf(sprite->surface);
    pair->plain = CopyOf(sprite->surface);
    if (!pair->keyed || !pair->alpha || !pair->plain) return false;
    SDL_SetSurfaceBlendMode(pair->keyed, SDL_BLENDMODE_NONE);
    SDL_SetColorKey(pair->keyed, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(pair->keyed, 1);
    auto* pixels = static_cast<uint32_t*>(pair->alpha->pixels);
    for (int32_t y = 0; y < pair->height; ++y)
        for (int32_t x = 0; x < pair->width; ++x) {
            uint32_t& p = pixels[static_cast<size_t>(y) * (pair->alpha->pitch / 4) + x];
            p = (p & 0xFFFFFF) ? (p | 0xFF000000u) : 0;
        }
    SDL_SetSurfaceBlendMode(pair->alpha, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceBlendMode(pair->plain, SDL_BLENDMODE_NONE);
    return true;
}

// The starfield as the game paints it: for rows 1 to 399 one star at a random
// column of the left half and the same one 640 columns on, grey up to 230
// (up to 100 in the water band below row 350).
bool MakeStarfield() {
    if (!CreateBlankSprite(kStarfield, 2 * kScreenWidth, kScreenHeight)) return false;
    auto* sprite = static_cast<SpriteRecord*>(FindObject(Screen().sprites, kStarfield));
    platform::LockedSurface locked{};
    if (platform::Lock(sprite->surface, &locked) != platform::DD_OK) return false;
    std::mt19937 random(1);
    for (int32_t row = 1; row < kScreenHeight; ++row) {
        int32_t column = static_cast<int32_t>(random() % 640);
        uint32_t grey = random() % (row > 350 ? 101 : 231);
        uint32_t pixel = grey | grey << 8 | grey << 16;
        auto* line =
            reinterpret_cast<uint32_t*>(locked.pixels + static_cast<size_t>(row) * locked.pitch);
        line[column] = pixel;
        line[column + kScreenWidth] = pixel;
    }
    platform::Unlock(sprite->surface);
    return true;
}

bool MakeDot() {
    if (!CreateBlankSprite(kDot, 1, 1)) return false;
    auto* sprite = static_cast<SpriteRecord*>(FindObject(Screen().sprites, kDot));
    platform::LockedSurface locked{};
    if (platform::Lock(sprite->surface, &locked) != platform::DD_OK) return false;
    const uint32_t white = 0xFFFFFF;
    std::memcpy(locked.pixels, &white, sizeof white);
    platform::Unlock(sprite->surface);
    return true;
}

bool Load(intptr_t number, int asset) {
    const EmbeddedAsset& file = kEmbeddedAssets[asset];
    return LoadSpriteFromMemory(number, file.data, file.size) != 0;
}

void SetUpWorld() {
    headless::ResetWindows();
    headless::SetDesktopSize(1920, 1080);
    headless::ResetInput();
    headless::ResetClocks();
    StartProgram();
    if (!InitScreenLibrary() || !OpenScreen(kScreenWidth, kScreenHeight, 32, "bench")) {
        world.failure = "no screen";
        return;
    }
    const platform::PixelFormat format = platform::SurfaceFormat(Screen().backBuffer);
    if (format.redMask != 0xFF0000 || format.greenMask != 0xFF00 || format.blueMask != 0xFF) {
        world.failure = "the screen is not laid out as ARGB8888";
        return;
    }
    RegisterPngDecoder();
    bool rocks = true;
    for (int32_t frame = 0; frame < kRockFrames; ++frame)
        rocks = rocks && Load(kRock + frame, kAssetFirstRock + frame);
    if (!Load(kShip, kAssetShip) || !rocks || !Load(kExplosion, kAssetFirstExplosion) ||
        !Load(kFifty, kAssetFifty) || !MakeStarfield() || !MakeDot()) {
        world.failure = "the sprites did not load";
        return;
    }
    world.target = NewSurface(kScreenWidth, kScreenHeight);
    if (!world.target || !MakePair(kShip, &world.ship) || !MakePair(kStarfield, &world.starfield) ||
        !MakePair(kExplosion, &world.explosion) || !MakePair(kFifty, &world.fifty) ||
        !MakePair(kDot, &world.dot)) {
        world.failure = "no SDL surfaces";
        return;
    }
    for (int32_t frame = 0; frame < kRockFrames; ++frame)
        if (!MakePair(kRock + frame, &world.rocks[frame])) {
            world.failure = "no SDL surfaces";
            return;
        }
    world.ready = true;
}

void FreePair(Pair* pair) {
    SDL_FreeSurface(pair->keyed);
    SDL_FreeSurface(pair->alpha);
    SDL_FreeSurface(pair->plain);
}

void TearDownWorld() {
    for (Pair* pair : {&world.ship, &world.starfield, &world.explosion, &world.fifty, &world.dot})
        FreePair(pair);
    for (Pair& pair : world.rocks) FreePair(&pair);
    SDL_FreeSurface(world.target);
    EndProgram();
    EndProcessHeaps();
    headless::ResetInput();
    headless::ResetWindows();
}

bool Ready(benchmark::State& state) {
    if (!world.ready) state.SkipWithError(world.failure.c_str());
    return world.ready;
}

// Both targets filled with the same background.
void ClearTargets() {
    FillScreen(0x503020);  // kBackground in the screen's layout: red low in the colour
    SDL_FillRect(world.target, nullptr, kBackground);
}

// Whether our back buffer and SDL's target hold the same colours.
bool TargetsAgree() {
    platform::LockedSurface locked{};
    if (platform::Lock(Screen().backBuffer, &locked) != platform::DD_OK) return false;
    bool same = true;
    for (int32_t y = 0; y < kScreenHeight && same; ++y) {
        auto* ours = reinterpret_cast<const uint32_t*>(locked.pixels +
                                                       static_cast<size_t>(y) * locked.pitch);
        auto* theirs =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(world.target->pixels) +
                                              static_cast<size_t>(y) * world.target->pitch);
        for (int32_t x = 0; x < kScreenWidth; ++x)
            if ((ours[x] ^ theirs[x]) & 0xFFFFFF) {
                same = false;
                break;
            }
    }
    platform::Unlock(Screen().backBuffer);
    return same;
}

void Blit(SDL_Surface* source, int32_t x, int32_t y) {
    SDL_Rect to{x, y, source->w, source->h};  // SDL_BlitSurface cuts it to the target
    SDL_BlitSurface(source, nullptr, world.target, &to);
}

// ---- Keyed ----

void KeyedOurs(benchmark::State& state, const Pair* pair, int32_t x, int32_t y) {
    if (!Ready(state)) return;
    ClearTargets();
    DrawSpriteTransparent(pair->number, x, y);
    Blit(pair->keyed, x, y);
    if (!TargetsAgree()) {
        state.SkipWithError("our picture differs from SDL's");
        return;
    }
    for (auto _ : state) {
        DrawSpriteTransparent(pair->number, x, y);
        benchmark::ClobberMemory();
    }
}

void KeyedSdl(benchmark::State& state, const Pair* pair, int32_t x, int32_t y) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        Blit(pair->keyed, x, y);
        benchmark::ClobberMemory();
    }
}

// ---- Blended ----

void BlendedOurs(benchmark::State& state, const Pair* pair, int32_t intensity) {
    if (!Ready(state)) return;
    ClearTargets();
    for (auto _ : state) {
        DrawSpriteBlended(pair->number, 300, 180, intensity);
        benchmark::ClobberMemory();
    }
}

void BlendedSdl(benchmark::State& state, const Pair* pair, int32_t intensity) {
    if (!Ready(state)) return;
    ClearTargets();
    SDL_SetSurfaceAlphaMod(pair->alpha, static_cast<Uint8>(intensity));
    for (auto _ : state) {
        Blit(pair->alpha, 300, 180);
        benchmark::ClobberMemory();
    }
}

// ---- Collision ----

// The straightforward test: rectangles first, then every pixel of the
// overlap, row by row, until both are solid (the fourth byte ignored).
bool PlainCollision(const SDL_Surface* a, int32_t x1, int32_t y1, const SDL_Surface* b, int32_t x2,
                    int32_t y2) {
    if (x2 >= x1 + a->w || x2 + b->w <= x1 || y2 + b->h <= y1 || y2 >= y1 + a->h) return false;
    int32_t left = std::max(x1, x2), right = std::min(x1 + a->w, x2 + b->w);
    int32_t top = std::max(y1, y2), bottom = std::min(y1 + a->h, y2 + b->h);
    for (int32_t y = top; y < bottom; ++y) {
        auto* rowA = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) +
                                                       static_cast<size_t>(y - y1) * a->pitch);
        auto* rowB = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) +
                                                       static_cast<size_t>(y - y2) * b->pitch);
        for (int32_t x = left; x < right; ++x)
            if ((rowA[x - x1] & 0xFFFFFF) != 0 && (rowB[x - x2] & 0xFFFFFF) != 0) return true;
    }
    return false;
}

// The anchor: a mask per sprite with one bit per pixel (bit i of a word is
// column 64 * strip + i), the words strip after strip, a row each.
struct BitMask {
    int32_t width = 0;
    int32_t height = 0;
    int32_t strips = 0;
    std::vector<uint64_t> words;
};

BitMask MaskOf(const SDL_Surface* surface) {
    BitMask mask{surface->w, surface->h, (surface->w + 63) / 64, {}};
    mask.words.assign(static_cast<size_t>(mask.strips) * mask.height, 0);
    for (int32_t y = 0; y < mask.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                      static_cast<size_t>(y) * surface->pitch);
        for (int32_t x = 0; x < mask.width; ++x)
            if (row[x] & 0xFFFFFF)
                mask.words[static_cast<size_t>(x / 64) * mask.height + y] |= uint64_t{1}
                                                                             << (x % 64);
    }
    return mask;
}

// 64 bits of a row of the mask from column `at` on; columns outside are 0.
uint64_t BitsFrom(const BitMask& mask, int32_t row, int32_t at) {
    int32_t strip = at >= 0 ? at / 64 : -1;
    int32_t shift = at - strip * 64;
    uint64_t low = strip >= 0 ? mask.words[static_cast<size_t>(strip) * mask.height + row] : 0;
    uint64_t high = strip + 1 < mask.strips
                        ? mask.words[static_cast<size_t>(strip + 1) * mask.height + row]
                        : 0;
    return shift ? (low >> shift) | (high << (64 - shift)) : low;
}

// Rectangles first; then for each strip of the first mask that the overlap
// reaches, each row: the second mask's bits under it, shifted into place, AND.
bool MaskCollision(const BitMask& a, int32_t x1, int32_t y1, const BitMask& b, int32_t x2,
                   int32_t y2) {
    if (x2 >= x1 + a.width || x2 + b.width <= x1 || y2 + b.height <= y1 || y2 >= y1 + a.height)
        return false;
    int32_t left = std::max(x1, x2) - x1, right = std::min(x1 + a.width, x2 + b.width) - x1;
    int32_t top = std::max(y1, y2), bottom = std::min(y1 + a.height, y2 + b.height);
    for (int32_t strip = left / 64; strip <= (right - 1) / 64; ++strip) {
        int32_t at = x1 + 64 * strip - x2;
        for (int32_t y = top; y < bottom; ++y)
            if (a.words[static_cast<size_t>(strip) * a.height + (y - y1)] & BitsFrom(b, y - y2, at))
                return true;
    }
    return false;
}

struct Placement {
    int32_t frame;   // of the rock
    int32_t x2, y2;  // the rock's position; the ship stays at kShipX, kShipY
};
constexpr int32_t kShipX = 40, kShipY = 189;
constexpr int32_t kMixPlacements = 4096;
constexpr int32_t kMixReach = 8;

// The rock's positions for the collision cases: a hit with the sprites well
// into each other, the near miss whose rectangles overlap most without a hit,
// apart (the rectangles do not meet), and the random mix.
enum class Contact { Hit, NearMiss, Apart, Mix };

std::vector<Placement> PlacementsFor(Contact contact) {
    const SDL_Surface* ship = world.ship.plain;
    const SDL_Surface* rock = world.rock.plain;
    if (contact == Contact::Hit)
        return {{0, kShipX + (ship->w - rock->w) / 2, kShipY + (ship->h - rock->h) / 2}};
    if (contact == Contact::Apart) return {{0, kShipX + 200, kShipY}};
    if (contact == Contact::NearMiss) {
        Placement nearMiss{0, 0, 0};
        int64_t best = -1;
        for (int32_t y2 = kShipY - rock->h + 1; y2 < kShipY + ship->h; ++y2)
            for (int32_t x2 = kShipX - rock->w + 1; x2 < kShipX + ship->w; ++x2) {
                if (PlainCollision(ship, kShipX, kShipY, rock, x2, y2)) continue;
                int64_t area =
                    int64_t{std::min(kShipX + ship->w, x2 + rock->w) - std::max(kShipX, x2)} *
                    (std::min(kShipY + ship->h, y2 + rock->h) - std::max(kShipY, y2));
                if (area > best) {
                    best = area;
                    nearMiss = Placement{0, x2, y2};
                }
            }
        return {nearMiss};
    }
    std::mt19937 random(7);
    std::vector<Placement> mix;
    for (int32_t i = 0; i < kMixPlacements; ++i) {
        int32_t frame = static_cast<int32_t>(random() % kRockFrames);
        const SDL_Surface* r = world.rocks[frame].plain;
        int32_t xs = ship->w + r->w - 1 + 2 * kMixReach, ys = ship->h + r->h - 1 + 2 * kMixReach;
        mix.push_back(
            Placement{frame, kShipX - kMixReach - r->w + 1 + static_cast<int32_t>(random() % xs),
                      kShipY - kMixReach - r->h + 1 + static_cast<int32_t>(random() % ys)});
    }
    return mix;
}

bool PlainAt(const Placement& at) {
    return PlainCollision(world.ship.plain, kShipX, kShipY, world.rocks[at.frame].plain, at.x2,
                          at.y2);
}

int32_t OursAt(const Placement& at) {
    return CheckSpritePixelCollision(kShip, kShipX, kShipY, kRock + at.frame, at.x2, at.y2);
}

struct Masks {
    BitMask ship;
    BitMask rocks[kRockFrames];
};

const Masks& TheMasks() {
    static const Masks masks = [] {
        Masks made;
        made.ship = MaskOf(world.ship.plain);
        for (int32_t frame = 0; frame < kRockFrames; ++frame)
            made.rocks[frame] = MaskOf(world.rocks[frame].plain);
        return made;
    }();
    return masks;
}

bool BitmaskAt(const Masks& masks, const Placement& at) {
    return MaskCollision(masks.ship, kShipX, kShipY, masks.rocks[at.frame], at.x2, at.y2);
}

// Runs `test` over the placements, one a time, round and round; first checks
// that it answers as the plain scan everywhere.
template <typename Test>
void Collisions(benchmark::State& state, Contact contact, Test test) {
    if (!Ready(state)) return;
    const std::vector<Placement> placements = PlacementsFor(contact);
    for (const Placement& at : placements)
        if (static_cast<bool>(test(at)) != PlainAt(at)) {
            state.SkipWithError("an answer differs from the plain scan's");
            return;
        }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(test(placements[i]));
        if (++i == placements.size()) i = 0;
    }
}

void CollisionOurs(benchmark::State& state, Contact contact) {
    Collisions(state, contact, OursAt);
}

void CollisionPlain(benchmark::State& state, Contact contact) {
    Collisions(state, contact, PlainAt);
}

void CollisionBitmask(benchmark::State& state, Contact contact) {
    if (!Ready(state)) return;
    const Masks& masks = TheMasks();
    Collisions(state, contact, [&](const Placement& at) { return BitmaskAt(masks, at); });
}

// ---- The ship's frame: a collision test, then the drawing ----

void FrameOurs(benchmark::State& state) {
    if (!Ready(state)) return;
    const Placement at = PlacementsFor(Contact::NearMiss)[0];
    for (auto _ : state) {
        benchmark::DoNotOptimize(OursAt(at));
        DrawSpriteTransparent(kShip, kShipX, kShipY);
        benchmark::ClobberMemory();
    }
}

void FrameSdl(benchmark::State& state) {
    if (!Ready(state)) return;
    const Placement at = PlacementsFor(Contact::NearMiss)[0];
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainAt(at));
        Blit(world.ship.keyed, kShipX, kShipY);
        benchmark::ClobberMemory();
    }
}

// ---- Loading ----

void LoadOurs(benchmark::State& state, int asset) {
    if (!Ready(state)) return;
    const EmbeddedAsset& file = kEmbeddedAssets[asset];
    for (auto _ : state)
        if (!LoadSpriteFromMemory(kLoaded, file.data, file.size)) {
            state.SkipWithError("the picture did not load");
            break;
        }
    ReleaseSprite(kLoaded);
}

// The loaded picture as the screen wants it: ARGB8888, black as the key.
SDL_Surface* Finish(SDL_Surface* surface) {
    SDL_SetColorKey(surface, SDL_TRUE, 0);
    return surface;
}

void LoadBmpSdl(benchmark::State& state, int asset) {
    if (!Ready(state)) return;
    const EmbeddedAsset& file = kEmbeddedAssets[asset];
    for (auto _ : state) {
        SDL_Surface* read =
            SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data, static_cast<int>(file.size)), 1);
        SDL_Surface* converted =
            read ? SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(read);
        if (!converted) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        SDL_FreeSurface(Finish(converted));
    }
}

struct MemoryReader {
    const uint8_t* data;
    size_t length;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->length - reader->at) png_error(png, "short");
    std::memcpy(out, reader->data + reader->at, count);
    reader->at += count;
}

void Quiet(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void QuietWarning(png_structp, png_const_charp) {}

// A plain libpng read straight into an ARGB8888 surface: any colour type to
// eight-bit blue, green, red and a filler byte, row by row (every pass of an
// interlaced picture).
SDL_Surface* ReadPng(const uint8_t* data, size_t length) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, QuietWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    SDL_Surface* volatile surface = nullptr;
    MemoryReader reader{data, length, 0};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    surface = NewSurface(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!surface) png_error(png, "no surface");
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(
                png,
                static_cast<png_bytep>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return Finish(surface);
}

void LoadPngPlain(benchmark::State& state, int asset) {
    if (!Ready(state)) return;
    const EmbeddedAsset& file = kEmbeddedAssets[asset];
    for (auto _ : state) {
        SDL_Surface* surface = ReadPng(file.data, file.size);
        if (!surface) {
            state.SkipWithError("the picture did not load");
            break;
        }
        SDL_FreeSurface(surface);
    }
}

void RegisterAll() {
    struct KeyedCase {
        const char* name;
        const Pair* pair;
        int32_t x, y;
    };
    // The starfield as the game draws it half-way through its scroll: 640
    // of its 1280 columns on the screen.
    const KeyedCase keyed[] = {
        {"Explosion34x34", &world.explosion, 300, 180},
        {"Ship29x21", &world.ship, kShipX, kShipY},
        {"Starfield1280x400", &world.starfield, -320, 0},
        {"Dot1x1", &world.dot, 10, 10},
    };
    for (const KeyedCase& c : keyed) {
        std::string name = std::string("Keyed/") + c.name;
        benchmark::RegisterBenchmark((name + "/Ours").c_str(), KeyedOurs, c.pair, c.x, c.y);
        benchmark::RegisterBenchmark((name + "/SDL").c_str(), KeyedSdl, c.pair, c.x, c.y);
    }
    struct BlendedCase {
        const char* name;
        const Pair* pair;
    };
    const BlendedCase blended[] = {{"Fifty16x8", &world.fifty},
                                   {"Explosion34x34", &world.explosion}};
    for (const BlendedCase& c : blended) {
        std::string name = std::string("Blended/") + c.name;
        benchmark::RegisterBenchmark((name + "/Ours").c_str(), BlendedOurs, c.pair, 200);
        benchmark::RegisterBenchmark((name + "/SDL").c_str(), BlendedSdl, c.pair, 200);
    }
    struct CollisionCase {
        const char* name;
        Contact contact;
    };
    const CollisionCase collisions[] = {{"Hit", Contact::Hit},
                                        {"NearMiss", Contact::NearMiss},
                                        {"Apart", Contact::Apart},
                                        {"Mix", Contact::Mix}};
    for (const CollisionCase& c : collisions) {
        std::string name = std::string("Collision/ShipRock") + c.name;
        benchmark::RegisterBenchmark((name + "/Ours").c_str(), CollisionOurs, c.contact);
        benchmark::RegisterBenchmark((name + "/Plain").c_str(), CollisionPlain, c.contact);
        benchmark::RegisterBenchmark((name + "/Bitmask").c_str(), CollisionBitmask, c.contact);
    }
    benchmark::RegisterBenchmark("Frame/ShipCollideThenDraw/Ours", FrameOurs);
    benchmark::RegisterBenchmark("Frame/ShipCollideThenDraw/SDL", FrameSdl);
    benchmark::RegisterBenchmark("Load/BmpExplosion34x34/Ours", LoadOurs, kAssetFirstExplosion);
    benchmark::RegisterBenchmark("Load/BmpExplosion34x34/SDL", LoadBmpSdl, kAssetFirstExplosion);
    benchmark::RegisterBenchmark("Load/PngShip29x21/Ours", LoadOurs, kAssetShip);
    benchmark::RegisterBenchmark("Load/PngShip29x21/libpng", LoadPngPlain, kAssetShip);
    benchmark::RegisterBenchmark("Load/PngLogo185x28/Ours", LoadOurs, kAssetLogo);
    benchmark::RegisterBenchmark("Load/PngLogo185x28/libpng", LoadPngPlain, kAssetLogo);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SetUpWorld();
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDownWorld();
    return 0;
}
