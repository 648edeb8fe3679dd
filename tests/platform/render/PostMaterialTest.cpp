/*
 * Checks the blur material and the scaled copy used for effects on a finished picture. A source
 * target is painted, a pass writes it to a second target, and that one is read back. The targets
 * come from the device's pool, so the device must outlive them.
 */
#include "platform/render/PostMaterial.h"

#include "RenderTestSupport.h"

using namespace eng;
using eng::test::Headless;
using eng::test::Near;

namespace {
// A black picture with one white column at x = 16.
RenderTarget* Column(RenderDevice& d, int w, int h) {
    RenderTarget* t = d.AcquireTarget(w, h);
    d.SetTarget(t);
    d.Clear(Color::Black());
    d.DrawRect({.rect = {16, 0, 1, float(h)}, .color = Color::White()});
    d.SetTarget(nullptr);
    return t;
}
// Only the current target can be read, hence the switch around ReadPixels.
PixelImage Read(RenderDevice& d, RenderTarget* t) {
    d.SetTarget(t);
    PixelImage p = d.ReadPixels();
    d.SetTarget(nullptr);
    return p;
}
} // namespace

TEST(PostMaterial, OnlyTheBlurShaderIsKnown) {
    auto d = Headless(32, 32);
    ASSERT_TRUE(d);
    EXPECT_TRUE(PostMaterial::Create(*d, PostMaterial::kDirectionalBlur));
    EXPECT_FALSE(PostMaterial::Create(*d, "Hidden/NoSuchShader"));
    EXPECT_FALSE(PostMaterial::Create(*d, ""));
}

TEST(PostMaterial, ZeroOffsetsCopyThePicture) {
    auto d = Headless(32, 32);
    auto m = PostMaterial::Create(*d, PostMaterial::kDirectionalBlur);
    RenderTarget* src = Column(*d, 32, 32);
    RenderTarget* dst = d->AcquireTarget(32, 32);
    // With no offset, all taps fall on the same texel, so the result equals the source only if the
    // weights add up to one.
    m->SetVector("_offsets", {0, 0, 0, 0});
    m->Blit(*d, *src, *dst);
    PixelImage p = Read(*d, dst);
    EXPECT_TRUE(Near(p.At(16, 10), Color::White()));
    EXPECT_TRUE(Near(p.At(15, 10), Color::Black()));
    EXPECT_TRUE(Near(p.At(17, 10), Color::Black()));
}

TEST(PostMaterial, OffsetsSpreadAlongTheirDirectionOnly) {
    auto d = Headless(32, 32);
    auto m = PostMaterial::Create(*d, PostMaterial::kDirectionalBlur);
    RenderTarget* src = Column(*d, 32, 32);
    RenderTarget* dst = d->AcquireTarget(32, 32);
    // Along y: a vertical column stays as it is.
    m->SetVector("_offsets", {0, 1, 0, 0});
    m->Blit(*d, *src, *dst);
    EXPECT_TRUE(Near(Read(*d, dst).At(15, 10), Color::Black()));
    // Along x: the column spreads to its neighbours, five taps of a fifth each.
    m->SetVector("_offsets", {1, 0, 0, 0});
    m->Blit(*d, *src, *dst);
    PixelImage p = Read(*d, dst);
    // The taps lie at -2 to 2 texels, so the white column reaches x 14 to 18 with 0.2 each. At 16
    // this also shows that the pass replaced the earlier result.
    for (int x : {14, 15, 16, 17, 18}) EXPECT_NEAR(p.At(x, 10).r, 0.2f, 0.03f) << "x " << x;
    EXPECT_TRUE(Near(p.At(12, 10), Color::Black()));
    EXPECT_NEAR(p.At(16, 10).a, 1.f, 0.01f) << "the picture stays opaque";
}

TEST(PostMaterial, CopyScalesToTheDestination) {
    auto d = Headless(32, 32);
    RenderTarget* src = d->AcquireTarget(32, 32);
    d->SetTarget(src);
    d->Clear(Color::Bytes(200, 40, 40));
    d->SetTarget(nullptr);
    // The picture shrinks by eight; one flat colour makes the expected value independent of the
    // filter.
    RenderTarget* small = d->AcquireTarget(4, 4);
    PostMaterial::Copy(*d, *src, small);
    EXPECT_TRUE(Near(Read(*d, small).At(2, 2), Color::Bytes(200, 40, 40)));
    EXPECT_EQ(d->CurrentTarget(), nullptr) << "the current target is put back";
}
