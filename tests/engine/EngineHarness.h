// Test helpers: a fresh director per test and frame stepping.
#pragma once

#include "director/Director.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace enginetest {

/// A node that counts its destructions, for ownership tests.
struct CountedNode : engine::Node {
    explicit CountedNode(int* destroyed) : destroyed_(destroyed) {}
    ~CountedNode() override { ++*destroyed_; }
    /// A new one owned by `parent` alone.
    static CountedNode* addTo(engine::Node* parent, int* destroyed) {
        auto* node = new CountedNode(destroyed);
        parent->addChild(node);
        node->release();
        return node;
    }

private:
    int* destroyed_;
};

/// Resets the director before and after each test and runs an empty scene.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::instance().reset(); }
    void TearDown() override { engine::Director::instance().reset(); }

    /// Runs a new empty scene and steps one frame so it is entered; returns it.
    engine::Scene* startScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        step(1);
        return scene;
    }
    /// Steps `frames` logic frames.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop();
    }
    static uint64_t frame() { return engine::Director::instance().getFrameCount(); }
};

} // namespace enginetest
