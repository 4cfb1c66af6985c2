// The static obstacles: their set-up operations, called by the level's special tiles, and their
// reactions, called by every placement into the rack in a fixed order.
//
// Glue is complete (a tap takes the pair, see the moves); the other obstacles' set-up and
// reactions come with the obstacle work and keep their call sites and order.
#include "engine/core/Sprite.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"

using namespace eng;

// --- set-up --------------------------------------------------------------------------------------

void Tile_PlayArea::GumHideMethod(int a, int b, int pair) {
    if (a < 1 || a > tileCount_ || b < 1 || b > tileCount_) return;
    for (int k : {a, b}) {
        const TileParts& p = parts(k);
        p.glueMarker->setName(kGlued);
        p.glueMarker->setTag(pair);
        p.glueIcon->setVisible(true);
    }
    // b's icon goes to the middle of its left edge, so the two icons meet between the tiles.
    Sprite* icon = parts(b).glueIcon;
    icon->setPositionX(icon->getPositionX() - parts(b).tile->getContentSize().width);
}

void Tile_PlayArea::GlassTile(int) {}
void Tile_PlayArea::GiftTile(int) {}
void Tile_PlayArea::GrassTile(int) {}
void Tile_PlayArea::ChainTile(int) {}
void Tile_PlayArea::ShowKey(int) {}
void Tile_PlayArea::OnOffGenerate(int, int) {}
void Tile_PlayArea::ShowBlushImage(int) {}
void Tile_PlayArea::ShowFogTile(int, int) {}
void Tile_PlayArea::ShowBomb(int, int) {}

// --- reactions
// -------------------------------------------------------------------------------------

void Tile_PlayArea::GlassBreakMethod() {
    OnOffBlink();
}
void Tile_PlayArea::OnOffBlink() {}
void Tile_PlayArea::GrassBreakMethod(int) {}
void Tile_PlayArea::GrassBreakMethodHint(int tile) {
    GrassBreakMethod(tile);
}
void Tile_PlayArea::ChainBreakMethod(int) {}
void Tile_PlayArea::ChainBreakHintMethod(int) {}
void Tile_PlayArea::KeyMove(int) {}
void Tile_PlayArea::BlastPinkBlush() {}
void Tile_PlayArea::FogExtendingTile(int) {}
void Tile_PlayArea::RemoveFogTile() {}
int Tile_PlayArea::isSpaceAvailbleFog(int) {
    return 0;
}
void Tile_PlayArea::BombVisibleAnimation() {}
void Tile_PlayArea::BombRemove() {}
