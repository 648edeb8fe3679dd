#pragma once
// SVG sprites from the assets folder (art/NAME.svg), rasterised at the size
// they are drawn at, rounded up to a size step so a zoom tween reuses a few
// rasters instead of making one a frame. Least recently used rasters are
// dropped past a memory budget; callers may hold a texture across eviction.
// Workers rasterise ahead of use what a screen is about to show, and a frame
// that must not stall draws a stand-in while its raster is being made.
#include "platform/Math.h"
#include "platform/JobQueue.h"
#include "platform/render/Texture.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace eng {

class PixelImage;
class RenderDevice;

struct SpriteCacheDef {
    /// texture memory kept for rasters, bytes; a screen of the game draws
    /// under 10 MiB of them (the home screen, over the map, the most), so
    /// this keeps the screen in view and part of the next one warm (headless
    /// drawing holds up to 6 MiB more of them stretched to their drawn size)
    std::size_t budgetBytes = 12u << 20;
    /// folder holding art/; empty takes AssetsFolder::Default()
    std::string assetsRoot{};
    /// threads rasterising ahead of use, started with the first queued raster;
    /// 0 leaves queued rasters to FinishPrefetch() (tests)
    int workers = 2;
};

class SpriteCache {
public:
    explicit SpriteCache(RenderDevice& device, SpriteCacheDef def = {});
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// Changes the assets folder and forgets everything loaded from the old one.
    void SetAssetsRoot(std::string root);
    const std::string& AssetsRoot() const { return m_root; }

    /// Sprite `name` (art/NAME.svg under the assets root) rasterised to cover
    /// pixelW x pixelH. A missing or broken file gives the magenta placeholder,
    /// with one error naming the file; without the image library (logged once
    /// by its loader) the result is null and the sprite is not drawn.
    TexturePtr Get(std::string_view name, float pixelW, float pixelH);
    /// What a frame that must not stall draws: Get() when the raster is held
    /// or cheap to make now. Else a worker makes it while this returns
    /// another size of the sprite held already, or a coarse raster made now
    /// (about a 200 x 200 one), with `exact` false.
    TexturePtr GetSoon(std::string_view name, float pixelW, float pixelH, bool* exact = nullptr);
    /// The raster when it is held (a worker's finished one taken in), else
    /// null: never rasterises.
    TexturePtr Ready(std::string_view name, float pixelW, float pixelH);
    /// Queues the raster for a worker unless it is held or queued already,
    /// or would not fit the budget beside what is held and queued: a guess
    /// at what is shown next never pushes out what is shown now.
    void Prefetch(std::string_view name, float pixelW, float pixelH);
    /// Takes in what the workers finished: all a frame asked for, and
    /// prefetched rasters up to a few MiB a frame (their upload costs the
    /// frame too).
    void Collect();
    /// Waits until the workers have nothing queued or in hand (without
    /// workers, makes what is queued), then Collect()s.
    void FinishPrefetch();
    /// Starts a frame. Rasters used in this frame or the last are kept past
    /// the budget (up to three times it): dropping one a screen still shows
    /// only makes it again on the next frame.
    void NewFrame() {
        ++m_frame;
        m_takenThisFrame = 0;
    }
    /// The SVG's own size (width/height, else its viewBox); 100 x 100 when unreadable.
    Vec2 NaturalSize(std::string_view name);
    /// False when the sprite's file is missing or broken.
    bool Loadable(std::string_view name);

    /// Decodes PNG/JPEG bytes (a downloaded picture); null with an error on bad bytes.
    TexturePtr LoadImageBytes(std::span<const std::uint8_t> bytes);
    const TexturePtr& Placeholder();
    /// The texture of a decoded picture, made once per picture while it lives.
    TexturePtr Picture(const std::shared_ptr<const PixelImage>& picture);

    /// The raster's long side for a sprite drawn `pixels` long: a multiple of a
    /// step that grows with the size (at most 1/8 of it), capped at 4096.
    static int BucketSize(float pixels);

    std::size_t BytesUsed() const { return m_bytes; }
    std::size_t RasterCount() const { return m_lru.size(); }
    void Clear();

private:
    struct Source {
        std::string path;
        // file text, kept for re-rasterising at other sizes (on workers too)
        std::shared_ptr<const std::string> svg;
        Vec2 natural{100, 100};
        bool broken = false;
    };
    struct Raster {
        std::string key;
        TexturePtr texture;
        int longSide = 0;
        uint64_t usedInFrame = 0;
    };
    struct Job {
        std::string key, name;
        std::shared_ptr<const std::string> svg;
        bool wide = true;
        int longSide = 0;
        bool urgent = false; ///< asked for by a frame (a newer size of the sprite replaces it)
        uint64_t generation = 0;
        std::size_t bytes = 0;
    };
    struct Done {
        std::string key, name;
        SDL_Surface* surface = nullptr; ///< null: the raster failed
        std::string error;
        uint64_t generation = 0;
        bool urgent = false;
        std::size_t bytes = 0;
    };

    Source& Find(std::string_view name);
    static int LongSideFor(const Source& src, float pixelW, float pixelH);
    static std::string KeyOf(std::string_view name, int longSide);
    /// The held raster of `key`, marked used; null when not held.
    TexturePtr Held(const std::string& key);
    /// Held() or the raster made now, waiting for a worker that has it in hand.
    TexturePtr Make(std::string_view name, Source& src, int longSide);
    /// Uploads a raster and holds it; the placeholder (logged) on failure.
    TexturePtr Hold(std::string key, SDL_Surface* surface, int longSide);
    void Queue(std::string_view name, Source& src, int longSide, bool urgent);
    /// The sprite rasterised to `longSide`, for the caller to free; null on
    /// failure, with the reason in `error`. Any thread.
    static SDL_Surface* Rasterise(const std::string& svg, bool wide, int longSide, std::string& error);
    /// Drops least recently used rasters until `incoming` more bytes fit the budget.
    void MakeRoom(std::size_t incoming);
    /// Drops queued jobs that match, under the lock.
    template <class Match> void DropQueued(Match match);
    /// One queued raster made on a worker; true while more are queued.
    bool WorkOne();
    /// The queue stopped: what is queued goes (under the queue's lock).
    void DropAllQueued();
    void StopWorkers();

    RenderDevice& m_device;
    SpriteCacheDef m_def;
    std::string m_root;
    std::map<std::string, Source, std::less<>> m_sources;
    std::list<Raster> m_lru; // most recent first
    std::unordered_map<std::string, std::list<Raster>::iterator> m_index;
    std::size_t m_bytes = 0;
    TexturePtr m_placeholder;
    struct PictureEntry {
        std::weak_ptr<const PixelImage> source;
        TexturePtr texture;
    };
    std::map<const PixelImage*, PictureEntry> m_pictures;
    uint64_t m_frame = 0;
    std::size_t m_takenThisFrame = 0; ///< prefetched bytes uploaded in this frame

    // Shared with the workers.
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::deque<Job> m_jobs;
    std::set<std::string> m_inHand;
    std::vector<Done> m_done;
    std::size_t m_prefetchBytes = 0; ///< queued and in hand, prefetched
    bool m_stop = false;
    uint64_t m_generation = 0; ///< bumped by Clear(); an older job's raster is dropped
    // The application's job queue lends the workers: one client each, so
    // that as many rasters as workers are made at once.
    std::vector<std::unique_ptr<JobClient>> m_workers;
};

} // namespace eng
