// gallery <outdir> [--only NAME]
//
// Opens every screen and popup of the game in a scripted state through the headless driver,
// draws each with the desktop window's own renderer (SDL's offscreen driver, the software
// renderer) and writes one PNG per state and an index.html contact sheet into <outdir>.
// Each state starts from a fresh first run, and waits for its buttons and text to end their
// entrance before the shot. Every shot then has its text checked (tools/gallery/TextCheck.h):
// the labels and the captions the pack set into its pictures ("captions.tsv"); each finding is
// printed, and the totals last, as "text check: S shots, O overlaps, X outside, C low contrast,
// K covered". Exits 1 when a state couldn't be set up, its shot couldn't be written, the game
// asked for a picture the pack or the manifest lacks, or the text check found anything.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Textures.h"
#include "engine/sdl/Window.h"
#include "engine/services/Assets.h"
#include "engine/services/Clock.h"
#include "engine/testing/Driver.h"
#include "game/GameRoutes.h"
#include "game/areas/PlayArea_1.h"
#include "game/areas/PlayArea_2.h"
#include "game/areas/PlayArea_3.h"
#include "game/areas/PlayArea_Done_Popup.h"
#include "game/areas/PlayArea_GiftOpen.h"
#include "game/board/Tile_PlayArea.h"
#include "game/chooser/Main_LevelScreen.h"
#include "game/chooser/Theme_Selection.h"
#include "game/events/Daily_Reward.h"
#include "game/events/Halloween_Popup.h"
#include "game/events/Sequence_Popup.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/AdBreak.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Privacy_Popup.h"
#include "game/frame/Screen.h"
#include "game/frame/Setting_Popup.h"
#include "game/frame/Story_View.h"
#include "game/levels/LevelData.h"
#include "game/minigame/MiniGame_GiftOpen.h"
#include "game/minigame/MiniGame_LevelFailed.h"
#include "game/minigame/MiniGame_PlayArea.h"
#include "game/outcome/Booster_UnLock.h"
#include "game/outcome/Key_Collect_Gift.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"
#include "game/outcome/Quit_Level.h"
#include "game/outcome/Refil_Life_Popup.h"
#include "game/outcome/WatchAds_Popup.h"
#include "tests/support/TestHost.h"
#include "tools/gallery/TextCheck.h"

namespace fs = std::filesystem;
using eng::testing::Driver;

namespace {

// The one size behind the window, the viewport, the launch size, the pixel readback and the window
// test in FrameOf. Drawn boxes are compared with it directly, so all of these have to stay on the
// same pair of numbers.
constexpr int kWidth = 1136, kHeight = 640;

// The name does three jobs: it is what --only matches, the PNG's file name and the link in
// index.html, where it goes in unescaped. Keep names unique, or a later shot overwrites an earlier
// picture, and keep them to letters, digits and underscores. The caption is free text and is
// escaped.
struct Shot {
    std::string name;
    std::string caption;
    // Runs after FreshRun has set up the game. The picture isn't taken at the script's last
    // moment: SettleEntrances adds at least 0.25 s and main one more step, so a script that aims
    // at the middle of an animation has to stop a little early.
    std::function<void(Driver&)> script;  // leaves the state to draw on screen
};

// A level screen for `level`, settled (its entrance over).
void RunLevel(Driver& d, int level, double settle = 6.0) {
    // createScene() takes no argument, so the level number travels through this global and has to
    // be set before the scene is built.
    GameGlobals::SelectedPlayArea = level;
    d.run(Tile_PlayArea::createScene());
    d.advance(settle);
}

// Area 1 with its input on. Unless `firstVisit` is set, the player is past its first-run
// tutorial (the lesson of the first item and the zoom step).
PlayArea_1* RunArea(Driver& d, bool firstVisit = false) {
    // With `firstVisit` set nothing is written here, so the keys keep their first-run values or
    // whatever the script wrote before the call. The zoom step shot relies on this: it stores its
    // own PAFirstTimeOpen of 1, which this branch would replace with 3.
    if (!firstVisit) {
        Persist::WriteBool(Keys::FirstTimeLSIndication, true);
        Persist::WriteInt(Keys::PAFirstTimeOpen, 3);
    }
    GameGlobals::SelectedLevelScreen = 1;
    d.run(PlayArea_1::createScene());
    d.advance(1.5);
    return d.findOf<PlayArea_1>();
}

// Area 2 or 3 with its input on, at level 20 (the event bar shows its buttons) with the day's
// reward taken, and its items 1 to `done` bought.
AreaScreen* RunLaterArea(Driver& d, int number, int done) {
    const AreaDescriptor& area = *AreaDescriptorOf(number);
    Persist::WriteInt(Keys::Level_Open, 20);
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, eng::Clock::now().day);
    Persist::WriteInt(Keys::Total_Coin, 5000);
    // FreshRun loaded the inventory before the script ran, so a coin total written straight to the
    // stored keys needs another load to reach the game.
    Inventory::reloadAll();
    // Marks items 1 to `done` in the area's own keys; 0 marks none, which gives the untouched
    // area. This comes before createScene() so that the area is built with the items already in
    // place.
    for (int n = 1; n <= done; ++n) Persist::WriteBool(Persist::Key(area.doneKey, n), true);
    GameGlobals::SelectedLevelScreen = number;
    // A number other than 2 opens area 3, so callers pass 2 or 3 only.
    d.run(number == 2 ? PlayArea_2::createScene() : PlayArea_3::createScene());
    d.advance(1.5);
    return d.findOf<AreaScreen>();
}

// The design layout of an area, with the current flat's markers.
void Design(Driver& d, AreaScreen* area) {
    // A null area skips the tap but not the wait, so the shot is still taken, of whatever is on
    // screen.
    if (area) d.tapNode(area->designButton());
    d.advance(0.8);
}

// Takes the scene's first child, whatever is drawn in front of it, and the scripts hand it to
// popups as their opener. Gives null without a running scene or when the scene is empty. It isn't
// related to the front layer that FrameOf works out from the draw order.
eng::Node* TopLayer(Driver& d) {
    eng::Scene* s = d.scene();
    return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
}

// The popup's pointer is dropped here; a script that needs it looks it up with findOf, or calls
// Screen::OpenPopup itself when it has to act before time moves on. `settle` is in seconds and has
// to reach the moment the caption describes.
template <class T>
void OpenOn(Driver& d, eng::Node* opener, double settle, int z = kPopupDepth) {
    Screen::OpenPopup<T>(opener, z);
    d.advance(settle);
}

