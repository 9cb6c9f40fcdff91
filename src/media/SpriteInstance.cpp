// Advancing an animation's clock and drawing its current step: plain, clipped and tiled.
#include "media/SpriteInstance.h"
#include "media/SpriteCollection.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"

namespace {

// Clipping works by cutting the source rectangle and moving the position, never by a scissor,
// so clipped panels look the same on every renderer.
void DrawStepClipped(const SpriteCollection& coll, const AnimationFrame& step, float x, float y,
                     uint32_t colour, const plat::RectI& clip) {
    // The clip's right and bottom edges are exclusive, so a rectangle of zero or negative size
    // draws nothing.
    if (!g_pSprite || clip.left >= clip.right || clip.top >= clip.bottom) return;
    for (int32_t idx : step.modules) {
        const FrameModule& fm = *coll.m_frameModules[idx];
        plat::Texture* texture = coll.m_images[fm.imageIdx]->texture.get();
        if (!texture) continue;
        plat::RectI src = fm.source;
        // The cast drops the fraction toward zero: x = 10.7 with OX = 5 gives 15. Clipped pieces
        // thus sit on whole pixels, while DrawStep passes the fraction on.
        int left = static_cast<int>(x + static_cast<float>(fm.OX));
        int top = static_cast<int>(y + static_cast<float>(fm.OY));
        const int right = left + (src.right - src.left);
        const int bottom = top + (src.bottom - src.top);
        // Merely touching an edge counts as outside. Whatever passes overlaps the clip by at least
        // one pixel, so the cuts below cannot empty or invert src.
        if (right <= clip.left || left >= clip.right || bottom <= clip.top || top >= clip.bottom) continue;
        if (right > clip.right) src.right -= right - clip.right;
        if (bottom > clip.bottom) src.bottom -= bottom - clip.bottom;
        // With left = 90, clip.left = 100 and a source of 0 .. 32, src.left becomes 10 and the
        // remaining 22 pixels are drawn at 100. The source is cut first, because the cut needs the
        // old left.
        if (left < clip.left) { src.left += clip.left - left; left = clip.left; }
        if (top < clip.top) { src.top += clip.top - top; top = clip.top; }
        const plat::Vec3 position{static_cast<float>(left), static_cast<float>(top), 0.0f};
        g_pSprite->Draw(texture, &src, nullptr, &position, colour);
    }
}

} // namespace

SpriteInstance::SpriteInstance(int anim_, float x_, float y_) : anim(anim_), x(x_), y(y_) {}

// Starts the animation afresh, and is the way here to set a finished instance going again, as
// Update returns at once in that state.
void SpriteInstance::Set(int anim_, float x_, float y_, int frame_, uint32_t colour_) {
    anim = anim_;
    x = x_;
    y = y_;
    frame = frame_;
    colour = colour_;
    time = 0.0f;
    state = ANIM_STATE_NEW;
}

void SpriteInstance::SetInt(int anim_, int x_, int y_, int frame_, uint32_t colour_) {
    Set(anim_, static_cast<float>(x_), static_cast<float>(y_), frame_, colour_);
}

