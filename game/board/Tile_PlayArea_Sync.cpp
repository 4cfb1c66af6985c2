// The one place where the model's state becomes node values: per tile, the name, the icon, the
// overlays with their tags and opacities, and the tile's own opacity; per result, the changes
// with their effects; and the check that the nodes still say what the model says.
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/levels/DataFile.h"

using namespace eng;
using board::Fog;
using board::Glue;
using board::MoveResult;
using board::TileState;
using board::What;

namespace {

// A returned tile gets its own name, a tile in the rack or matched shares another, and the
// remaining states share the default. SyncTile writes this name and NodesDisagree compares with
// it, so a new state belongs here, not in either of them.
const char* NameOf(TileState s) {
    switch (s) {
        case TileState::Returned:
            return kUnSet;
        case TileState::InRack:
        case TileState::Matched:
            return kDone;
        default:
            return "";
    }
}

const char* GlueName(Glue g) {
    switch (g) {
        case Glue::Glued:
            return kGlued;
        case Glue::Placed:
            return kGluePlaced;
        case Glue::Dissolved:
            return kGlueDissolved;
        default:
            return "";
    }
}

// SyncTile also takes a result above 0 as the signal to run the haze particles, so light fog at
// 180 keeps them going just as thick fog does.
int FogOpacity(Fog f) {
    return f == Fog::Thick ? 255 : f == Fog::Light ? 180 : 0;
}

std::string CoverPicture(bool gift, int hitsLeft) {
    // The clamp keeps the frame within 1 to 3: 2 hits left give frame 2, 1 gives frame 3, and a
    // count above 3 stays on the first picture.
    const int frame = 4 - std::clamp(hitsLeft, 1, 3);  // 3 hits left: the first picture
    return Format(gift ? kGiftCoverFormat : kIceCoverFormat, frame);
}

}  // namespace

// Copies one tile's state from the model to its nodes and leaves the model alone, so it can be
// repeated after each change. Tiles count from 1, and a number out of range is ignored. The
// blocked overlay is not set here; LayOutByHand and ShowReturned call HideBlackImages for that.
void Tile_PlayArea::SyncTile(int k) {
    if (k < 1 || k > tileCount_) return;
    const TileParts& p = parts(k);
    const board::Tile& t = model_.tile(k);
    const board::TileSpecials& sp = t.sp;
    const bool done = board::IsDone(t.state);

    // A tile laid by hand keeps the name it was given until the model moves it.
    if (!(t.aside && p.tile->getName() == kDone)) p.tile->setName(NameOf(t.state));
    // The tag remembers which kind the icon shows, so the picture is loaded again only when the
    // kind changes.
    if (p.icon->getTag() != t.kind) {
        p.icon->setTag(t.kind);
        p.icon->setPicture(Format(kIconFormat, GameGlobals::SelectedTheme, int(t.kind)));
    }
    // 254 looks like 255 but marks the tile as dimmed or held. NodesDisagree tests for exactly
    // these two values.
    p.tile->setOpacity((t.dimmed || t.held) ? 254 : 255);

    // Without glue the marker and icon keep whatever they had, and NodesDisagree leaves them out
    // in the same way.
    if (sp.glue != Glue::None) {
        p.glueMarker->setName(GlueName(sp.glue));
        p.glueMarker->setTag(sp.gluePair);
        p.glueIcon->setVisible(sp.glue == Glue::Glued);
    }

    p.cover->setVisible(sp.cover > 0);
    if (sp.cover > 0) {
        p.cover->setTag(sp.cover);
        p.cover->setName(sp.gift ? kGiftName : "");
        p.cover->setPicture(CoverPicture(sp.gift, sp.cover));
    } else {
        // The tag has to fall to 0 with the cover, because NodesDisagree compares it even while
        // the node is hidden.
        p.cover->setTag(0);
    }
    p.grass->setVisible(sp.grass > 0);
    p.grass->setTag(sp.grass);
    // A value of 2 or more shows kGrass1 and 1 shows kGrass2; at 0 the node is hidden and its
    // picture can stay.
    if (sp.grass > 0) p.grass->setPicture(sp.grass >= 2 ? kGrass1 : kGrass2);
    p.chain->setVisible(sp.chain > 0);
    p.chain->setTag(sp.chain);
    p.keyMark->setVisible(sp.key);

    // The curtain goes with the tile into the rack; back on the board it is open.
    p.curtain->setVisible(sp.curtainShown);
    p.curtain->setTag(sp.curtainTag);
    // Opacity says more than visibility here: 0 hides the curtain of a done tile, 254 means shut
    // and 255 open.
    p.curtain->setOpacity(done ? 0 : sp.curtainShut ? 254 : 255);

    // The opacity follows mysteryClosed on done tiles too, since NodesDisagree checks it for them
    // as well. That is why a done tile hides its box through visibility instead.
    p.mystery->setOpacity(sp.mysteryClosed ? 255 : 0);
    if (done) p.mystery->setVisible(false);

    const int fog = done ? 0 : FogOpacity(sp.fog);
    p.fog->setOpacity(fog);
    // Asking isActive first keeps a repeated refresh from restarting haze that is already running.
    if (fog > 0 && !p.fogHaze->isActive()) {
        p.fogHaze->resetSystem();
    } else if (fog == 0 && p.fogHaze->isActive()) {
        p.fogHaze->stopSystem();
    }

    p.bomb->setVisible(sp.bombShown && !done);
    // Being done plays no part in this test: a tile in the rack hides its bomb, but the counter
    // still follows the model and NodesDisagree still compares it.
    if (sp.bombShown || sp.bomb > 0) {
        p.bombCounter->setTag(sp.bomb);
        p.bombCounter->setString(Format("%d", int(sp.bomb)));
    }

    p.makerBadge->setVisible(sp.makerBadge);
    p.makerBadge->setTag(sp.makerTag);
    if (sp.makerBadge) p.makerCount->setString(Format("%d", int(sp.makerCount)));

    p.wool->setVisible(sp.wool);
}

