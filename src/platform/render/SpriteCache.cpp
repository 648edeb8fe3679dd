/*
 * Turns SVG text into textures at stepped sizes and keeps them in a recency list with an index by
 * key. A lookup parses the sprite's file on first use, picks a long side, forms a key from name
 * and size, and then finds, makes or queues that raster. Jobs go under m_mutex from m_jobs through
 * m_inHand to m_done, and workers stay within that shared state. The sources, the list, the index
 * and texture creation are used without the lock, so they need one calling thread. Collect() is
 * the step that turns finished surfaces into held textures.
 */
#include "platform/render/SpriteCache.h"

#include "platform/Log.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderDevice.h"
#include "platform/storage/AssetsFolder.h"

#include <SDL.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

// An SVG length in pixels ("24", "24px", "18pt", "10mm"); nothing for
// percentages and junk, so the viewBox decides.
std::optional<float> Length(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    // strtof accepts "inf" and "nan", so finiteness is tested too. Zero must not pass, because the
    // natural size is a divisor later.
    if (end == text || !std::isfinite(v) || v <= 0) return std::nullopt;
    const std::string_view unit(end);
    if (unit.empty() || unit == "px") return v;
    // Units follow 96 pixels to the inch: "18pt" gives 18 * 96 / 72 = 24.
    if (unit == "pt") return v * 96.f / 72.f;
    if (unit == "pc") return v * 16.f;
    if (unit == "mm") return v * 96.f / 25.4f;
    if (unit == "cm") return v * 96.f / 2.54f;
    if (unit == "in") return v * 96.f;
    return std::nullopt;
}

// Commas become spaces so that "0,0,24,12" and "0 0 24 12" read alike; x and y are read just to
// reach the size.
std::optional<Vec2> ViewBoxSize(const char* text) {
    if (!text) return std::nullopt;
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = ' ';
    std::istringstream in(s);
    float x, y, w, h;
    if (!(in >> x >> y >> w >> h) || !(w > 0) || !(h > 0)) return std::nullopt;
    return Vec2{w, h};
}

// An empty file still gives true with empty text; Find() then rejects it at the parse.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

} // namespace

namespace {
// A raster this small costs well under a millisecond: a frame makes it itself.
constexpr int64_t kMakeNowPixels = 32 * 1024;
// A stand-in made now while a worker makes the real one.
constexpr int64_t kCoarsePixels = 40 * 1024;
// Prefetched rasters uploaded in one frame, at most (one more may pass it).
constexpr std::size_t kTakenPerFrame = 3u << 20;

// The short side is rounded up: a 200 x 100 sprite at long side 64 counts 64 * 32 = 2048 pixels.
int64_t PixelsOf(Vec2 natural, int longSide) {
    const float n = std::max(natural.x, natural.y);
    return static_cast<int64_t>(longSide) * static_cast<int64_t>(std::ceil(longSide * std::min(natural.x, natural.y) / n));
}
} // namespace

// Gives back the bytes a dropped prefetch had reserved; urgent jobs carry 0, so they change
// nothing.
template <class Match> void SpriteCache::DropQueued(Match match) {
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if (!match(*it)) {
            ++it;
            continue;
        }
        m_prefetchBytes -= it->bytes;
        it = m_jobs.erase(it);
    }
}

// The root is taken from m_def because def has been moved from by then, which relies on m_def
// being declared before m_root.
SpriteCache::SpriteCache(RenderDevice& device, SpriteCacheDef def)
    : m_device(device), m_def(std::move(def)), m_root(m_def.assetsRoot.empty() ? AssetsFolder::Default() : m_def.assetsRoot) {
    // Made here, outside the cache's lock: the queue calls DropAllQueued under its own.
    for (int i = 0; i < m_def.workers; ++i)
        m_workers.push_back(std::make_unique<JobClient>(
            "sprites", [this] { return WorkOne(); }, JobQueue::Shared(), [this] { DropAllQueued(); }));
}

