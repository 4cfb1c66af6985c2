// The design chooser in the three areas: a long press on a bought item opens its designs; a box
// previews a design, the confirm stores it (kept across a relaunch), the cancel drops the
// preview, and a locked design is unlocked by a rewarded video paid to the chooser that asked.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/ParticleSystem.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "game/frame/VideoExchange.h"
#include "later_areas_support.h"

namespace {

using areas_test::LaterAreaTest;
using areas_test::TempDir;

class VariantTest : public LaterAreaTest {
  protected:
    // The area with the item bought, in the design layout.
    AreaScreen* OpenWithBought(int number, int item) {
        MarkDone(number, item, item);
        AreaScreen* area = Open(number);
        Tap(area->designButton());
        d().advance(0.6);
        return area;
    }
    // A finger held on the item's renovated picture for 1.1 s, then the chooser's 1.0 s wait.
    void LongPress(AreaScreen* area, int item) {
        // A point of the picture that no later item's picture covers (those are tested first).
        const eng::Sprite* pic = area->itemNodes(item).newPic;
        const eng::Size s = pic->getContentSize();
        eng::Vec2 at = pic->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
        for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
            bool found = false;
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                const eng::Vec2 room = {
                    pic->getBoundingBox().origin.x + fx * pic->getBoundingBox().size.width,
                    pic->getBoundingBox().origin.y + fy * pic->getBoundingBox().size.height};
                bool covered = false;
                for (int j = item + 1; j <= area->itemCount(); ++j) {
                    for (const eng::Sprite* other :
                         {area->itemNodes(j).oldPic, area->itemNodes(j).newPic})
                        covered = covered || (other->isVisible() &&
                                              other->getBoundingBox().containsPoint(room));
                }
                if (covered) continue;
                at = area->room()->convertToWorldSpace(room);
                found = true;
                break;
            }
            if (found) break;
        }
        d().touchDown(at);
        d().advance(1.1);
        d().touchUp(at);
        d().advance(1.0);
    }
    void TapBox(AreaScreen* area, int v) {
        Tap(area->variantPanel().frames[static_cast<size_t>(v - 1)]);
        d().advance(0.35);
    }
    static int Stored(int number, int item) {
        return Int(Persist::Key(Data(number).designKey, item));
    }
    static bool Locked(int number, int item, int v) {
        return Bool(Persist::Key(Data(number).lockKey, item, v));
    }
    static bool Enabled() { return eng::Director::instance().getEventDispatcher().isEnabled(); }
};

struct Case {
    int area;
    int item;
    int locked;  // a design locked at first run
    int other;   // a free design
};
// Items of each area with a design locked at first run (some with the locked design stored).
const Case kCases[] = {
    {1, 5, 3, 2}, {1, 13, 2, 3}, {2, 5, 1, 3}, {2, 12, 2, 1}, {3, 6, 1, 2}, {3, 13, 2, 3},
};

