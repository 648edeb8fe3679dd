/*
 * Keeps stretched copies keyed by source Id and size, and drops those that a frame did not use.
 * Find answers hits; on a miss, SeenAgain and Fits tell whether a copy is worth making and handing
 * to Add. EndFrame has to close each frame, since it ages both the copies and the seen sizes.
 */
#include "platform/render/StretchedCopies.h"

namespace eng {

const Texture* StretchedCopies::Find(const Texture& source, int w, int h) {
    auto it = m_copies.find({source.Id(), w, h});
    if (it == m_copies.end()) return nullptr;
    it->second.used = true;
    return it->second.copy.get();
}

std::optional<int> StretchedCopies::OpaqueInset(const Texture& source, int w, int h) const {
    auto it = m_copies.find({source.Id(), w, h});
    return it == m_copies.end() ? std::nullopt : it->second.opaqueInset;
}

void StretchedCopies::SetOpaqueInset(const Texture& source, int w, int h, int inset) {
    if (auto it = m_copies.find({source.Id(), w, h}); it != m_copies.end()) it->second.opaqueInset = inset;
}

bool StretchedCopies::SeenAgain(const Texture& source, int w, int h) {
    const Key key{source.Id(), w, h};
    m_seen.insert(key);
    return m_seenBefore.count(key) != 0;
}

bool StretchedCopies::Fits(int w, int h) const {
    return m_bytes + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 <= m_budget;
}

// Does not check the budget itself, so Fits has to be asked first. A copy under the same key is
// replaced, its bytes taken off before the new ones are counted.
void StretchedCopies::Add(const Texture& source, TexturePtr copy) {
    if (!copy) return;
    Held& held = m_copies[{source.Id(), copy->Width(), copy->Height()}];
    if (held.copy) m_bytes -= held.copy->Bytes();
    m_bytes += copy->Bytes();
    held = {std::move(copy), true, std::nullopt};
}

void StretchedCopies::EndFrame() {
    // This frame's sizes become the ones SeenAgain compares with.
    m_seenBefore.swap(m_seen);
    m_seen.clear();
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            m_bytes -= it->second.copy->Bytes();
            it = m_copies.erase(it);
        }
    }
}

void StretchedCopies::Clear() {
    m_copies.clear();
    m_seen.clear();
    m_seenBefore.clear();
    m_bytes = 0;
}

} // namespace eng
