// Frames: the device records a frame's clears and draws as they come and draws them when the
// frame is shown or its pixels are read, straight into a window of the frame's size when the
// frame needs no depth, else into the offscreen frame that is then scaled into the window. A
// frame that is the one shown last again is neither drawn nor swapped; the last frame can be
// drawn once more offscreen when its picture is asked for after it went to the window only.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "platform/GfxDeviceImpl.h"
#include "platform/Texture.h"

namespace plat {

HRESULT Device::Clear(uint32_t argb, float z) {
    DrawDeferred();
    if (!m_impl->gl) return S_OK;
    Impl& d = *m_impl;
    // Everything recorded before is covered by the clear, drawn or not: the frame starts here.
    // (A frame whose pixels were read has drawn what it recorded; its record would otherwise
    // grow with every frame of a program that reads its pictures back and never shows them.)
    d.cur.Reset();
    RecordedCommand& c = d.Record(RecordedCommand::Kind::Clear);
    c.argb = argb;
    c.z = z;
    c.count = d.shortcuts ? 1 : 0;
    d.cur.Key(argb);
    d.cur.Key(z);
    d.cur.Key(c.count);
    return S_OK;
}

void Device::Impl::MakeClear(uint32_t argb, float z, bool fast) {
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
    if (fast) {
        BindFrame(false);
        glClear(GL_COLOR_BUFFER_BIT);
        depthClearPending = true;
        pendingDepth = std::clamp(z, 0.0f, 1.0f);
        depthCleared = RectI{};
        return;
    }
    BindFrame(true);
    depthClearPending = false;
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    // A clear reaches the whole depth buffer whatever the write state says.
    if (!shadow.depthMask) {
        glDepthMask(GL_TRUE);
        shadow.depthMask = true;
        glStatesDirty = true;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

HRESULT Device::BeginScene() {
    if (m_impl->inScene) return E_FAIL;
    m_impl->inScene = true;
    return S_OK;
}

HRESULT Device::EndScene() {
    if (!m_impl->inScene) return E_FAIL;
    m_impl->inScene = false;
    return S_OK;
}

void Device::SubmitQueued() {
    if (m_deferred) m_deferred->DrawDeferredEarly();
    if (!m_impl->gl) return;
    Impl& d = *m_impl;
    // A frame already unlike the last one is drawn whatever follows: the rasteriser starts on
    // it now. One still like it waits, as it may not be drawn at all.
    if (d.cur.made < d.cur.commands.size() && !(d.cur.startsWithClear && d.cur.SameSoFar(d.last))) d.MakePending();
    // With the shortcuts off the whole frame waits for its end, as the reference drawing does.
    if (d.cur.made > 0 && d.shortcuts) glFlush();
}

bool Device::Present(int drawableWidth, int drawableHeight) {
    DrawDeferred();
    if (!m_impl->gl || drawableWidth <= 0 || drawableHeight <= 0) return false;
    Impl& d = *m_impl;
    const bool sameWindow = d.lastShown && !d.windowDamaged && drawableWidth == d.windowWidth &&
                            drawableHeight == d.windowHeight;
    const bool nothingNew = d.cur.commands.empty() || (d.cur.startsWithClear && d.cur.SameAs(d.last));
    if (sameWindow && d.cur.made == 0 && nothingNew) {
        // The window shows this very picture already.
        if (!d.cur.commands.empty()) d.drawCalls += d.last.quadDrawCalls;
        d.cur.Reset();
        return false;
    }
    d.windowWidth = drawableWidth;
    d.windowHeight = drawableHeight;
    const bool again = d.cur.commands.empty();   // the last frame, shown again
    if (again) d.RedrawLast();
    else d.MakePending();
    const bool exact = drawableWidth == kFrameWidth && drawableHeight == kFrameHeight;
    if (!again && d.target == Impl::Target::Window && !exact) d.MoveToFrame();
    if (again || d.target == Impl::Target::Frame) {
        // Keep the frame's aspect: scale to the tighter side and centre, black around it.
        const double scale = std::min(static_cast<double>(drawableWidth) / kFrameWidth,
                                      static_cast<double>(drawableHeight) / kFrameHeight);
        const int w = std::max(1, static_cast<int>(std::lround(kFrameWidth * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(kFrameHeight * scale)));
        const int x = (drawableWidth - w) / 2;
        const int y = (drawableHeight - h) / 2;
        d.ForgetFramebuffer();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, drawableWidth, drawableHeight);
        // Only a letterbox has borders to blacken: a frame that fills the drawable covers every
        // pixel, and a software renderer would fill the whole window first for nothing.
        if (w != drawableWidth || h != drawableHeight) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frameFbo);
        const bool oneToOne = w == kFrameWidth && h == kFrameHeight;
        glBlitFramebuffer(0, 0, kFrameWidth, kFrameHeight, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                          oneToOne ? GL_NEAREST : GL_LINEAR);
        d.target = Impl::Target::Frame;
        d.BindFrame(false);
    }
    // At most one frame behind: the previous one must be done before this one is queued after it.
    WaitAndDelete(d.frameFence);
    d.frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!again) {
        d.lastInFrame = d.target == Impl::Target::Frame;
        std::swap(d.last, d.cur);
    }
    d.cur.Reset();
    d.target = Impl::Target::Frame;
    d.lastShown = true;
    d.windowDamaged = false;
    return true;
}

void Device::WindowDamaged() { m_impl->windowDamaged = true; }

// ---- Recorded frames -----------------------------------------------------------------------

namespace {
// A frame recorded without being shown or read (a program that only draws) is drawn once it
// holds this much, so its record does not grow without end.
constexpr size_t kMaxRecordedBytes = size_t(64) << 20;
constexpr size_t kMaxRecordedCommands = 1u << 16;
} // namespace

RecordedCommand& Device::Impl::Record(RecordedCommand::Kind kind) {
    const bool clear = kind == RecordedCommand::Kind::Clear;
    if (cur.commands.empty()) cur.startsWithClear = clear;
    RecordedCommand c;
    c.kind = kind;
    // A clear depends on no state but the shortcuts, which it keeps itself.
    if (!clear) {
        c.state = cur.States(*this, statesChanged);
        statesChanged = false;
    }
    cur.Key(static_cast<uint8_t>(kind));
    if (clear ? !shortcuts : rs[Index(RS::ZEnable)] != 0) cur.usesDepth = true;
    cur.commands.push_back(c);
    return cur.commands.back();
}

RecordedCommand* Device::Impl::CountAndRecord(RecordedCommand::Kind kind, PrimitiveType type, uint32_t primitiveCount) {
    ++drawCalls;
    primitives += primitiveCount;
    if (!gl) return nullptr;
    RecordedCommand& c = Record(kind);
    c.type = type;
    c.count = primitiveCount;
    return &c;
}

void Device::Impl::RecordLimit() {
    if (cur.data.size() > kMaxRecordedBytes || cur.commands.size() > kMaxRecordedCommands) MakePending();
}

// The states a recorded command was made with, telling the uniform groups only what changed.
void Device::Impl::UseStates(const SetStates& s) {
    if (std::memcmp(transforms.data(), s.transforms.data(), sizeof transforms) != 0) ++transformVersion;
    if (std::memcmp(&material, &s.material, sizeof material) != 0 || std::memcmp(&light, &s.light, sizeof light) != 0 ||
        rs[Index(RS::Ambient)] != s.rs[Index(RS::Ambient)])
        ++lightingVersion;
    if (rs[Index(RS::AlphaRef)] != s.rs[Index(RS::AlphaRef)]) ++alphaRefVersion;
    static_cast<SetStates&>(*this) = s;
    keyDirty = glStatesDirty = samplersDirty = true;
}

void Device::Impl::MakeCommands(RecordedFrame& f, size_t from) {
    making = true;
    const SetStates live = *this;
    for (size_t i = from; i < f.commands.size(); ++i) {
        const RecordedCommand& c = f.commands[i];
        if (c.kind != RecordedCommand::Kind::Clear) UseStates(f.states[c.state]);
        switch (c.kind) {
        case RecordedCommand::Kind::Clear: MakeClear(c.argb, c.z, c.count != 0); break;
        case RecordedCommand::Kind::Primitives: MakePrimitives(c, f.data.data() + c.data); break;
        case RecordedCommand::Kind::QuadRuns: {
            uint64_t made = 0;
            MakeQuadRuns(c, f.data.data() + c.data, f.runs.data() + c.runs, made);
            f.quadDrawCalls += made;
            drawCalls += made;
            break;
        }
        case RecordedCommand::Kind::Indexed: MakeIndexed(c); break;
        }
    }
    UseStates(live);
    making = false;
}

// Draws what this frame recorded and did not draw yet; its first command chooses the target.
void Device::Impl::MakePending() {
    if (cur.made == cur.commands.size()) return;
    if (cur.made == 0) {
        const bool window = windowWidth == kFrameWidth && windowHeight == kFrameHeight && cur.startsWithClear &&
                            !cur.usesDepth;
        // A frame that does not clear draws over the last one.
        if (!window && !cur.startsWithClear) RedrawLast();
        target = window ? Target::Window : Target::Frame;
        if (!window) lastInFrame = false;
    }
    const size_t from = cur.made;
    cur.made = cur.commands.size();
    MakeCommands(cur, from);
}

// Draws the last frame once more into the offscreen frame, where it went to the window only.
// It began with a clear (only such a frame goes to the window), so it needs nothing before it.
void Device::Impl::RedrawLast() {
    if (lastInFrame) return;
    lastInFrame = true;
    const Target was = target;
    target = Target::Frame;
    MakeCommands(last, 0);
    target = was;
}

// The frame drawn so far in the window goes on offscreen.
void Device::Impl::MoveToFrame() {
    if (target != Target::Window) return;
    target = Target::Frame;
    lastInFrame = false;
    ForgetFramebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameColorFbo);
    glBlitFramebuffer(0, 0, kFrameWidth, kFrameHeight, 0, 0, kFrameWidth, kFrameHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindFrame(false);
}

// The picture a read asks for in the offscreen frame: the frame being drawn, or between frames
// the one shown last.
void Device::Impl::PictureInFrame() {
    if (cur.commands.empty()) {
        RedrawLast();
        return;
    }
    MakePending();
    MoveToFrame();
}

// A texture or buffer that recorded commands use is about to change or go: what still needs it
// as it is draws now.
void Device::Impl::BeforeResourceChange(const void* resource) {
    if (making || !gl || context != detail::CurrentGlContext()) return;
    if (cur.made < cur.commands.size() && cur.References(resource)) MakePending();
    if (cur.made == 0 && !lastInFrame && last.References(resource)) RedrawLast();
}

// A texture or buffer still set when it is destroyed is set no longer: the next frame's states
// must not name one that is gone (its address may come back for another).
void Device::Impl::ResourceGone(const void* resource) {
    for (Texture*& t : textures)
        if (t == resource) {
            t = nullptr;
            statesChanged = true;
        }
    if (stream == resource) {
        stream = nullptr;
        statesChanged = true;
    }
    if (indices == resource) {
        indices = nullptr;
        statesChanged = true;
    }
}

} // namespace plat