// The text goes into the caption and, with spaces turned to underscores, into the file name. Null
// makes Shots() skip the introduction, so a feature without a case here gets no shot of its own.
const char* FeatureName(IntroducedFeature f) {
    switch (f) {
        case IntroducedFeature::Glue:
            return "glue";
        case IntroducedFeature::Ice:
            return "ice";
        case IntroducedFeature::TileMaker:
            return "tile maker";
        case IntroducedFeature::Bomb:
            return "bomb";
        case IntroducedFeature::Grass:
            return "grass";
        case IntroducedFeature::Chain:
            return "chains";
        case IntroducedFeature::Fog:
            return "fog";
        case IntroducedFeature::Curtain:
            return "curtain";
        case IntroducedFeature::RedBug:
            return "red bug";
        case IntroducedFeature::MysteryBox:
            return "mystery box";
        case IntroducedFeature::WildCard:
            return "wild card";
        case IntroducedFeature::Sheep:
            return "sheep";
        case IntroducedFeature::Gift:
            return "gift";
        default:
            return nullptr;  // boosters: not a special tile
    }
}

// --- waiting for entrances ------------------------------------------------------------------

// The drawn size (area scale) of every visible button and label.
std::map<const eng::Node*, float> ButtonAndTextScales(eng::Node* root) {
    // Keyed by node so that two readings can be matched. The value is the absolute determinant of
    // the world transform, which rotation and mirroring leave alone: a button at half scale gives
    // 0.5 * 0.5 = 0.25 however it is turned. A null root gives an empty map.
    std::map<const eng::Node*, float> out;
    if (!root) return out;
    Driver::visit(root, [&](eng::Node* n) {
        if (n->kind() != eng::Node::Kind::MenuItem && n->kind() != eng::Node::Kind::Label) return;
        if (!n->isVisibleInTree()) return;
        eng::Affine t = n->nodeToWorldTransform();
        out[n] = std::fabs(t.a * t.d - t.b * t.c);
    });
    return out;
}

// Steps on while a button or a label is still growing into place (popping in), up to a few
// seconds; a steady pulse is no entrance.
void SettleEntrances(Driver& d) {
    // At most 16 steps of 0.25 s. One quiet step ends the wait, so a pause between two entrances
    // longer than a step isn't bridged; a script whose buttons come in late has to wait for them
    // itself.
    for (double waited = 0; waited < 4.0; waited += 0.25) {
        std::map<const eng::Node*, float> before = ButtonAndTextScales(d.scene());
        d.advance(0.25);
        std::map<const eng::Node*, float> after = ButtonAndTextScales(d.scene());
        bool growing = false;
        for (const auto& [node, scale] : after) {
            auto it = before.find(node);
            // A node that appeared during this step has no earlier size to compare with and
            // doesn't keep the loop going by itself. The nodes serve as map keys only and are not
            // followed, so one removed during the step does no harm.
            if (it == before.end()) continue;
            // The limit is on area: 0.5 to 0.6 in scale is 0.25 to 0.36, a factor of 1.44, and
            // counts as growing, while a pulse from 1.0 to 1.1 gives 1.21 and doesn't. From zero,
            // anything above 1e-4 (a scale of 0.01) counts.
            if (scale > 1e-4f && scale > it->second * 1.3f) growing = true;
        }
        if (!growing) return;
    }
}

// --- the text check of a shot ---------------------------------------------------------------

// Where the pack set captions into its pictures: "captions.tsv" of the pack.
struct PackCaption {
    // Box, size and outline are in pixels of the picture, with y counted down from its top edge;
    // FrameOf turns them into window pixels. Contrast and share are handed to the checker as they
    // stand.
    float x0, y0, x1, y1, size, outlinePx, contrast, share;
    textcheck::Rgb fill, outline;
    std::string text;
};
using CaptionTable = std::map<std::string, std::vector<PackCaption>>;

// Expects six hex digits without a leading mark: "ff8000" gives 255, 128, 0, since each cast keeps
// the low eight bits of the shifted value. Text that doesn't start with a hex digit reads as 0,
// which is black.
textcheck::Rgb RgbOf(const std::string& hex) {
    unsigned v = static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// A missing list costs the caption checks only: it is reported, the table stays empty and the run
// goes on without failing.
CaptionTable ReadCaptions(const fs::path& file) {
    CaptionTable out;
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "gallery: no caption list %s: captions in pictures go unchecked\n",
                     file.c_str());
        return out;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t')) cols.push_back(col);
        // Splitting with getline yields no column after a final tab, so a row with an empty
        // caption text has 11 columns and is dropped here too. In the rows that remain the numeric
        // columns must be filled in, because std::stof throws when it finds no number.
        if (cols.size() < 12) continue;
        PackCaption c{};
        c.x0 = std::stof(cols[1]);
        c.y0 = std::stof(cols[2]);
        c.x1 = std::stof(cols[3]);
        c.y1 = std::stof(cols[4]);
        c.size = std::stof(cols[5]);
        c.fill = RgbOf(cols[6]);
        c.outline = RgbOf(cols[7]);
        c.outlinePx = std::stof(cols[8]);
        c.contrast = std::stof(cols[9]);
        c.share = std::stof(cols[10]);
        c.text = cols[11];
        // One picture may hold several captions; its rows gather under its name in file order.
        out[cols[0]].push_back(c);
    }
    return out;
}

// The pieces of one title: the picture's name without its last number ("LCS_Title_3.png" is a
// piece of "LCS_Title_").
std::string GroupOf(const std::string& picture) {
    size_t dot = picture.rfind('.');
    std::string stem = picture.substr(0, dot);
    size_t end = stem.find_last_not_of("0123456789");
    // For "LCS_Title_3" the last character that isn't a digit is the underscore at index 9, so the
    // first 10 characters are kept. A name that doesn't end in a digit, one made of digits alone
    // and an empty one all give an empty group, meaning the picture stands by itself.
    return end == std::string::npos || end + 1 == stem.size() ? std::string()
                                                              : stem.substr(0, end + 1);
}