// Advances by at most one step per call, however large dt is, and returns the new state so the
// caller can react to a step, a loop or the end.
int SpriteInstance::Update(SpriteCollection* coll, float dt, bool applyMove) {
    if (state == ANIM_STATE_FINISHED) return state;
    const AnimationFrame* step = coll ? coll->FindStep(anim, frame) : nullptr;
    if (!step) {
        // An unknown animation (GetAnimIdx gave -1) or an empty one: stop it once, with a note,
        // rather than read outside the lists every frame.
        LogMessageW(u"SpriteInstance::Update: animation %d has no step %d\n", anim, frame);
        state = ANIM_STATE_FINISHED;
        return state;
    }
    time += dt;
    state = ANIM_STATE_RUNNING;
    // The duration is compared in double against the float clock, so 3 hundredths are not
    // reached by a single float 0.03.
    if (static_cast<double>(step->Duration) / 100.0 <= static_cast<double>(time)) {
        state = ANIM_STATE_STEPPED;
        // The move belongs to the step being left, so it is applied on leaving, also when the
        // animation loops or finishes.
        if (applyMove) {
            x += static_cast<float>(step->DX);
            y += static_cast<float>(step->DY);
        }
        // The surplus is carried over to keep the average speed: a step of 10 hundredths left at
        // 0.12 starts the next one at 0.02.
        time = static_cast<float>(time - step->Duration / 100.0);
        ++frame;
        const Animation& a = *coll->m_animations[anim];
        if (frame >= a.frameCount) {
            if (a.Flags & ANIM_FLAG_LOOP) {
                frame = 0;
                state = ANIM_STATE_LOOPED;
            } else {
                // Stays on the last step, so a finished animation goes on being drawn. FindStep
                // succeeded above, so there is at least one step and the result is never -1.
                frame = a.frameCount - 1;
                state = ANIM_STATE_FINISHED;
            }
        }
    }
    return state;
}

void SpriteInstance::Draw(SpriteCollection* coll) const {
    SpriteCollection::DrawFrame(coll, x, y, anim, frame, colour);
}

void SpriteInstance::DrawClipped(SpriteCollection* coll, const plat::RectI* clip) const {
    if (!coll || !clip) return;
    if (const AnimationFrame* step = coll->FindStep(anim, frame)) DrawStepClipped(*coll, *step, x, y, colour, *clip);
}

void SpriteInstance::DrawClippedXYWH(SpriteCollection* coll, const CRectXYWH* clip) const {
    if (!clip) return;
    // Width and height become exclusive edges: x = 10 and w = 50 give 10 .. 60.
    const plat::RectI rect{clip->x, clip->y, clip->x + clip->w, clip->y + clip->h};
    DrawClipped(coll, &rect);
}

// Fills an area with copies of the current step: whole tiles unclipped, then cut pieces along the
// right and bottom. A width or height of 0 or less means one tile in that direction.
void SpriteInstance::DrawTiled(SpriteCollection* coll, int width, int height) const {
    if (!coll) return;
    const AnimationFrame* step = coll->FindStep(anim, frame);
    if (!step) return;
    const CRectXYWH& tile = step->bounds;
    // Checked before the divisions: a frame without modules has a tile of -200000.
    if (tile.w <= 0 || tile.h <= 0) return;
    const int areaW = width > 0 ? width : tile.w;
    const int areaH = height > 0 ? height : tile.h;
    // An area of 100 x 70 with 32 x 32 tiles gives 3 columns and 2 rows, with 4 and 6 pixels left
    // over: 6 whole tiles, 2 pieces at the right and 4 at the bottom.
    const int cols = areaW / tile.w;
    const int rows = areaH / tile.h;
    const int restW = areaW - cols * tile.w;
    const int restH = areaH - rows * tile.h;
    // The area begins at the tile's own corner, which differs from (x, y) when the modules have
    // offsets.
    const plat::RectI clip{static_cast<int>(x + static_cast<float>(tile.x)),
                           static_cast<int>(y + static_cast<float>(tile.y)),
                           static_cast<int>(x + static_cast<float>(tile.x + areaW)),
                           static_cast<int>(y + static_cast<float>(tile.y + areaH))};
    // The area is smaller than a tile both ways, so one cut copy covers it.
    if (cols == 0 && rows == 0) {
        DrawStepClipped(*coll, *step, x, y, colour, clip);
        return;
    }
    const float tw = static_cast<float>(tile.w);
    const float th = static_cast<float>(tile.h);
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) coll->DrawStep(*step, x + i * tw, y + j * th, colour);
    if (restW > 0)
        for (int j = 0; j < rows; ++j) DrawStepClipped(*coll, *step, x + cols * tw, y + j * th, colour, clip);
    if (restH > 0)   // cols + 1 pieces: the last one is the corner
        for (int i = 0; i <= cols; ++i) DrawStepClipped(*coll, *step, x + i * tw, y + rows * th, colour, clip);
}