TEST_F(VariantTest, LongPressPreviewConfirmCancelAndVideoUnlock) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("area " + std::to_string(c.area) + " item " + std::to_string(c.item));
        TempDir dir;
        Start({.storePath = dir.store()});
        AreaScreen* area = OpenWithBought(c.area, c.item);
        const VariantPanel& p = area->variantPanel();
        const ItemNodes& it = area->itemNodes(c.item);
        ASSERT_TRUE(Locked(c.area, c.item, c.locked));

        // The long press opens the chooser on the stored design.
        LongPress(area, c.item);
        ASSERT_EQ(area->longPressItem(), c.item);
        EXPECT_TRUE(GameGlobals::isPanelOpen);
        EXPECT_TRUE(Enabled());
        for (eng::Sprite* f : p.frames) EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(p.thumbs[0]->getPicture(), ItemThumbnail(Data(c.area), c.item, 1));
        EXPECT_EQ(p.thumbs[0]->getTag(), c.item);
        EXPECT_EQ(area->selectedVariant(), 1);
        EXPECT_EQ(p.confirm->isVisible(), !Locked(c.area, c.item, 1));
        EXPECT_EQ(p.video->isVisible(), Locked(c.area, c.item, 1));
        EXPECT_TRUE(p.cancel->isVisible());
        // Locked designs wear a padlock; free ones don't.
        for (int v = 1; v <= 3; ++v)
            EXPECT_EQ(p.locks[static_cast<size_t>(v - 1)]->isVisible(), Locked(c.area, c.item, v))
                << "design " << v;

        // A box previews its design; the locked one asks for a video instead of a confirm.
        TapBox(area, c.other);
        EXPECT_EQ(it.newPic->getPicture(), ItemDesignPicture(Data(c.area), c.item, c.other));
        EXPECT_EQ(p.frames[static_cast<size_t>(c.other - 1)]->getPicture(), "LS_CommonBox_2.png");
        EXPECT_TRUE(p.confirm->isVisible());
        TapBox(area, c.locked);
        EXPECT_FALSE(p.confirm->isVisible());
        ASSERT_TRUE(p.video->isVisible());

        // The video: its reward unlocks and stores the design, the panel stays open.
        const int shows = th->count("showReward");
        Tap(p.video);
        EXPECT_EQ(th->count("showReward"), shows + 1);
        EXPECT_TRUE(area->video().overlayShown());
        d().advance(2.0);
        th->reportReward();
        d().advance(0.6);
        EXPECT_FALSE(area->video().overlayShown());
        EXPECT_FALSE(Locked(c.area, c.item, c.locked));
        EXPECT_EQ(Stored(c.area, c.item), c.locked);
        EXPECT_TRUE(p.confirm->isVisible());
        EXPECT_FALSE(p.video->isVisible());
        EXPECT_FALSE(p.locks[static_cast<size_t>(c.locked - 1)]->isVisible()) << "unlocked";
        EXPECT_TRUE(GameGlobals::isPanelOpen);

        // Confirm another design: stored, the chooser closes, the item shows it.
        TapBox(area, c.other);
        Tap(p.confirm);
        d().advance(0.2);
        EXPECT_EQ(Stored(c.area, c.item), c.other);
        EXPECT_FALSE(GameGlobals::isPanelOpen);
        EXPECT_FALSE(p.cancel->isVisible());
        d().advance(3.0);

        // Open again, preview the first design and cancel: the stored one stays and shows.
        if (!area->designMode()) {
            Tap(area->designButton());
            d().advance(0.6);
        }
        LongPress(area, c.item);
        ASSERT_TRUE(GameGlobals::isPanelOpen);
        EXPECT_EQ(area->selectedVariant(), c.other);
        TapBox(area, c.locked);
        Tap(p.cancel);
        d().advance(0.2);
        EXPECT_FALSE(GameGlobals::isPanelOpen);
        EXPECT_EQ(Stored(c.area, c.item), c.other);
        EXPECT_EQ(it.newPic->getPicture(), ItemDesignPicture(Data(c.area), c.item, c.other));

        // A relaunch draws the stored design and keeps the unlock.
        Start({.storePath = dir.store()});
        area = Open(c.area);
        EXPECT_EQ(area->itemNodes(c.item).newPic->getPicture(),
                  ItemDesignPicture(Data(c.area), c.item, c.other));
        EXPECT_FALSE(Locked(c.area, c.item, c.locked));
    }
}

// A locked stored design opens the chooser of its purchase with the video button; cancelling
// keeps it stored and drawn.
TEST_F(VariantTest, APurchaseWhoseStoredDesignIsLockedOffersTheVideo) {
    for (const Case& c : {Case{2, 5, 1, 3}, Case{3, 6, 1, 2}}) {
        SCOPED_TRACE("area " + std::to_string(c.area));
        Start({});
        Persist::WriteInt(Keys::Total_Coin, 5000);
        MarkDone(c.area, 1, c.item - 1);
        AreaScreen* area = Open(c.area);
        Buy(area, c.item);
        d().advance(2.2 + 1.05);
        const VariantPanel& p = area->variantPanel();
        EXPECT_TRUE(p.video->isVisible());
        EXPECT_FALSE(p.confirm->isVisible());
        EXPECT_EQ(p.frames[0]->getPicture(), "LS_CommonBox_2.png");
        Tap(p.cancel);
        d().advance(0.2);
        EXPECT_EQ(Stored(c.area, c.item), 1);
        EXPECT_EQ(area->itemNodes(c.item).newPic->getPicture(),
                  ItemDesignPicture(Data(c.area), c.item, 1));
        EXPECT_TRUE(Locked(c.area, c.item, 1));
    }
}

// The chooser asked for a video, timed out and was closed: a reward arriving then unlocks
// nothing, and stays for whoever asks next.
TEST_F(VariantTest, ARewardAfterTheChooserClosedPaysNobody) {
    struct When {
        const char* name;
        double beforeClose;  // seconds between the video button and the cancel
    };
    for (const When& w : {When{"waiting", 2.0}, When{"timed out", 10.5}}) {
        SCOPED_TRACE(w.name);
        Start({});
        AreaScreen* area = OpenWithBought(1, 5);
        LongPress(area, 5);
        TapBox(area, 3);
        Tap(area->variantPanel().video);
        d().advance(w.beforeClose);
        if (area->video().overlayShown()) {
            // The overlay takes every touch while it is up: the chooser can't be reached.
            Tap(area->variantPanel().cancel);
            EXPECT_TRUE(GameGlobals::isPanelOpen);
            d().advance(10.6 - w.beforeClose);
        }
        Tap(area->variantPanel().cancel);
        d().advance(0.2);
        ASSERT_FALSE(GameGlobals::isPanelOpen);
        EXPECT_FALSE(area->video().ownsRequest());
        th->reportReward();
        d().advance(1.0);
        EXPECT_TRUE(Locked(1, 5, 3));
        EXPECT_EQ(Stored(1, 5), 1);
        EXPECT_TRUE(GameGlobals::isVideoRunning.load());
    }
}