SpriteCache::~SpriteCache() { StopWorkers(); }

// m_stop makes WorkOne() refuse further jobs. Close() is called without m_mutex because the
// callbacks given to the clients take it. Surfaces left in m_done have no other owner, so they are
// freed here.
void SpriteCache::StopWorkers() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    for (auto& worker : m_workers) worker->Close();
    m_workers.clear();
    for (Done& d : m_done) SDL_FreeSurface(d.surface);
    m_done.clear();
}

void SpriteCache::DropAllQueued() {
    std::lock_guard lock(m_mutex);
    DropQueued([](const Job&) { return true; });
    // A thread in FinishPrefetch() waits for m_jobs to be empty and has to be told.
    m_finished.notify_all();
}

void SpriteCache::SetAssetsRoot(std::string root) {
    m_root = std::move(root);
    m_sources.clear();
    Clear();
}

// Raising the generation keeps a raster still in a worker's hand out of m_done. That also protects
// the zeroed m_prefetchBytes: the late job's bytes are never subtracted from it, which would wrap
// the unsigned count. Parsed sources stay, and so do their broken marks.
void SpriteCache::Clear() {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.clear();
        m_prefetchBytes = 0;
        ++m_generation;
        for (Done& d : m_done) SDL_FreeSurface(d.surface);
        m_done.clear();
    }
    m_lru.clear();
    m_index.clear();
    m_bytes = 0;
}

// Example: 300 needs the power 512, so the step is 512 / 8 = 64 and the result 320. Up to 256 the
// step stays at 32.
int SpriteCache::BucketSize(float pixels) {
    if (!(pixels > 32)) return 32; // also catches NaN
    if (pixels >= 4096) return 4096;
    const int need = static_cast<int>(std::ceil(pixels));
    int pow2 = 32;
    while (pow2 < need) pow2 *= 2;
    const int step = std::max(32, pow2 / 8);
    return std::min(4096, (need + step - 1) / step * step);
}

// The entry is inserted before the file is read, so a failure is remembered and the file is not
// read again until SetAssetsRoot(). Map nodes do not move, so the reference survives later
// insertions.
SpriteCache::Source& SpriteCache::Find(std::string_view name) {
    if (auto it = m_sources.find(name); it != m_sources.end()) return it->second;
    Source& src = m_sources[std::string(name)];
    src.path = m_root + "/art/" + std::string(name) + ".svg";

    // A broken source has no text, so callers test `broken` before they use svg; natural keeps its
    // default.
    auto fail = [&](const std::string& why) {
        Log::Error("SpriteCache: sprite '" + std::string(name) + "' (" + src.path + ") " + why +
                   "; drawing a placeholder");
        src.broken = true;
        src.svg.reset();
    };
    std::string text;
    if (!ReadFile(src.path, text)) {
        fail("is missing");
        return src;
    }
    src.svg = std::make_shared<const std::string>(std::move(text));
    pugi::xml_document doc;
    // load_buffer parses a copy, which leaves the shared text intact for rasterising.
    const pugi::xml_parse_result parsed = doc.load_buffer(src.svg->data(), src.svg->size());
    const pugi::xml_node svg = doc.child("svg");
    if (!parsed || !svg) {
        fail(parsed ? "has no <svg> root" : std::string("is not valid XML: ") + parsed.description());
        return src;
    }
    const auto box = ViewBoxSize(svg.attribute("viewBox").as_string(nullptr));
    const auto w = Length(svg.attribute("width").as_string(nullptr));
    const auto h = Length(svg.attribute("height").as_string(nullptr));
    // A single length takes the other side from the viewBox ratio: width 48 with viewBox "0 0 24
    // 12" gives 48 x 24. A single length without a viewBox counts as no size.
    if (w && h) src.natural = {*w, *h};
    else if (box && w) src.natural = {*w, *w * box->y / box->x};
    else if (box && h) src.natural = {*h * box->x / box->y, *h};
    else if (box) src.natural = *box;
    else fail("has neither a size nor a viewBox");
    return src;
}

