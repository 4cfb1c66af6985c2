// The renovation areas as data: one descriptor per area (its room, its items with their
// pictures, places, prices and markers, its flats, its keys) that the one area screen is built
// from. Areas differ only here and in the few hooks of their own screen classes.
#pragma once

#include <span>
#include <string>

#include "engine/core/Geometry.h"

// How an item's room position is read.
enum class ItemPlacement {
    // The position is the picture's centre: placed items (anchor at their top centre) get their
    // sprite raised by half the picture's height (area 1).
    Centre,
    // The position is where the anchor sits; markers go on the picture's centre (areas 2, 3).
    AnchorPoint,
};

// Where an item's marker and price panel stand.
enum class MarkerPlace {
    RoomCentre,     // full-room items
    PictureCentre,  // on the centre of the item's (new) picture
    Fixed,          // at a position of its own (room units)
};

// How a confirmed design is brought into the room.
enum class RevealKind { None, OverlaySwitch, Drop, Pieces, Frames, Never };

struct RevealStyle {
    RevealKind kind = RevealKind::None;
    int pieces = 0;             // Pieces: how many
    int z = 0;                  // Pieces: local z of the pieces; kItemZ: the item's own z
    bool bottomAnchor = false;  // Pieces anchored at their bottom centre
    static constexpr int kItemZ = -1;
};

// One renovation item: its place in the room, its name and price, its reveal.
struct RenovationItem {
    bool fullRoom = false;   // the pictures cover the whole room and sit at its centre
    eng::Vec2 pos;           // room units (ignored for full-room items)
    bool ownNewPos = false;  // the new picture stands apart from the old one
    eng::Vec2 newPos;
    eng::Vec2 anchor{0.5f, 1.f};
    int z = 2;
    MarkerPlace marker = MarkerPlace::PictureCentre;
    eng::Vec2 markerPos;   // MarkerPlace::Fixed
    float markerDx = 0.f;  // moves marker and price panel
    float panelDx = 0.f;   // moves only the price panel
    const char* name = "";
    int price = 0;
    RevealStyle reveal;
    // The purchase: how the bought item comes in (before its design chooser opens).
    float oldFadeDelay = 0.f;  // the old picture vanishes this long after the purchase
    float newShowDelay = 0.f;  // the new picture shows this long after the purchase
    bool grows = false;        // the new picture grows from nothing (0.3 s wait, 1.0 s)
    // Bought without the design chooser: the area's overlay is swept away (area 3's dust).
    bool sweepsOverlay = false;
    // The renovated picture's opacity once bought (below 255 it takes no long press).
    int doneOpacity = 255;
    // Once bought, the renovated picture loops three frames of its design.
    bool looping = false;
};

// A picture laid over the room, by the room's own build order (see AreaDescriptor::layers).
enum class LayerRole {
    UpperCopy,  // a second copy of the room picture, over the full-room items (area 1)
    Overlay,    // the area's overlay, switched by one item (area 2's curtain, area 3's dust)
    Fixed,      // always shown, never referenced again (area 3's upper part)
};

struct RoomLayer {
    LayerRole role = LayerRole::Fixed;
    const char* picture = "";  // UpperCopy: the room picture
    int z = 0;
    int afterBuilt = 0;  // added once this many items have been built
    bool visible = true;
    // Overlay: the item whose purchase switches it (to the other visibility).
    int item = 0;
};

// A particle system that a sweep starts in the room (room units).
struct SweepParticles {
    const char* file;
    eng::Vec2 pos;
};

// One flat: the items offered together, in item order.
struct Flat {
    std::span<const int> items;
};

// One of the particle-free decorations that bob on area 1's water.
struct WaterDirt {
    int picture;  // "PA1_Dirty_Water_Obj_%d.png"
    eng::Vec2 pos;
    int drift;  // 0 none, 1 by 100 units, 2 by 150 units
};

// One fish of area 1's clean water and its loop.
struct WaterFish {
    int picture;  // "PA1_Fish_No_%d.png"
    float wait;   // first wait, 0 for none
    bool flipFirst;
    eng::Vec2 start;
    eng::Vec2 turn;
    float turnTime;
    eng::Vec2 back;
    float backTime;
};

