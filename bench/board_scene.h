// The busiest board the level screen draws: 144 tiles of 23 nodes each (face, icon, blocked
// shade, probes and parked pieces, as the level screen builds them) plus the rack and a HUD,
// about 3,300 nodes in a 1136 x 640 design area. The drawing benchmark times it and the
// renderer's tests compare its frames.
#pragma once

#include <string>

#include "engine/core/Label.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace tilecove_bench {

constexpr int kBoardTiles = 144;
constexpr int kParkedPerTile = 18;

inline eng::Scene* BuildBoardScene() {
    using namespace eng;
    Scene* scene = Scene::create();
    Node* board = Node::create();
    board->setPosition(620, 330);
    scene->addChild(board);
    // Five layers of tiles, each layer offset by half a tile, as the level layouts stack them.
    for (int k = 0; k < kBoardTiles; ++k) {
        int layer = k / 36, i = k % 36;
        Sprite* tile = Sprite::create("Bench_Tile.png");
        tile->setPosition(-330.f + (i % 9) * 78.f + layer * 39.f,
                          -170.f + (i / 9) * 72.f + layer * 36.f);
        board->addChild(tile, k);
        Sprite* icon = Sprite::create("Bench_Icon_" + std::to_string(1 + k % 6) + ".png");
        icon->setPosition(39, 40);
        tile->addChild(icon, 0);
        Sprite* shade = Sprite::create("Bench_Shade.png");
        shade->setAnchorPoint({0, 0});
        shade->setOpacity(150);
        shade->setVisible(layer < 3);  // covered tiles show their shade
        tile->addChild(shade, 3);
        for (int p = 0; p < 2; ++p) {
            Sprite* probe = Sprite::create("Bench_Shade.png");
            probe->setVisible(false);
            tile->addChild(probe, 100);
        }
        for (int p = 0; p < kParkedPerTile; ++p) {
            Sprite* parked = Sprite::create("Bench_Icon_1.png");
            parked->setPosition(9000.f + (k * 37 + p * 11) % 1000,
                                9000.f + (k * 13 + p * 7) % 1000);
            board->addChild(parked, 500);
        }
    }
    // The rack and the HUD.
    for (int s = 0; s < 7; ++s) {
        Sprite* slot = Sprite::create("Bench_Tile.png");
        slot->setPosition(60, 80.f + s * 74.f);
        scene->addChild(slot, 10);
    }
    for (int h = 0; h < 6; ++h) {
        Label* l = Label::createWithTTF("Level " + std::to_string(100 + h), "", 24);
        l->setPosition(200.f + h * 150.f, 610);
        scene->addChild(l, 20);
    }
    return scene;
}

}  // namespace tilecove_bench