size_t Nodes(const eng::testing::Driver& d, const std::function<bool(eng::Node*)>& match) {
    size_t n = 0;
    eng::testing::Driver::visit(d.scene(), [&](eng::Node* node) { n += match(node) ? 1 : 0; });
    return n;
}

size_t Bursts(const eng::testing::Driver& d) {
    return Nodes(d, [](eng::Node* node) {
        auto* p = dynamic_cast<eng::ParticleSystem*>(node);
        return p && (p->getFile() == "shine.plist" || p->getFile() == "bear.plist");
    });
}

size_t Pictures(const eng::testing::Driver& d, const std::string& prefix) {
    return Nodes(d, [&](eng::Node* node) {
        auto* s = dynamic_cast<eng::Sprite*>(node);
        return s && s->getPicture().rfind(prefix, 0) == 0;
    });
}

int DoneSounds() {
    int n = 0;
    for (int k = 1; k <= 3; ++k)
        n += eng::Audio::instance().playCount("Item_Done_Sound_" + std::to_string(k) + ".mp3");
    return n;
}

// The reveal of a confirmed design, each kind: the shine at 0.5 s (a sound, two bursts that go
// once they have finished), and the item's own way into the room.
TEST_F(VariantTest, EachRevealKindPlaysAtTheConfirm) {
    struct Case {
        int area, item, design;
        RevealKind kind;
        int pieces;
        double shown;  // the renovated picture is shown again by then
    };
    const Case cases[] = {
        {1, 6, 2, RevealKind::Drop, 0, 0.2},    {1, 4, 2, RevealKind::Pieces, 3, 1.8},
        {3, 13, 3, RevealKind::Pieces, 4, 2.0}, {1, 3, 2, RevealKind::Frames, 5, 2.4},
        {2, 4, 2, RevealKind::None, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("area " + std::to_string(c.area) + " item " + std::to_string(c.item));
        Start({});
        ASSERT_EQ(Data(c.area).item(c.item).reveal.kind, c.kind);
        AreaScreen* area = OpenWithBought(c.area, c.item);
        LongPress(area, c.item);
        ASSERT_EQ(area->longPressItem(), c.item);
        TapBox(area, c.design);
        const eng::Sprite* pic = area->itemNodes(c.item).newPic;
        const eng::Vec2 at = pic->getPosition();
        const std::string pieces = std::string(Data(c.area).prefix) + "_Item_Ani_" +
                                   std::to_string(c.item) + "_" + std::to_string(c.design) + "_";
        Tap(area->variantPanel().confirm);
        const double t0 = d().now();
        d().step();
        switch (c.kind) {
            case RevealKind::Drop:
                EXPECT_TRUE(pic->isVisible());
                EXPECT_EQ(pic->getOpacity(), 0);
                EXPECT_NEAR(pic->getPositionY(), at.y + 100, 1.f);
                break;
            case RevealKind::Pieces:
            case RevealKind::Frames:
                EXPECT_FALSE(pic->isVisible());
                EXPECT_EQ(Pictures(d(), pieces),
                          c.kind == RevealKind::Pieces ? size_t(c.pieces) : 1u);
                break;
            default:
                EXPECT_TRUE(pic->isVisible());
                break;
        }
        EXPECT_EQ(Bursts(d()), 0u);
        d().advance(0.5 - (d().now() - t0) + 0.02);
        EXPECT_EQ(DoneSounds(), 1);
        EXPECT_EQ(Bursts(d()), 2u);
        d().advance(std::max(c.shown, 1.1) - (d().now() - t0) + 0.05);
        EXPECT_TRUE(pic->isVisible());
        EXPECT_EQ(Pictures(d(), pieces), 0u);  // pieces and frames removed themselves
        EXPECT_NEAR(pic->getPositionX(), at.x, 0.5f);
        EXPECT_NEAR(pic->getPositionY(), at.y, 0.5f);
        EXPECT_FLOAT_EQ(pic->getScaleX(), 1.f);
        // The bursts go once they have finished.
        d().advance(5.0);
        EXPECT_EQ(Bursts(d()), 0u);
        EXPECT_EQ(DoneSounds(), 1);
    }
}

}  // namespace