Vec2 SpriteCache::NaturalSize(std::string_view name) { return Find(name).natural; }

bool SpriteCache::Loadable(std::string_view name) { return !Find(name).broken; }

// Cover the drawn size on both axes, so a stretched sprite never magnifies.
int SpriteCache::LongSideFor(const Source& src, float pixelW, float pixelH) {
    // Example: a 100 x 50 sprite drawn at 200 x 200 needs scales 2 and 4; the larger gives a long
    // side of 400, stepped up to 448. A side that is not finite counts as 0.
    const Vec2 n = src.natural;
    const float scale = std::max(std::isfinite(pixelW) ? pixelW / n.x : 0.f, std::isfinite(pixelH) ? pixelH / n.y : 0.f);
    return BucketSize(scale * std::max(n.x, n.y));
}

// The format is relied on elsewhere: GetSoon() matches the part up to '#', and Collect() reads the
// size back from behind the last one.
std::string SpriteCache::KeyOf(std::string_view name, int longSide) {
    return std::string(name) + '#' + std::to_string(longSide);
}

TexturePtr SpriteCache::Held(const std::string& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    // splice moves the node without invalidating the iterator kept in m_index. The frame stamp is
    // what MakeRoom() goes by.
    m_lru.splice(m_lru.begin(), m_lru, it->second);
    it->second->usedInFrame = m_frame;
    return it->second->texture;
}

// May block: Make() rasterises on the calling thread or waits for the worker that has this raster
// in hand.
TexturePtr SpriteCache::Get(std::string_view name, float pixelW, float pixelH) {
    Source& src = Find(name);
    if (src.broken) return Placeholder();
    return Make(name, src, LongSideFor(src, pixelW, pixelH));
}

TexturePtr SpriteCache::Ready(std::string_view name, float pixelW, float pixelH) {
    Source& src = Find(name);
    if (src.broken) return nullptr;
    const std::string key = KeyOf(name, LongSideFor(src, pixelW, pixelH));
    if (TexturePtr t = Held(key)) return t;
    Collect();
    return Held(key);
}

void SpriteCache::Prefetch(std::string_view name, float pixelW, float pixelH) {
    Source& src = Find(name);
    if (src.broken) return;
    const int longSide = LongSideFor(src, pixelW, pixelH);
    if (m_index.count(KeyOf(name, longSide))) return;
    {
        // The lock ends with this block because Queue() takes the same non-recursive mutex.
        std::lock_guard lock(m_mutex);
        const std::size_t bytes = static_cast<std::size_t>(PixelsOf(src.natural, longSide)) * 4;
        if (m_bytes + m_prefetchBytes + bytes > m_def.budgetBytes) return;
    }
    Queue(name, src, longSide, false);
}

