#pragma once
// Sprites stretched once to the size they are drawn at, for the software
// renderer. It draws an upright quad of a whole texture as a scaled copy:
// each time it stretches the texture into a fresh surface and blends that on.
// A copy stretched ahead is blended on one to one instead, which gives the
// same pixels at half the cost or less. Copies not drawn in the last frame
// are let go, so a sprite whose size is tweened keeps none.
#include "platform/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace eng {

class StretchedCopies {
public:
    /// `budgetBytes` caps the memory the copies hold (4 bytes a texel).
    explicit StretchedCopies(std::size_t budgetBytes) : m_budget(budgetBytes) {}

    /// The copy of `source` stretched to w x h, if one is held; marks it used.
    const Texture* Find(const Texture& source, int w, int h);
    /// How far in from its edges that copy is wholly opaque, in texels, once
    /// told by SetOpaqueInset; -1 when not opaque, nullopt when unknown.
    std::optional<int> OpaqueInset(const Texture& source, int w, int h) const;
    void SetOpaqueInset(const Texture& source, int w, int h, int inset);
    /// Notes that `source` is drawn at w x h now; true when it was in the
    /// frame before too. A copy is made only for a size seen twice: a sprite
    /// whose size is tweened would use each copy once.
    bool SeenAgain(const Texture& source, int w, int h);
    /// Whether a w x h copy fits in the budget now.
    bool Fits(int w, int h) const;
    /// Holds `copy` as `source` stretched to its size.
    void Add(const Texture& source, TexturePtr copy);
    /// Lets go of the copies not used since the last call.
    void EndFrame();
    void Clear();

    std::size_t BytesUsed() const { return m_bytes; }
    std::size_t Count() const { return m_copies.size(); }

private:
    struct Held {
        TexturePtr copy;
        bool used = true;
        std::optional<int> opaqueInset;
    };
    using Key = std::tuple<uint64_t, int, int>;

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::map<Key, Held> m_copies;
    std::set<Key> m_seen, m_seenBefore;
};

} // namespace eng