void Tile_PlayArea::PlainTileByHand(int k) {
    if (k < 1 || k > tileCount_) return;
    model_.PlainByHand(k);
    SyncTile(k);
}

// The model takes the whole list first, then the nodes are set from what it holds. The loop stops
// at the shorter of the two counts: 3 hand tiles on a board of 10 touch only nodes 1 to 3.
void Tile_PlayArea::LayOutByHand(const std::vector<board::HandTile>& tiles) {
    model_.LayOutByHand(tiles.data(), static_cast<int>(tiles.size()));
    for (int k = 1; k <= std::min(tileCount_, static_cast<int>(tiles.size())); ++k) {
        const TileParts& p = parts(k);
        const board::Tile& t = model_.tile(k);
        // A move still running would overwrite the position and scale set below.
        p.tile->stopAllActions();
        p.tile->setPosition(t.home.x, t.home.y);
        p.tile->setRotation(0);
        // The tile's number is its resting depth; ShowReturned restores the same value.
        p.tile->setLocalZOrder(k);
        p.tile->setScale(FitScaleX(), FitScaleY());
        p.tile->setVisible(board::IsOnBoard(t.state));
        p.probeA->setPosition(t.probe.x, t.probe.y);
        p.probeB->setPosition(t.probe.x, t.probe.y);
        TilePOS[static_cast<size_t>(k)] = {t.home.x, t.home.y};
        SyncTile(k);
    }
    // Whether a tile is free depends on its neighbours, so this waits until the whole layout is in
    // place.
    HideBlackImages();
}

// What the model's result changed, tile by tile, with the effect each change plays.
void Tile_PlayArea::ShowChanges(const MoveResult& r) {
    for (int i = 0; i < r.changeCount; ++i) {
        const board::Change& c = r.changes[static_cast<size_t>(i)];
        const int k = c.tile;
        if (k < 1 || k > tileCount_) continue;
        const TileParts& p = parts(k);
        switch (c.what) {
            case What::Key:
                KeyMove(k);
                break;
            case What::Cover:
                GlassBreakMethod(k);
                break;
            case What::Grass:
                GrassBreakMethod(k);
                break;
            case What::Chain:
                ChainBreakMethod(k);
                break;
            case What::Wool:
                // Wool borrows the chain's effect and plays it only when its value reaches 0;
                // other wool changes get just the refresh below.
                if (c.after == 0) ChainBreakMethod(k, true);
                break;
            case What::Curtain: {
                // Closing plays frames 1 to 5, opening 5 down to 1.
                Animation frames;
                // With c.before at 1 the picture number is 6 - f, so f = 1 loads picture 5 and f =
                // 5 loads picture 1. Five frames of 0.1 s make half a second.
                for (int f = 1; f <= 5; ++f) {
                    frames.frames.push_back(Format(kCurtainFormat, c.before == 1 ? 6 - f : f));
                }
                frames.delayPerFrame = 0.1f;
                p.curtain->stopAllActions();
                p.curtain->runAction(Animate::create(frames));
                break;
            }
            case What::Fog:
                // Fog that only thins from thick to light gets no smoke, just the new opacity from
                // SyncTile.
                if (c.after == static_cast<int16_t>(Fog::None)) {
                    // The fog lifts in a puff of smoke that goes when it is over.
                    ParticleSystem* smoke = ParticleSystem::create(kFogSmoke);
                    smoke->setPosition(p.tile->getContentSize().width * 0.5f,
                                       p.tile->getContentSize().height * 0.5f);
                    // No pointer to the smoke is kept, so it has to remove itself from the tile.
                    smoke->setAutoRemoveOnFinish(true);
                    smoke->resetSystem();
                    p.tile->addChild(smoke, 100);
                }
                break;
            case What::Released:
                MoveNewTile(k);
                break;
            default:
                break;
        }
        // Runs after the effect has been started, and also for changes that have none. It copies
        // the tile's whole present state, not only the part named by this change.
        SyncTile(k);
    }
}