TexturePtr SpriteCache::GetSoon(std::string_view name, float pixelW, float pixelH, bool* exact) {
    if (exact) *exact = true;
    Source& src = Find(name);
    if (src.broken) return Placeholder();
    const int longSide = LongSideFor(src, pixelW, pixelH);
    const std::string key = KeyOf(name, longSide);
    if (TexturePtr t = Held(key)) return t;
    Collect();
    if (TexturePtr t = Held(key)) return t;
    // For a square sprite, size 160 (25600 pixels) is made here and size 192 (36864) goes to a
    // worker.
    if (PixelsOf(src.natural, longSide) <= kMakeNowPixels) return Make(name, src, longSide);
    Queue(name, src, longSide, true);
    if (exact) *exact = false;
    // Another size of the sprite: the nearest larger one, else the largest.
    const std::string prefix = std::string(name) + '#';
    Raster* best = nullptr;
    for (Raster& r : m_lru) {
        if (r.key.compare(0, prefix.size(), prefix) != 0) continue;
        const bool larger = r.longSide >= longSide;
        // Wanting 320 with 256, 448 and 384 held, this ends on 384; with none as large, the
        // largest smaller one wins.
        if (!best || (larger && (best->longSide < longSide || r.longSide < best->longSide)) ||
            (!larger && best->longSide < longSide && r.longSide > best->longSide))
            best = &r;
    }
    if (best) return Held(best->key);
    // Shrinks until the raster is cheap: a square 320 goes to 224 (50176 pixels, still too many)
    // and then 160 (25600). Small sizes such as 64 would round back to themselves, but they are
    // under the limit and end the loop first.
    int coarse = longSide;
    while (coarse > 32 && PixelsOf(src.natural, coarse) > kCoarsePixels) coarse = BucketSize(coarse * 0.7f);
    // Between the two pixel limits the coarse size is the wanted size, as with a square 192.
    // Make() then takes back the job just queued, or waits for it, and the result is exact.
    if (exact) *exact = coarse == longSide;
    return Make(name, src, coarse);
}

TexturePtr SpriteCache::Make(std::string_view name, Source& src, int longSide) {
    std::string key = KeyOf(name, longSide);
    if (TexturePtr t = Held(key)) return t;
    {
        // Queued: made here instead. In a worker's hand: waited for.
        std::unique_lock lock(m_mutex);
        // Dropping comes before waiting, both under one lock, so no worker can pick the job up in
        // between.
        DropQueued([&](const Job& j) { return j.key == key; });
        m_finished.wait(lock, [&] { return !m_inHand.count(key); });
    }
    // A finished prefetch may stay in m_done when the frame's share is used up. The raster is then
    // made below, and a later Collect() frees the spare copy.
    Collect();
    if (TexturePtr t = Held(key)) return t;
    // Collect() may just have marked the source broken, if the worker failed on it.
    if (src.broken) return Placeholder();
    // Without the image library nothing is drawn, as its one error line says.
    if (!ImageLibrary::Get()) return nullptr;
    std::string error;
    SDL_Surface* surface = Rasterise(*src.svg, src.natural.x >= src.natural.y, longSide, error);
    if (!surface) {
        Log::Error("SpriteCache: sprite " + src.path + " could not be rasterised (" + error + "); drawing a placeholder");
        // The mark sticks, so later calls neither retry nor log again.
        src.broken = true;
        return Placeholder();
    }
    return Hold(std::move(key), surface, longSide);
}

// Takes ownership of the surface and frees it whether or not the upload succeeds. The room made
// first is an estimate of 4 bytes a pixel; the last MakeRoom(0) goes by the texture's own count.
TexturePtr SpriteCache::Hold(std::string key, SDL_Surface* surface, int longSide) {
    // Room first: the old rasters go before the new one is uploaded, so the
    // cache never holds its budget and a new raster (and its surface) at once.
    MakeRoom(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4);
    TexturePtr texture = m_device.CreateTexture(surface);
    SDL_FreeSurface(surface);
    if (!texture) return Placeholder();
    m_lru.push_front({key, texture, longSide, m_frame});
    m_index[std::move(key)] = m_lru.begin();
    m_bytes += texture->Bytes();
    MakeRoom(0);
    return texture;
}