// The roles of the pack's pictures ("roles.tsv"); text belongs to pictures of the roles that
// frame it (panels, buttons, plates, bubbles), not to an icon it stands beside.
std::set<std::string> ReadFrames(const fs::path& file) {
    static const std::set<std::string> kFraming = {"panel",    "button", "round",      "bubble",
                                                   "counter",  "card",   "lockedcard", "sticker",
                                                   "subtitle", "barback"};
    // Without the file the set stays empty and nothing is printed; labels on plain sprites then
    // find no container, while those on image buttons still do, as a button needs no role.
    std::set<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        // The role is everything after the first tab and has to match exactly, so a line with
        // further columns or trailing blanks isn't taken as a frame.
        if (tab != std::string::npos && kFraming.count(line.substr(tab + 1)))
            out.insert(line.substr(0, tab));
    }
    return out;
}

// The layer a node belongs to: the child of the scene (or the notice) that holds it.
const eng::Node* LayerOf(const eng::Node* n) {
    // Stops at the node whose parent is the scene, or at one without a parent, which is the root
    // of a tree outside the scene. Null in gives null out.
    while (n && n->getParent() && n->getParent()->kind() != eng::Node::Kind::Scene)
        n = n->getParent();
    return n;
}

// Keeps a finding on one line and short: line breaks become spaces, and text over 40 bytes is cut
// to 40 with three dots added.
std::string Short(const std::string& s) {
    std::string out;
    for (char ch : s) out += ch == '\n' ? ' ' : ch;
    return out.size() > 40 ? out.substr(0, 40) + "..." : out;
}