struct AreaDescriptor {
    int number = 1;
    const char* className = "PlayArea_1";
    const char* prefix = "PA1";  // item, design, icon and thumbnail pictures
    // The room picture; empty: an empty container node with no size (area 2).
    const char* roomPicture = "";
    bool roomFitScale = true;
    // Ambient particles in the room holder; empty: none.
    const char* ambientParticles = "";
    eng::Vec2 ambientPos;     // screen design units
    float markerScale = 1.f;  // times the fit scale (when markerFits)
    bool markerFits = true;   // the marker ring takes the fit scale (area 1)
    ItemPlacement placement = ItemPlacement::Centre;
    // Area 1 builds its item 2 before item 1; the others build in item order.
    bool secondBuiltFirst = false;
    // Pictures over the room, each added when its number of items has been built.
    std::span<const RoomLayer> layers;
    // The particles of the overlay's sweep.
    std::span<const SweepParticles> sweep;
    std::span<const RenovationItem> items;  // item n at items[n - 1]
    std::span<const Flat> flats;
    // Settings keys (printf formats with the item number, then the design).
    const char* doneKey = "Item_%d_done";
    const char* designKey = "Selected_Item_%d";
    const char* lockKey = "PA1_Item_UnLocked_%d_%d";
    const char* flatCounterKey = "FlatDoneCNT";
    // The opener's hub differences.
    eng::Vec2 homeAtCreation{55, 40};
    eng::Vec2 homeHidden{55, 40};  // then 300 lower
    eng::Vec2 playHidden{1000, 50};
    bool designSlidesIn = true;          // area 3's design button stands in place from the start
    bool tapSound = true;                // area 1 plays the tap sound in its touch handling
    bool readsTheme = true;              // the opening copies "SelectedTheme" into the global
    bool namesAfterDailyReward = false;  // SetItemName after the daily reward step (areas 2, 3)
    // Area 1's own hub extras: the daily bonus's pointer, the theme news and the theme button
    // kept transparent below level 4.
    bool hubExtras = true;
    eng::Vec2 nextBoxCoinLabel{53, 16};
    eng::Vec2 nextBoxDiamondLabel{99, 14};
    float homePressDown = 0.5f;  // area 1's home button presses to 0.5 and rests at 0.6
    float homePressUp = 0.6f;
    int refillHearts = 3;  // hearts that fly to the life panel after a refill
    int itemCount() const { return static_cast<int>(items.size()); }
    const RenovationItem& item(int n) const { return items[static_cast<size_t>(n - 1)]; }
    int flatCount() const { return static_cast<int>(flats.size()); }
    // The overlay layer, or null.
    const RoomLayer* overlay() const {
        for (const RoomLayer& l : layers)
            if (l.role == LayerRole::Overlay) return &l;
        return nullptr;
    }
};

// The "gift counter" all three areas share.
inline constexpr const char* kGiftCounterKey = "PA1_UpgradeCNT";
inline constexpr int kGiftTarget = 6;

const AreaDescriptor& Area1Descriptor();
const AreaDescriptor& Area2Descriptor();
const AreaDescriptor& Area3Descriptor();
// By area number (1 to 3); null for any other.
const AreaDescriptor* AreaDescriptorOf(int number);

// Area 1's water (the decorations of its item 2).
std::span<const WaterDirt> Area1WaterDirt();
std::span<const WaterFish> Area1Fish();

// Picture names built from a descriptor.
std::string ItemOldPicture(const AreaDescriptor& a, int n);            // "PA1_Item_%d_0.png"
std::string ItemDesignPicture(const AreaDescriptor& a, int n, int v);  // "PA1_Item_%d_%d.png"
std::string ItemIconPicture(const AreaDescriptor& a, int n);           // "PA1_Flat_Icon_%d.png"
std::string ItemThumbnail(const AreaDescriptor& a, int n,
                          int v);  // "LS_PA1_SmallTexture_%d_%d.png"
std::string ItemLoopFrame(const AreaDescriptor& a, int n, int v,
                          int frame);  // "PA3_Item_Ani_%d_%d_%d.png"