// Tiles an undo or a continue put back fly home and cover what lies beneath them at once.
void Tile_PlayArea::ShowReturned(const MoveResult& r) {
    // Leaving before the hold keeps input on when nothing came back.
    if (r.returnedCount == 0) return;
    // The hold of one second outlasts the flights of half a second started below.
    HoldInputFor(1.0f, kTouchEnableKey);
    for (int i = 0; i < r.returnedCount; ++i) {
        const int k = r.returned[static_cast<size_t>(i)];
        if (k < 1 || k > tileCount_) continue;
        const TileParts& p = parts(k);
        p.tile->setLocalZOrder(k);
        SyncTile(k);
        const board::Point home = model_.tile(k).home;
        // Scale and move run side by side, so the overlays are refreshed again 0.5 s later, when
        // the tile lands.
        RunTileAction(p.tile, Sequence::create({
                                  Spawn::create({ScaleTo::create(0.5f, FitScaleX(), FitScaleY()),
                                                 MoveTo::create(0.5f, {home.x, home.y})}),
                                  CallFunc::create([this] { HideBlackImages(); }),
                              }));
    }
    // The model has them covering already; the overlays say so now.
    HideBlackImages();
}

// Returns the first difference found, such as "tile 7: its fog differs from the model", and
// changes nothing. The tests mirror SyncTile, so a rule changed there must change here too.
std::string Tile_PlayArea::NodesDisagree() const {
    for (int k = 1; k <= tileCount_; ++k) {
        const TileParts& p = parts(k);
        const board::Tile& t = model_.tile(k);
        const board::TileSpecials& sp = t.sp;
        const bool done = board::IsDone(t.state);
        auto differs = [k](const char* what) {
            return "tile " + std::to_string(k) + ": " + what + " differs from the model";
        };
        if (p.tile->getName() != NameOf(t.state)) return differs("its name");
        if (p.icon->getTag() != t.kind) return differs("its kind");
        // The overlay must show exactly when the tile is not free, so equal values are the
        // mismatch.
        if (!done && p.black->isVisible() == model_.isFree(k))
            return differs("its blocked overlay");
        if (p.tile->getOpacity() != ((t.dimmed || t.held) ? 254 : 255))
            return differs("its opacity");
        if (sp.glue != Glue::None && p.glueMarker->getName() != GlueName(sp.glue))
            return differs("its glue");
        if (p.cover->isVisible() != (sp.cover > 0) || p.cover->getTag() != sp.cover)
            return differs("its cover");
        if (p.grass->isVisible() != (sp.grass > 0)) return differs("its grass");
        if (p.chain->isVisible() != (sp.chain > 0)) return differs("its chain");
        if (p.keyMark->isVisible() != sp.key) return differs("its key");
        // Done tiles are left out because SyncTile sets their curtain to 0 whatever curtainShut
        // says; the fog test below skips them for the same reason.
        if (!done && p.curtain->getOpacity() != (sp.curtainShut ? 254 : 255))
            return differs("its curtain");
        if (p.mystery->getOpacity() != (sp.mysteryClosed ? 255 : 0))
            return differs("its mystery box");
        if (!done && p.fog->getOpacity() != FogOpacity(sp.fog)) return differs("its fog");
        // A bomb's introduction hides it while the big bomb flies onto it.
        if (p.bomb->isVisible() != (sp.bombShown && !done) &&
            p.bomb->getNumberOfRunningActions() == 0)
            return differs("its bomb");
        if (sp.bombShown && p.bombCounter->getTag() != sp.bomb) return differs("its bomb count");
        if (p.makerBadge->isVisible() != sp.makerBadge) return differs("its maker badge");
        if (p.wool->isVisible() != sp.wool) return differs("its wool");
    }
    return {};
}