// Builds the checker's frame from what the renderer drew: the labels, the captions of the
// pictures, the pictures, and the ground (the frame without labels). Text under something that
// covers the whole window (a popup's dim, a full-screen panel) is not the player's to read.
textcheck::Frame FrameOf(const std::vector<eng::sdl::DrawnItem>& items,
                         const CaptionTable& captions, const std::set<std::string>& frames,
                         textcheck::Ground ground) {
    // The items have to come in draw order. The front layer, the clearing of hidden texts and the
    // search for a label's container each depend on what was drawn earlier or last.
    textcheck::Frame f;
    f.ground = std::move(ground);
    const float W = static_cast<float>(kWidth), H = static_cast<float>(kHeight);
    // The layer of the last item drawn is taken as the front one. Particles are passed over, or an
    // effect playing above everything would make its own layer the front and the real one would
    // lose its `topLayer` mark.
    const eng::Node* top = nullptr;
    for (const eng::sdl::DrawnItem& it : items)
        if (it.what != eng::sdl::DrawnItem::What::Particles) top = LayerOf(it.node);
    // Maps a sprite to its index in f.pictures. It fills as the loop below goes along, so at any
    // label it knows only the pictures drawn before that label.
    std::map<const eng::Node*, int> pictureOf;
    // Finds the picture a label is set on by climbing its parents; the first menu item or sprite
    // met decides, and -1 means none. An image button counts once its image has been drawn. A
    // sprite needs a framing role as well: a label under an icon that sits on a panel gets -1,
    // because the search ends at the icon and doesn't go on to the panel.
    auto containerOf = [&](const eng::Node* n) {
        for (const eng::Node* p = n->getParent(); p; p = p->getParent()) {
            if (p->kind() == eng::Node::Kind::MenuItem) {
                auto* item = dynamic_cast<const eng::MenuItemImage*>(p);
                if (item && pictureOf.count(item->getImage())) return pictureOf[item->getImage()];
                return -1;
            }
            if (p->kind() == eng::Node::Kind::Sprite) {
                auto found = pictureOf.find(p);
                if (found == pictureOf.end()) return -1;
                auto* sprite = static_cast<const eng::Sprite*>(p);
                return frames.count(sprite->getPicture()) ? found->second : -1;
            }
        }
        return -1;
    };
    size_t order = 0;
    for (const eng::sdl::DrawnItem& it : items) {
        // Counted before the checks below, so skipped items leave gaps, but a larger number still
        // means drawn later. Captions take the number of their picture.
        ++order;
        const textcheck::Box box{it.x0, it.y0, it.x1, it.y1};
        // Out of the window, or scaled to nothing: nothing to read.
        bool onScreen = box.x1 > 0 && box.y1 > 0 && box.x0 < W && box.y0 < H;
        if (!onScreen || box.width() < 0.5f || box.height() < 0.5f) continue;
        bool topLayer = LayerOf(it.node) == top;
        if (it.what == eng::sdl::DrawnItem::What::Text) {
            // Text below about 40% opacity is fading in or out and isn't judged.
            if (it.textColour.a < 100) continue;
            auto* label = static_cast<const eng::Label*>(it.node);
            textcheck::Text t;
            t.what = Short(label->getString());
            t.box = box;
            t.order = order;
            t.pixels = it.textPixels;
            t.fill = {it.textColour.r, it.textColour.g, it.textColour.b};
            t.outline = {it.outlineColour.r, it.outlineColour.g, it.outlineColour.b};
            // An outline too faint to see is passed on with width 0, so it can't count in favour
            // of the text's legibility.
            t.outlinePixels = it.outlineColour.a >= 100 ? it.outlinePixels : 0;
            t.container = containerOf(it.node);
            t.topLayer = topLayer;
            f.texts.push_back(t);
            continue;
        }
        if (it.what != eng::sdl::DrawnItem::What::Picture &&
            it.what != eng::sdl::DrawnItem::What::Fill)
            continue;
        // Fainter pictures and fills are left out altogether: they neither cover text, hold it nor
        // bring captions. This also decides when a dim counts as one, as it needs an alpha of 60
        // or more to hide what lies under it.
        if (it.colour.a < 60) continue;
        textcheck::Picture pic;
        pic.box = box;
        pic.order = order;
        const eng::Sprite* sprite = it.what == eng::sdl::DrawnItem::What::Picture
                                        ? static_cast<const eng::Sprite*>(it.node)
                                        : nullptr;
        std::string name = sprite ? sprite->getPicture() : std::string();
        pic.what = sprite ? "picture " + name : "a fill";
        pic.group = GroupOf(name);
        // Fills, placeholders and nameless sprites get no coversAt, and an empty one means solid
        // over the whole box, as the grid test below treats it.
        if (sprite && !sprite->isPlaceholder() && !name.empty()) {
            eng::Affine inv = it.toWindow.inverse();
            eng::Size cs = sprite->getContentSize();
            eng::Size ps = eng::AssetCatalog::instance().pictureSize(name);
            eng::Rect tr = sprite->getTextureRect();
            bool rect = tr.size.width > 0 && tr.size.height > 0;
            bool fx = sprite->isFlippedX(), fy = sprite->isFlippedY();
            // Tells whether the picture is opaque at a window point: back into the node's space,
            // undo the flips, scale to picture pixels, then test the alpha. In a 100 wide node
            // showing a 200 wide picture, x = 30 flipped becomes 70 and reads pixel 140. A sprite
            // showing a part of its picture adds the part's origin and isn't scaled. Everything is
            // captured by value because the checker calls this after FrameOf has returned.
            pic.coversAt = [inv, cs, ps, tr, rect, fx, fy, name](float x, float y) {
                eng::Vec2 l = inv.apply({x, y});
                if (cs.width <= 0 || cs.height <= 0) return false;
                if (fx) l.x = cs.width - l.x;
                if (fy) l.y = cs.height - l.y;
                eng::Vec2 p =
                    rect ? eng::Vec2{tr.origin.x + l.x, tr.origin.y + l.y}
                         : eng::Vec2{l.x * ps.width / cs.width, l.y * ps.height / cs.height};
                std::optional<eng::Color4B> c = eng::AssetCatalog::instance().pixelAt(name, p);
                return c && c->a >= 128;
            };
        }
        // Something over the whole window hides what was drawn before it.
        if (box.x0 <= W * 0.05f && box.y0 <= H * 0.05f && box.x1 >= W * 0.95f &&
            box.y1 >= H * 0.95f) {
            // Samples a grid instead of trusting the box, since a large picture can be mostly
            // transparent. At 1136 x 640 that is 12 columns from x = 56.8 and 12 rows from y = 32,
            // 144 points in all, of which 129 have to be opaque.
            int all = 0, covered = 0;
            for (float y = H * 0.05f; y < H; y += H / 12)
                for (float x = W * 0.05f; x < W; x += W / 12, ++all)
                    if (!pic.coversAt || pic.coversAt(x, y)) ++covered;
            // Drops only the texts gathered so far. Those drawn later are kept, and so are this
            // picture's own captions, which are added further down.
            if (covered >= all * 9 / 10) f.texts.clear();
        }
        // Taken before the push, so it is the index this picture is about to get; its captions use
        // it as their container and labels find it through pictureOf.
        int index = static_cast<int>(f.pictures.size());
        if (sprite) pictureOf[it.node] = index;
        f.pictures.push_back(pic);
        // The captions set into the picture.
        auto found = sprite ? captions.find(name) : captions.end();
        // A picture between alpha 60 and 127 still counts as a picture, but its captions are too
        // faint to be judged.
        if (found == captions.end() || it.colour.a < 128) continue;
        eng::Size cs = sprite->getContentSize();
        eng::Size ps = eng::AssetCatalog::instance().pictureSize(name);
        const eng::Rect& tr = sprite->getTextureRect();
        // Caption boxes are measured on the whole picture, so they don't fit a sprite that shows
        // only a part of it. A picture of unknown size is passed over as well, because the next
        // line divides by that size.
        if ((tr.size.width > 0 && tr.size.height > 0) || ps.width <= 0 || ps.height <= 0) continue;
        float kx = cs.width / ps.width, ky = cs.height / ps.height;
        // The length of one node unit along the node's y axis in window pixels, which holds for a
        // rotated node too. With ky = 0.5 and ppu = 1.5, a caption 40 pixels high in the picture
        // is 40 * 0.5 * 1.5 = 30 pixels on screen.
        float ppu = std::sqrt(it.toWindow.c * it.toWindow.c + it.toWindow.d * it.toWindow.d);
        for (const PackCaption& c : found->second) {
            // The caption list counts y down from the picture's top and the node counts it up from
            // its bottom, hence the subtraction from the node's height.
            eng::Vec2 a = it.toWindow.apply({c.x0 * kx, cs.height - c.y0 * ky});
            eng::Vec2 b = it.toWindow.apply({c.x1 * kx, cs.height - c.y1 * ky});
            textcheck::Text t;
            // The inner quotes are there for a message that puts `what` between quotes: it then
            // reads as the caption and its picture, each in quotes of its own.
            t.what = Short(c.text) + "\" in \"" + name;
            // The transform can mirror or turn the picture, so either corner may end up left or
            // right, above or below; the box is put in order again from both.
            t.box = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                     std::max(a.y, b.y)};
            if (t.box.width() < 0.5f || t.box.height() < 0.5f || t.box.x1 <= 0 || t.box.y1 <= 0 ||
                t.box.x0 >= W || t.box.y0 >= H)
                continue;
            t.order = order;
            t.pixels = c.size * ky * ppu;
            t.fill = c.fill;
            t.outline = c.outline;
            t.outlinePixels = c.outlinePx * ky * ppu;
            t.container = index;
            t.topLayer = topLayer;
            t.caption = true;
            t.pictureGroup = pic.group;
            // Pieces of one title that carry the same text share this key: LCS_Title_2.png and
            // LCS_Title_3.png with the text WIN both give "LCS_Title_|WIN". For a picture without
            // a group it stays empty, so that equal texts on unrelated pictures aren't tied
            // together.
            t.group = pic.group.empty() ? std::string() : pic.group + "|" + c.text;
            t.captionContrast = c.contrast;
            t.captionGroundShare = c.share;
            f.texts.push_back(t);
        }
    }
    return f;
}