void SpriteCache::Queue(std::string_view name, Source& src, int longSide, bool urgent) {
    // The library is loaded here, once, not by the workers.
    if (!ImageLibrary::Get()) return;
    std::string key = KeyOf(name, longSide);
    {
        std::lock_guard lock(m_mutex);
        if (m_inHand.count(key) ||
            std::any_of(m_done.begin(), m_done.end(), [&](const Done& d) { return d.key == key; }))
            return;
        // A frame's own needs go first; a newer size of a sprite a frame
        // asked for (a tween) replaces the older one still waiting.
        DropQueued([&](const Job& j) { return j.key == key || (urgent && j.urgent && j.name == name); });
        // Urgent jobs reserve nothing, so they count neither against the prefetch budget nor
        // towards the frame's upload share.
        const std::size_t bytes = urgent ? 0 : static_cast<std::size_t>(PixelsOf(src.natural, longSide)) * 4;
        m_prefetchBytes += bytes;
        Job job{key, std::string(name), src.svg, src.natural.x >= src.natural.y, longSide, urgent, m_generation, bytes};
        if (urgent) m_jobs.push_front(std::move(job));
        else m_jobs.push_back(std::move(job));
    }
    // Called after m_mutex is released: the queue calls DropAllQueued() under its own lock, so
    // taking the two in the opposite order could deadlock.
    for (auto& worker : m_workers) worker->Wake();
}

void SpriteCache::Collect() {
    std::vector<Done> done;
    {
        std::lock_guard lock(m_mutex);
        if (m_done.empty()) return;
        // What a frame asked for comes in at once, prefetches a few a frame.
        std::vector<Done> later;
        for (Done& d : m_done) {
            if (!d.urgent && m_takenThisFrame >= kTakenPerFrame) {
                later.push_back(std::move(d));
                continue;
            }
            // A prefetch counts against the budget until it is taken in.
            m_takenThisFrame += d.bytes;
            m_prefetchBytes -= d.bytes;
            done.push_back(std::move(d));
        }
        m_done.swap(later);
    }
    // Uploads run without the lock, so workers can go on handing in rasters.
    for (Done& d : done) {
        auto it = m_sources.find(d.name);
        // The source may be gone or broken, or the raster may have been made by Make() meanwhile;
        // the surface is still owned here and must be freed.
        if (it == m_sources.end() || it->second.broken || m_index.count(d.key)) {
            SDL_FreeSurface(d.surface);
            continue;
        }
        Source& src = it->second;
        if (!d.surface) {
            Log::Error("SpriteCache: sprite " + src.path + " could not be rasterised (" + d.error +
                       "); drawing a placeholder");
            src.broken = true;
            continue;
        }
        const int longSide = std::stoi(d.key.substr(d.key.rfind('#') + 1));
        Hold(d.key, d.surface, longSide);
    }
}

void SpriteCache::FinishPrefetch() {
    {
        std::unique_lock lock(m_mutex);
        if (m_workers.empty()) {
            for (Job& job : m_jobs) {
                Done done{job.key, job.name, nullptr, {}, job.generation, job.urgent, job.bytes};
                done.surface = Rasterise(*job.svg, job.wide, job.longSide, done.error);
                m_done.push_back(std::move(done));
            }
            m_jobs.clear();
        }
        // Without workers this passes at once, as both containers are empty.
        m_finished.wait(lock, [&] { return m_jobs.empty() && m_inHand.empty(); });
    }
    // All of it, now, a frame's share after another.
    for (;;) {
        // With the share reset, a pass takes at least one raster, so the loop ends.
        m_takenThisFrame = 0;
        Collect();
        std::lock_guard lock(m_mutex);
        if (m_done.empty()) break;
    }
}

bool SpriteCache::WorkOne() {
    std::unique_lock lock(m_mutex);
    if (m_stop || m_jobs.empty()) return false;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // Entered under the same lock as the pop, so a waiter never finds the key neither queued nor
    // in hand while its raster is unfinished.
    m_inHand.insert(job.key);
    lock.unlock();
    Done done{job.key, job.name, nullptr, {}, job.generation, job.urgent, job.bytes};
    done.surface = Rasterise(*job.svg, job.wide, job.longSide, done.error);
    lock.lock();
    // Leaving m_inHand and entering m_done happen under one lock, so Make() finds the raster when
    // it wakes.
    m_inHand.erase(job.key);
    if (job.generation == m_generation) m_done.push_back(std::move(done));
    else SDL_FreeSurface(done.surface);
    m_finished.notify_all();
    return !m_jobs.empty();
}

