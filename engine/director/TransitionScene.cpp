#include "director/TransitionScene.h"

#include "base/FrameClock.h"
#include "director/Director.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kTileColumns = 12;
constexpr int kTileRows = 20;

} // namespace

TransitionScene* TransitionScene::create(Kind kind, float duration, Scene* incoming) {
    if (!incoming) return nullptr;
    auto* t = new TransitionScene();
    t->init();
    t->kind_ = kind;
    t->duration_ = std::max(0.0f, duration);
    t->totalFrames_ = std::max(1, int(FrameClock::framesToReach(t->duration_)));
    t->in_ = incoming;
    // The scene running when the transition is made is the one it hands over from.
    t->out_ = Director::instance().getRunningScene();
    if (t->out_ == incoming) t->out_.reset();
    t->autorelease();
    return t;
}

float TransitionScene::getProgress() const { return std::min(1.0f, float(elapsedFrames_) / float(totalFrames_)); }

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    schedule([this](float dt) { tickTransition(dt); }, "transition");
}

void TransitionScene::tickTransition(float) {
    if (finished_) return;
    if (++elapsedFrames_ >= totalFrames_) {
        finished_ = true;
        unschedule("transition");
        Director::instance().replaceScene(in_.get());
    }
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_) out_->onExit();
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_) {
        out_->cleanup();
        out_.reset();
    }
}

void TransitionScene::visit(Renderer& renderer, const RenderState& parent) {
    float p = getProgress();
    Size win = Director::instance().getWinSize();
    switch (kind_) {
    case Kind::None:
        if (out_) out_->visit(renderer, parent);
        break;
    case Kind::Fade: {
        // Out to black over the first half, in from black over the second.
        Scene* shown = p < 0.5f ? out_.get() : in_.get();
        if (shown) shown->visit(renderer, parent);
        float dark = p < 0.5f ? p * 2 : (1 - p) * 2;
        renderer.fillRect(win, AffineTransform::identity(), Color4B(0, 0, 0, uint8_t(std::clamp(dark, 0.0f, 1.0f) * 255)));
        break;
    }
    case Kind::FadeTilesBottomLeft:
    case Kind::FadeTilesTopRight:
        drawTiles(renderer, parent, kind_ == Kind::FadeTilesBottomLeft);
        break;
    case Kind::ProgressOutIn: {
        if (out_) out_->visit(renderer, parent);
        float w = win.width * p, h = win.height * p;
        renderer.pushClip(Rect((win.width - w) / 2, (win.height - h) / 2, w, h));
        in_->visit(renderer, parent);
        renderer.popClip();
        break;
    }
    }
}

// The incoming scene lies underneath; the outgoing one is captured once and drawn tile by tile,
// each tile shrinking to nothing in turn along the diagonal from the starting corner.
void TransitionScene::drawTiles(Renderer& renderer, const RenderState& parent, bool fromBottomLeft) {
    in_->visit(renderer, parent);
    if (!out_) return;
    int layer = renderer.beginLayer();
    out_->visit(renderer, parent);
    renderer.endLayer();
    Size win = Director::instance().getWinSize();
    float tw = win.width / kTileColumns, th = win.height / kTileRows;
    float p = getProgress();
    const float maxDiagonal = float(kTileColumns + kTileRows - 2);
    for (int row = 0; row < kTileRows; ++row) {
        for (int col = 0; col < kTileColumns; ++col) {
            int diagonal = fromBottomLeft ? row + col : (kTileRows - 1 - row) + (kTileColumns - 1 - col);
            // Each tile shrinks over a quarter of the run, starting in order along the diagonal.
            float start = 0.75f * float(diagonal) / maxDiagonal;
            float local = std::clamp((p - start) / 0.25f, 0.0f, 1.0f);
            float scale = 1 - local;
            if (scale <= 0) continue;
            Rect source(float(col) * tw, float(row) * th, tw, th);
            Rect dest(source.getMidX() - tw * scale / 2, source.getMidY() - th * scale / 2, tw * scale, th * scale);
            renderer.drawLayer(layer, source, dest, 255);
        }
    }
}

} // namespace engine