// The order here is the order in which the shots are taken and shown on the contact sheet: screens
// and areas, then one level for each special tile, then popups and events.
std::vector<Shot> Shots() {
    std::vector<Shot> shots = {
        {"splash", "Splash",
         [](Driver& d) {
             GameApplication::launch({kWidth, kHeight});
             d.advance(1.0);
         }},
        {"title", "Title, loading",
         [](Driver& d) {
             GameApplication::launch({kWidth, kHeight});
             d.advance(4.5);
         }},
        {"privacy", "Privacy popup (first run)",
         [](Driver& d) {
             GameApplication::launch({kWidth, kHeight});
             d.advance(8.5);
             // If the launch hasn't brought the popup up by itself by now, it is opened by hand,
             // so the shot shows it either way.
             if (!d.findOf<Privacy_Popup>()) OpenOn<Privacy_Popup>(d, TopLayer(d), 1.5);
         }},
        {"story", "Story",
         [](Driver& d) {
             d.run(Story_View::createScene());
             d.advance(4.0);
         }},
        {"area1_hub", "Area 1, hub layout", [](Driver& d) { RunArea(d); }},
        {"area1_tutorial", "Area 1, first visit: the lesson's instruction",
         [](Driver& d) {
             RunArea(d, true);
             d.advance(1.0);
         }},
        {"area1_tutorial_marker", "Area 1, first visit: the arrow on the floor's marker",
         [](Driver& d) {
             PlayArea_1* area = RunArea(d, true);
             d.advance(1.0);
             if (area) d.tapNode(area->playButton());
             d.advance(1.2);
         }},
        {"area1_tutorial_bought", "Area 1, first visit: the floor bought",
         [](Driver& d) {
             PlayArea_1* area = RunArea(d, true);
             d.advance(1.0);
             if (!area) return;
             // Three taps in a chain: the play button, the marker of item 1 and the price panel.
             // Each control has to be up before it can be tapped, so the waits between them are
             // part of the script.
             d.tapNode(area->playButton());
             d.advance(1.1);
             d.tapNode(area->itemNodes(1).marker);
             d.advance(1.1);
             d.tapNode(area->itemNodes(1).price.panel);
             d.advance(4.0);
         }},
        {"area1_zoom_step", "Area 1 after the first level: the pinch-zoom hand",
         [](Driver& d) {
             Persist::WriteBool(Keys::FirstTimeLSIndication, true);
             Persist::WriteInt(Keys::PAFirstTimeOpen, 1);
             // Passing true to RunArea keeps the tutorial keys written here; the default would
             // overwrite them.
             Persist::WriteInt(Keys::Level_Open, 2);
             RunArea(d, true);
             d.advance(0.8);
         }},
        {"area1_design_arrow", "Area 1 at level 3 with 600 coins: the design arrow",
         [](Driver& d) {
             Persist::WriteInt(Keys::Level_Open, 3);
             Persist::WriteInt(Keys::Total_Coin, 600);
             Inventory::reloadAll();
             RunArea(d);
         }},
        {"area1_design", "Area 1, design layout",
         [](Driver& d) {
             PlayArea_1* area = RunArea(d);
             if (area) d.tapNode(area->designButton());
             d.advance(0.6);
         }},
        {"area2_hub", "Area 2, hub layout (floor and wall done)",
         [](Driver& d) { RunLaterArea(d, 2, 3); }},
        {"area2_design", "Area 2, design layout",
         [](Driver& d) { Design(d, RunLaterArea(d, 2, 3)); }},
        {"area2_done", "Area 2 done: the area-done popup",
         [](Driver& d) {
             Persist::WriteInt(Keys::MS_LevelOpen, 2);
             AreaScreen* area = RunLaterArea(d, 2, 22);
             Design(d, area);
             d.advance(2.6);
         }},
        {"area3_hub", "Area 3, hub layout (dusty)", [](Driver& d) { RunLaterArea(d, 3, 0); }},
        {"area3_design", "Area 3, design layout (swept)",
         [](Driver& d) { Design(d, RunLaterArea(d, 3, 1)); }},
        {"area3_restored", "Area 3, every item restored",
         [](Driver& d) { RunLaterArea(d, 3, 24); }},
        {"area1_variant", "Area 1, the design chooser of the bed (design 2 previewed)",
         [](Driver& d) {
             Persist::WriteBool(Persist::Key(Keys::Item_done, 5), true);
             PlayArea_1* area = RunArea(d);
             Design(d, area);
             area->ShowPanelObject(5);
             d.advance(1.2);
             area->SelectVariant(2);
             d.advance(0.5);
         }},
        {"area2_variant_locked", "Area 2, the design chooser on a locked design (video button)",
         [](Driver& d) {
             AreaScreen* area = RunLaterArea(d, 2, 5);
             Design(d, area);
             area->ShowPanelObject(5);
             d.advance(1.2);
         }},
        {"gift_box_flying", "Gift box, flying in from the gift bar",
         [](Driver& d) {
             PlayArea_1* area = RunArea(d);
             OpenOn<PlayArea_GiftOpen>(d, area, 1.2);
         }},
        {"gift_box_open", "Gift box, open with its coins, diamonds and booster",
         [](Driver& d) {
             PlayArea_1* area = RunArea(d);
             OpenOn<PlayArea_GiftOpen>(d, area, 6.6);
         }},
        {"gift_box_doubled", "Gift box, after the video: the rewards doubled",
         [](Driver& d) {
             PlayArea_1* area = RunArea(d);
             OpenOn<PlayArea_GiftOpen>(d, area, 6.6);
             // Calls the popup's reward step directly, so no video has to play. The popup must
             // already be open with its rewards out, hence the 6.6 s before it.
             if (auto* box = d.findOf<PlayArea_GiftOpen>()) box->VideoReward();
             d.advance(0.3);
         }},
        {"gift_box_owed", "Area 1 opening with a gift box still owed: the box comes again",
         [](Driver& d) {
             // The owed state is stored before the area is built, because the shot shows what the
             // area does with it as it opens.
             Persist::WriteInt(Keys::PA1_UpgradeCNT, 6);
             RunArea(d);
             d.advance(6.6);
         }},
        {"key_chest_owed", "Area 1 opening with a won level's chest still owed",
         [](Driver& d) {
             Persist::WriteBool(Keys::KeyChestOwed, true);
             RunArea(d);
             d.advance(2.6);
         }},
        {"chooser", "Area chooser",
         [](Driver& d) {
             d.run(Main_LevelScreen::createScene());
             d.advance(1.5);
         }},
        {"chooser_locked_hint", "Area chooser, the unlock hint of a locked area",
         [](Driver& d) {
             d.run(Main_LevelScreen::createScene());
             d.advance(1.5);
             if (auto* c = d.findOf<Main_LevelScreen>()) d.tapNode(c->card(2));
             d.advance(0.8);
         }},
        {"level_1", "Level 1", [](Driver& d) { RunLevel(d, 1); }},
        {"level_12", "Level 12", [](Driver& d) { RunLevel(d, 12); }},
        {"level_3_locked_booster", "Level 3: a tap on the locked shuffle",
         [](Driver& d) {
             RunLevel(d, 3);
             if (auto* level = d.findOf<Tile_PlayArea>()) {
                 const eng::Sprite* b = level->shuffleButton();
                 // The button's position is a point in the board node's space, so the board
                 // converts it to the world point that tap() takes.
                 d.tap(level->boardNode()->convertToWorldSpace(b->getPosition()));
             }
             d.advance(0.6);
         }},
    };
    // These shots follow the game's own table of introductions, so a new row for a special tile
    // brings a shot without a change here.
    for (const LevelIntroduction& intro : LevelIntroductions()) {
        const char* feature = FeatureName(intro.feature);
        if (!feature) continue;
        // Copied so that the script captures a plain number; the scripts run long after this loop
        // has ended. The tile maker at level N gives the name "level_N_tile_maker".
        int level = intro.level;
        std::string key = feature;
        for (char& ch : key)
            if (ch == ' ') ch = '_';
        shots.push_back({"level_" + std::to_string(level) + "_" + key,
                         "Level " + std::to_string(level) + ": " + feature,
                         [level](Driver& d) { RunLevel(d, level); }});
    }
    std::vector<Shot> popups = {
        {"popup_settings", "Settings popup",
         [](Driver& d) {
             RunArea(d);
             OpenOn<Setting_Popup>(d, TopLayer(d), 1.5);
         }},
        {"popup_level_won", "Level won",
         [](Driver& d) {
             // One second is enough here instead of the usual six, as the popup is the subject and
             // the board only its background.
             RunLevel(d, 5, 1.0);
             OpenOn<Level_Completed>(d, TopLayer(d), 6.0);
         }},
        {"popup_key_chest", "Key chest",
         [](Driver& d) {
             RunLevel(d, 12, 1.0);
             OpenOn<Key_Collect_Gift>(d, TopLayer(d), 2.6);
         }},
        {"popup_milestone_reveal", "Level won, the gift of a group's last level",
         [](Driver& d) {
             RunLevel(d, 12, 1.0);
             OpenOn<Level_Completed>(d, TopLayer(d), 6.0);
         }},
        {"popup_refill_life", "Out of lives",
         [](Driver& d) {
             RunArea(d);
             GameGlobals::MGTimeMinutes = 12;
             GameGlobals::MGTimeSeconds = 34;
             OpenOn<Refil_Life_Popup>(d, TopLayer(d), 3.6);
         }},
        {"popup_level_lost", "Level lost",
         [](Driver& d) {
             RunLevel(d, 5, 1.0);
             OpenOn<Level_Failed>(d, TopLayer(d), 2.7);  // Play On pops in at 2.0 s
         }},
        {"popup_level_frozen", "Level lost: no tile can be tapped",
         [](Driver& d) {
             RunLevel(d, 5, 1.0);
             // Opened without OpenOn because the reason has to be set on the popup before any time
             // passes.
             if (auto* p = Screen::OpenPopup<Level_Failed>(TopLayer(d)))
                 p->ShowReason(Tile_PlayArea::kFrozenReason);
             d.advance(2.0);
         }},
        {"popup_leave_level", "Leave level",
         [](Driver& d) {
             RunLevel(d, 5, 1.0);
             OpenOn<Quit_Level>(d, TopLayer(d), 1.5);
         }},
        {"popup_booster_unlock", "Booster unlock notice",
         [](Driver& d) {
             RunLevel(d, 9, 1.0);
             OpenOn<Booster_UnLock>(d, TopLayer(d), 1.5, kNoticeDepth);
         }},
        {"popup_booster_offer", "Booster offer: magnet",
         [](Driver& d) {
             RunLevel(d, 15, 1.0);
             // Selects the booster the popup offers: 1 magnet, 2 undo, 3 shuffle, 6 three-undo, 7
             // extra slot. OpenPopup passes no such choice, so the global has to be set before the
             // popup opens.
             GameGlobals::WatchAdsSelected = 1;
             OpenOn<WatchAds_Popup>(d, TopLayer(d), 1.5, kNoticeDepth);
         }},
        {"popup_booster_offer_reward", "Booster offer: the reward after a video (undo)",
         [](Driver& d) {
             RunLevel(d, 15, 1.0);
             GameGlobals::WatchAdsSelected = 2;
             WatchAds_Popup* offer = Screen::OpenPopup<WatchAds_Popup>(TopLayer(d), kNoticeDepth);
             d.advance(1.5);
             if (offer) offer->Replace_Video();
             GameGlobals::isVideoRunning = true;
             d.advance(1.0);
         }},
        {"popup_booster_offer_undo", "Booster offer: undo",
         [](Driver& d) {
             RunLevel(d, 15, 1.0);
             GameGlobals::WatchAdsSelected = 2;
             OpenOn<WatchAds_Popup>(d, TopLayer(d), 1.5, kNoticeDepth);
         }},
        {"popup_booster_offer_shuffle", "Booster offer: shuffle",
         [](Driver& d) {
             RunLevel(d, 15, 1.0);
             GameGlobals::WatchAdsSelected = 3;
             OpenOn<WatchAds_Popup>(d, TopLayer(d), 1.5, kNoticeDepth);
         }},
        {"popup_booster_offer_three_undo", "Booster offer: three-undo",
         [](Driver& d) {
             RunLevel(d, 15, 1.0);
             GameGlobals::WatchAdsSelected = 6;
             OpenOn<WatchAds_Popup>(d, TopLayer(d), 1.5, kNoticeDepth);
         }},
        {"popup_booster_offer_extra_slot", "Booster offer: extra slot",
         [](Driver& d) {
             RunLevel(d, 15, 1.0);
             GameGlobals::WatchAdsSelected = 7;
             OpenOn<WatchAds_Popup>(d, TopLayer(d), 1.5, kPopupDepth);
         }},
        {"popup_not_enough_coins", "Not enough coins",
         [](Driver& d) {
             RunArea(d);
             OpenOn<Not_Enough_Coins_Popup>(d, TopLayer(d), 1.5);
         }},
        {"daily_reward", "Daily card reward, the cards dealt",
         [](Driver& d) {
             RunArea(d);
             OpenOn<Daily_Reward>(d, TopLayer(d), 3.0, 1000000);
         }},
        {"lucky_wheel", "Lucky wheel",
         [](Driver& d) {
             RunArea(d);
             OpenOn<Spin_Screen>(d, TopLayer(d), 2.5);
         }},
        {"popup_theme", "Theme popup",
         [](Driver& d) {
             RunArea(d);
             OpenOn<Theme_Selection>(d, TopLayer(d), 1.5);
         }},
        {"popup_theme_locked_hint", "Theme popup, the unlock hint of a locked theme",
         [](Driver& d) {
             RunArea(d);
             OpenOn<Theme_Selection>(d, TopLayer(d), 1.5);
             if (auto* t = d.findOf<Theme_Selection>()) d.tapNode(t->card(2));
             d.advance(0.8);
         }},
        {"minigame", "Mini game, a board under way",
         [](Driver& d) {
             GameGlobals::SelectedLevelScreen = 1;
             d.run(MiniGame_PlayArea::createScene());
             d.advance(4.0);
         }},
        {"minigame_time_out", "Mini game, time out",
         [](Driver& d) {
             GameGlobals::SelectedLevelScreen = 1;
             d.run(MiniGame_PlayArea::createScene());
             d.advance(2.0);
             OpenOn<MiniGame_LevelFailed>(d, TopLayer(d), 2.8);  // close pops in at 2.5 s
         }},
        {"minigame_stage_reward", "Mini game, stage reward",
         [](Driver& d) {
             GameGlobals::SelectedLevelScreen = 1;
             d.run(MiniGame_PlayArea::createScene());
             d.advance(2.0);
             OpenOn<MiniGame_GiftOpen>(d, TopLayer(d), 5.0);  // past the claim button
         }},
        {"box_ladder", "Box ladder, no box open yet",
         [](Driver& d) {
             RunArea(d);
             OpenOn<Halloween_Popup>(d, TopLayer(d), 3.0);
         }},
        {"box_ladder_opening", "Box ladder, box 3 opening (its coins flying)",
         [](Driver& d) {
             Persist::WriteInt(Keys::SelectedHalloween, 3);
             RunArea(d);
             OpenOn<Halloween_Popup>(d, TopLayer(d), 3.0);
             if (auto* p = d.findOf<Halloween_Popup>()) p->AfterWatchAd();
             d.advance(1.6);
         }},
        {"box_ladder_done", "Box ladder, the day's four boxes open",
         [](Driver& d) {
             // The key holds the number of the box whose turn it is, so 5 stands for all four
             // opened, as 3 in the shot before stands for box 3. The claim ladder counts the same
             // way: 9 means its eight steps are taken.
             Persist::WriteInt(Keys::SelectedHalloween, 5);
             RunArea(d);
             OpenOn<Halloween_Popup>(d, TopLayer(d), 3.0);
         }},
        {"claim_ladder", "Claim ladder, layout 1, step 4 current (a video step)",
         [](Driver& d) {
             Persist::WriteInt(Keys::SelectedSequenceType, 1);
             Persist::WriteInt(Keys::SelectedSequenceNo, 4);
             RunArea(d);
             OpenOn<Sequence_Popup>(d, TopLayer(d), 6.5);
         }},
        {"claim_ladder_prize", "Claim ladder, layout 3, a claimed step's prize panel",
         [](Driver& d) {
             Persist::WriteInt(Keys::SelectedSequenceType, 3);
             Persist::WriteInt(Keys::SelectedSequenceNo, 4);
             RunArea(d);
             OpenOn<Sequence_Popup>(d, TopLayer(d), 4.0);
             if (auto* p = d.findOf<Sequence_Popup>()) p->onButtonClick(4);
             d.advance(2.2);
         }},
        {"claim_ladder_done", "Claim ladder, all eight steps taken",
         [](Driver& d) {
             Persist::WriteInt(Keys::SelectedSequenceType, 2);
             Persist::WriteInt(Keys::SelectedSequenceNo, 9);
             RunArea(d);
             OpenOn<Sequence_Popup>(d, TopLayer(d), 6.5);
         }},
        {"ad_break", "Ad break",
         [](Driver& d) {
             d.run(AdBreak::createScene());
             d.advance(0.8);
         }},
    };
    shots.insert(shots.end(), popups.begin(), popups.end());
    return shots;
}