SDL_Surface* SpriteCache::Rasterise(const std::string& svg, bool wide, int longSide, std::string& error) {
    // One side given: SDL_image keeps the aspect and sizes the other.
    const ImageLibrary* image = ImageLibrary::Get();
    if (!image) {
        error = "no image library"; // told once by the loader
        return nullptr;
    }
    // The stream reads the text in place; a job's shared pointer keeps that text alive even if its
    // source is forgotten.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? image->LoadSizedSVG_RW(rw, wide ? longSide : 0, wide ? 0 : longSide) : nullptr;
    // The sized SVG loader leaves the stream open, so it is closed here.
    if (rw) SDL_RWclose(rw);
    if (!surface) error = SDL_GetError();
    return surface;
}

void SpriteCache::MakeRoom(std::size_t incoming) {
    // The newest raster always stays, even alone over budget: with nothing
    // incoming the front one is kept; before an upload all may go. Rasters a
    // frame is showing stay up to three budgets' worth.
    const std::size_t keep = incoming ? 0 : 1;
    while (m_lru.size() > keep && m_bytes + incoming > m_def.budgetBytes) {
        Raster& last = m_lru.back();
        // With m_frame at 10, stamps 9 and 10 count as shown. Before the first NewFrame() nothing
        // does, and the plain budget holds.
        const bool shown = m_frame > 0 && last.usedInFrame + 1 >= m_frame;
        // Stopping is enough, since the rasters further forward were used at least as recently.
        // With a 12 MiB budget, shown rasters may reach 36 MiB.
        if (shown && m_bytes + incoming <= 3 * m_def.budgetBytes) break;
        m_bytes -= last.texture->Bytes();
        m_index.erase(last.key);
        m_lru.pop_back();
    }
}

// If creation fails the result is null, and the next call tries again.
const TexturePtr& SpriteCache::Placeholder() {
    if (m_placeholder) return m_placeholder;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        m_placeholder = m_device.CreateTexture(s);
        SDL_FreeSurface(s);
    }
    return m_placeholder;
}

TexturePtr SpriteCache::Picture(const std::shared_ptr<const PixelImage>& picture) {
    // Entries are keyed by address, and a new picture may get the address of a freed one. Sweeping
    // expired entries before the lookup keeps it from getting the old texture.
    for (auto it = m_pictures.begin(); it != m_pictures.end();)
        it = it->second.source.expired() ? m_pictures.erase(it) : std::next(it);
    if (!picture || picture->Empty()) return Placeholder();
    if (auto found = m_pictures.find(picture.get()); found != m_pictures.end()) return found->second.texture;
    // The surface wraps the picture's pixels without copying, so freeing it leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture->Bytes().data()),
                                                        picture->Width(), picture->Height(), 32,
                                                        picture->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("SpriteCache: cannot wrap a picture (") + SDL_GetError() + ")");
        return Placeholder();
    }
    TexturePtr texture = m_device.CreateTexture(s);
    SDL_FreeSurface(s);
    if (!texture) return Placeholder();
    // The weak pointer does not keep the picture alive; these textures are not counted in m_bytes.
    m_pictures[picture.get()] = PictureEntry{picture, texture};
    return texture;
}

TexturePtr SpriteCache::LoadImageBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        Log::Error("SpriteCache: no image bytes to decode");
        return nullptr;
    }
    const ImageLibrary* image = ImageLibrary::Get();
    if (!image) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the loader close the stream, on failure too, so there is no SDL_RWclose here.
    SDL_Surface* surface = rw ? image->Load_RW(rw, 1) : nullptr;
    if (!surface) {
        Log::Error("SpriteCache: cannot decode a " + std::to_string(bytes.size()) + "-byte image (" +
                   SDL_GetError() + ")");
        return nullptr;
    }
    TexturePtr texture = m_device.CreateTexture(surface);
    SDL_FreeSurface(surface);
    return texture;
}

} // namespace eng
