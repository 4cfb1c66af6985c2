#include "game/areas/AreaData.h"

#include "game/frame/PersistedKeys.h"

#include <array>
#include <cstdio>

namespace {

constexpr RevealStyle kNone{RevealKind::None};
constexpr RevealStyle kOverlay{RevealKind::OverlaySwitch};
constexpr RevealStyle kDrop{RevealKind::Drop};
constexpr RevealStyle kFrames{RevealKind::Frames};
constexpr RevealStyle Pieces(int n, int z) {
    return {RevealKind::Pieces, n, z};
}

// A picture that covers the room: centred, marker and panel at the room centre.
constexpr RenovationItem FullRoom(const char* name, int price, RevealStyle reveal) {
    RenovationItem it;
    it.fullRoom = true;
    it.anchor = {0.5f, 0.5f};
    it.z = 0;
    it.marker = MarkerPlace::RoomCentre;
    it.name = name;
    it.price = price;
    it.reveal = reveal;
    return it;
}

// A placed item of area 1: its position is its picture's centre, where its marker stands.
constexpr RenovationItem Placed(float x, float y, int z, const char* name, int price,
                                RevealStyle reveal, float panelDx = 0.f) {
    RenovationItem it;
    it.pos = {x, y};
    it.z = z;
    it.marker = MarkerPlace::PictureCentre;
    it.panelDx = panelDx;
    it.name = name;
    it.price = price;
    it.reveal = reveal;
    return it;
}

// Area 1: the underwater bedroom. Room units of "PA1_BGUpPart.png".
constexpr std::array<RenovationItem, 22> kArea1Items{{
    FullRoom("Floor", 600, kNone),                                    // 1
    FullRoom("Underwater", 600, kOverlay),                            // 2
    Placed(553, 249, 2, "Carpet", 600, kFrames),                      // 3
    Placed(629, 426, 2, "Table", 600, Pieces(3, 0)),                  // 4
    Placed(568, 327, 2, "Bed", 600, Pieces(7, RevealStyle::kItemZ)),  // 5
    Placed(796, 464, 2, "Painting", 900, kDrop),                      // 6
    Placed(292, 252, 3, "Side Table", 900, kDrop),                    // 7
    Placed(1138, 341, 2, "Carpet", 900, kFrames),                     // 8
    Placed(404, 569, 2, "Wall Decor", 900, Pieces(4, 5)),             // 9
    Placed(1136, 408, 3, "Wing Chair", 900, Pieces(2, 5)),            // 10
    Placed(601, 509, 1, "Mirror", 1200, kDrop),                       // 11
    Placed(279, 361, 3, "Table Lamp", 1200, Pieces(2, 5)),            // 12
    Placed(328, 331, 3, "Clock", 1200, kDrop),                        // 13
    Placed(1026, 392, 2, "Teapoy", 1200, kDrop),                      // 14
    Placed(617, 571, 3, "Wall Lamp", 1200, kDrop),                    // 15
    Placed(709, 302, 2, "Food Tray", 1200, Pieces(2, 5)),             // 16
    Placed(1022, 489, 2, "Decor", 1200, kDrop),                       // 17
    Placed(1164, 193, 2, "Basket", 1200, Pieces(3, 5)),               // 18
    Placed(1258, 372, 3, "Flower Pot", 1200, kDrop, -40.f),           // 19
    Placed(242, 511, 2, "Catcher", 1200, kDrop),                      // 20
    Placed(982, 194, 2, "Floor Object", 1200, Pieces(2, 5)),          // 21
    Placed(438, 196, 2, "Slipper", 1200, kDrop),                      // 22
}};

constexpr std::array<int, 1> kA1F0{1};
constexpr std::array<int, 3> kA1F1{2, 3, 4};
constexpr std::array<int, 3> kA1F2{5, 6, 7};
constexpr std::array<int, 3> kA1F3{8, 9, 10};
constexpr std::array<int, 3> kA1F4{11, 12, 13};
constexpr std::array<int, 3> kA1F5{14, 15, 16};
constexpr std::array<int, 3> kA1F6{17, 18, 19};
constexpr std::array<int, 3> kA1F7{20, 21, 22};
const std::array<Flat, 8> kArea1Flats{
    {{kA1F0}, {kA1F1}, {kA1F2}, {kA1F3}, {kA1F4}, {kA1F5}, {kA1F6}, {kA1F7}}};

constexpr std::array<WaterDirt, 7> kArea1Dirt{{
    {1, {854, 474}, 1},
    {2, {1275, 596}, 1},
    {3, {1270, 453}, 2},
    {4, {740, 603}, 2},
    {5, {1112, 629}, 0},
    {1, {806, 550}, 0},
    {2, {1041, 467}, 0},
}};

constexpr std::array<WaterFish, 7> kArea1Fish{{
    {1, 0, false, {1400, 496}, {246, 500}, 15, {1400, 496}, 15},
    {2, 1, false, {1500, 430}, {174, 628}, 22, {1400, 430}, 17},
    {3, 0, true, {160, 427}, {1500, 427}, 20, {160, 427}, 20},
    {4, 5, true, {160, 427}, {1500, 427}, 22, {160, 427}, 25},
    {5, 0, false, {1400, 666}, {211, 520}, 17, {1400, 666}, 17},
    {1, 5, true, {153, 644}, {1500, 492}, 20, {153, 644}, 20},
    {3, 3, true, {371, 293}, {1500, 528}, 18, {371, 293}, 18},
}};

AreaDescriptor MakeArea1() {
    AreaDescriptor a;
    a.number = 1;
    a.className = "PlayArea_1";
    a.prefix = "PA1";
    a.roomPicture = "PA1_BGUpPart.png";
    a.roomFitScale = true;
    a.ambientParticles = "particle_texture.plist";
    a.ambientPos = {568, 200};
    a.markerScale = 1.2f;
    a.placement = ItemPlacement::Centre;
    a.items = kArea1Items;
    a.flats = kArea1Flats;
    a.doneKey = "Item_%d_done";
    a.designKey = "Selected_Item_%d";
    a.lockKey = "PA1_Item_UnLocked_%d_%d";
    a.flatCounterKey = "FlatDoneCNT";
    a.homeAtCreation = {55, 40};
    a.homeHidden = {55, 40};
    a.playHidden = {1000, 50};
    a.designSlidesIn = true;
    a.tapSound = true;
    return a;
}

}  // namespace

const AreaDescriptor& Area1Descriptor() {
    static const AreaDescriptor area = MakeArea1();
    return area;
}

std::span<const WaterDirt> Area1WaterDirt() {
    return kArea1Dirt;
}
std::span<const WaterFish> Area1Fish() {
    return kArea1Fish;
}

std::string ItemOldPicture(const AreaDescriptor& a, int n) {
    return std::string(a.prefix) + "_Item_" + std::to_string(n) + "_0.png";
}

std::string ItemDesignPicture(const AreaDescriptor& a, int n, int v) {
    return std::string(a.prefix) + "_Item_" + std::to_string(n) + "_" + std::to_string(v) + ".png";
}

std::string ItemIconPicture(const AreaDescriptor& a, int n) {
    return std::string(a.prefix) + "_Flat_Icon_" + std::to_string(n) + ".png";
}

std::string ItemThumbnail(const AreaDescriptor& a, int n, int v) {
    return "LS_" + std::string(a.prefix) + "_SmallTexture_" + std::to_string(n) + "_" +
           std::to_string(v) + ".png";
}