// A fresh process for every shot: new driver, fresh globals, a recording host, first-run
// defaults, the screen fitted to the window.
struct FreshRun {
    // Sets the game up in its constructor and takes it down in its destructor, so each pass of the
    // loop in main starts clean, also after a `continue`.
    std::unique_ptr<Driver> driver;
    std::shared_ptr<host::TestHost> host;
    FreshRun() {
        // The order matters: globals are cleared before anything reads them, the driver and the
        // host exist before the game's routes are registered, and the first-run defaults are
        // written before the inventory is loaded from them.
        GameGlobals::reset();
        eng::testing::Options o;
        o.window = {kWidth, kHeight};
        driver = std::make_unique<Driver>(o);
        host = host::TestHost::installNew();
        RegisterGameRoutes();
        FirstRun::RunBlocks();
        Inventory::reloadAll();
        GameApplication::FitScreen({kWidth, kHeight});
    }
    ~FreshRun() {
        // The driver goes first, while the host is still installed and the globals still hold this
        // run's values, so that nothing torn down with it finds them gone. The globals are cleared
        // last.
        driver.reset();
        host::install(nullptr);
        GameGlobals::reset();
    }
};

// Goes through the input once and writes to a second string, so the ampersand of an entity it has
// just written isn't escaped again.
std::string HtmlEscape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else if (ch == '&')
            out += "&amp;";
        else
            out += ch;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string only;
    // The bound makes sure a value follows the option. A trailing "--only" stays among the
    // arguments, so "gallery out --only" leaves two of them and ends in the usage message. The
    // option may stand before or after the directory.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--only") {
            only = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i) + 2);
            break;
        }
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: gallery <outdir> [--only NAME]\n");
        return 2;
    }
    fs::path outDir = args[0];
    std::error_code ec;
    // A directory that is already there is no error, so a run can write over the pictures of an
    // earlier one.
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "gallery: can't create %s: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    eng::sdl::Window window;
    eng::sdl::WindowOptions wo;
    wo.width = kWidth;
    wo.height = kHeight;
    wo.headless = true;
    wo.software = true;
    wo.vsync = false;
    if (!window.open(wo)) {
        std::fprintf(stderr, "gallery: no offscreen window\n");
        return 1;
    }
    // Most problems only set this flag and let the remaining shots go on, so one run reports them
    // all.
    bool failed = false;
    std::vector<Shot> shots = Shots();
    CaptionTable captions;
    std::set<std::string> frames;
    textcheck::Totals totals;
    std::vector<const Shot*> taken;
    {
        // The caches hold objects made with the window's renderer. The block around them ends
        // their life before window.close() takes that renderer away.
        eng::sdl::TextureCache textures(window.renderer(), true);
        std::unique_ptr<eng::sdl::FontCache> fonts;
        uint64_t frame = 0;
        for (const Shot& shot : shots) {
            if (!only.empty() && shot.name != only) continue;
            FreshRun run;
            // Loaded with the first shot that is really taken, once its FreshRun has set the game
            // up, and kept for the rest: the pack is the same for each shot.
            if (!fonts) {
                fonts =
                    std::make_unique<eng::sdl::FontCache>(eng::AssetCatalog::instance().packDir());
                fs::path pack = eng::AssetCatalog::instance().packDir();
                captions = ReadCaptions(pack / "captions.tsv");
                frames = ReadFrames(pack / "roles.tsv");
            }
            // Made anew for each shot and declared after `run`, so the label textures and the
            // renderer are gone before the scene they drew.
            eng::sdl::LabelTextures labels(window.renderer(), *fonts);
            eng::sdl::SceneRenderer renderer(window.renderer(), textures, labels);
            renderer.setViewport(kWidth, kHeight);
            // The texture cache lives across shots and its count keeps growing, so a shot's share
            // is the difference between before and after.
            size_t missingBefore = textures.missingCount();
            shot.script(*run.driver);
            SettleEntrances(*run.driver);
            run.driver->step();
            if (!eng::Director::instance().getRunningScene()) {
                std::fprintf(stderr, "gallery: %s: no scene runs\n", shot.name.c_str());
                failed = true;
                continue;
            }
            // First the frame without its labels (the ground under them), noting every item
            // drawn; then the frame itself.
            std::vector<eng::sdl::DrawnItem> drawn;
            // Text items are reported although labels aren't drawn in this pass, which is how
            // FrameOf gets them. The items point at nodes of the live scene, so they have to be
            // used before the game moves on. The observer is removed before the second drawing, or
            // it would go on collecting.
            renderer.setObserver([&](const eng::sdl::DrawnItem& it) { drawn.push_back(it); });
            renderer.setDrawLabels(false);
            renderer.drawFrame(++frame);
            renderer.setObserver(nullptr);
            renderer.setDrawLabels(true);
            textcheck::Ground ground;
            {
                SDL_RenderFlush(window.renderer());
                // Three bytes per pixel and no padding, so a row is 1136 * 3 = 3408 bytes and
                // pixel (x, y) starts at (y * kWidth + x) * 3. If the readback fails, the ground
                // stays as constructed and the shot is still written.
                std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 3);
                if (SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_RGB24,
                                         px.data(), kWidth * 3) == 0) {
                    ground.width = kWidth;
                    ground.height = kHeight;
                    ground.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
                    for (size_t i = 0; i < ground.pixels.size(); ++i)
                        ground.pixels[i] = {px[i * 3], px[i * 3 + 1], px[i * 3 + 2]};
                }
            }
            std::vector<textcheck::Finding> findings =
                textcheck::Check(FrameOf(drawn, captions, frames, std::move(ground)));
            for (const textcheck::Finding& f : findings)
                std::fprintf(stderr, "gallery: %s: %s\n", shot.name.c_str(), f.message.c_str());
            totals.add(findings);
            // Draws the same moment again, now with labels; no step lies between the two drawings,
            // so the findings fit the picture that is saved.
            renderer.drawFrame(++frame);
            fs::path png = outDir / (shot.name + ".png");
            // Has to come before SDL_RenderPresent, after which SDL no longer guarantees what the
            // back buffer holds.
            if (!window.saveScreenshot(png.string())) {
                std::fprintf(stderr, "gallery: %s: can't write %s\n", shot.name.c_str(),
                             png.c_str());
                failed = true;
                continue;
            }
            SDL_RenderPresent(window.renderer());
            // Two separate sources: the driver names the assets the game asked for in vain, while
            // the texture cache only counts the pictures the pack didn't have. Either one fails
            // the run.
            std::vector<std::string> missing = run.driver->missingAssets();
            size_t packMissing = textures.missingCount() - missingBefore;
            for (const std::string& m : missing)
                std::fprintf(stderr, "gallery: %s: missing asset %s\n", shot.name.c_str(),
                             m.c_str());
            if (packMissing > 0)
                std::fprintf(stderr, "gallery: %s: %zu pictures not in the pack\n",
                             shot.name.c_str(), packMissing);
            if (!missing.empty() || packMissing > 0) failed = true;
            std::printf("gallery: %s\n", png.c_str());
            // Points into `shots`, which isn't changed after this, so the pointers stay good for
            // the contact sheet. Shots that were skipped or couldn't be written are not in the
            // list.
            taken.push_back(&shot);
        }
    }
    window.close();

    // Written anew each time from this run's shots alone, so a run with --only leaves a sheet with
    // that one picture.
    std::ofstream html(outDir / "index.html");
    html << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Tilecove gallery</title>\n"
            "<style>body{font-family:sans-serif;background:#1d2433;color:#eee;margin:24px}"
            "figure{display:inline-block;margin:10px;vertical-align:top}"
            "img{width:426px;border:1px solid #556;border-radius:6px}"
            "figcaption{margin-top:4px}</style></head><body>\n<h1>Tilecove: every screen</h1>\n";
    for (const Shot* s : taken) {
        html << "<figure><a href=\"" << s->name << ".png\"><img src=\"" << s->name
             << ".png\" alt=\"" << HtmlEscape(s->caption) << "\"></a><figcaption>"
             << HtmlEscape(s->caption) << "</figcaption></figure>\n";
    }
    html << "</body></html>\n";
    // A failed open or write leaves the stream in its failed state and turns later output into
    // nothing, so one test after the last line covers the writes before it.
    if (!html) {
        std::fprintf(stderr, "gallery: can't write the contact sheet\n");
        failed = true;
    }
    std::printf("gallery: %zu shots and index.html in %s\n", taken.size(), outDir.c_str());
    // Findings were only added up in the loop; here they turn into a failed run.
    if (totals.findings() > 0) failed = true;
    std::printf("%s\n", totals.line().c_str());
    // The totals go to both streams so that they show even when one is redirected. Flushing first
    // keeps the buffered shot list ahead of the last stderr line when both end up in the same
    // place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", totals.line().c_str());
    return failed ? 1 : 0;
}
