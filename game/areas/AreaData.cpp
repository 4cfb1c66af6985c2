/*
 * Builds the fixed descriptions of the three renovation areas: which items a room has, where they
 * stand, what they cost, how they appear and how they are grouped. Small constexpr helpers fill a
 * default item and wrappers change a copy of it, so a table row reads as nested calls from the
 * inside out. Item numbers are 1-based and equal the row's place in its table; flats, saved keys
 * and picture names use that number, so inserting or reordering a row shifts them all. Descriptors
 * are built from these tables on first use and then shared.
 */
#include "game/areas/AreaData.h"

#include "game/frame/PersistedKeys.h"

#include <array>
#include <cstdio>

namespace {

// kNone and kNever are separate cases: kNone marks items such as area 1's floor, while kNever is
// used once, for area 3's item 1, which is swept instead of chosen.
constexpr RevealStyle kNone{RevealKind::None};
constexpr RevealStyle kOverlay{RevealKind::OverlaySwitch};
constexpr RevealStyle kDrop{RevealKind::Drop};
constexpr RevealStyle kFrames{RevealKind::Frames};
constexpr RevealStyle kNever{RevealKind::Never};
// The arguments go into RevealStyle in this order. z is either a plain number or
// RevealStyle::kItemZ, and bottom is set by one row only, area 3's Food Truck.
constexpr RevealStyle Pieces(int n, int z, bool bottom = false) {
    return {RevealKind::Pieces, n, z, bottom};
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

// The carpet of area 1 grows into place while the old one fades.
constexpr RenovationItem Grows(RenovationItem it) {
    // Only item 8 goes through here; item 3 is also named Carpet but stays as Placed made it, so
    // the name alone does not tell the two apart.
    it.grows = true;
    it.oldFadeDelay = 0.5f;
    return it;
}

// An item of areas 2 and 3: its position is where its anchor sits (its top centre unless
// said), its marker stands on the centre of its new picture.
constexpr RenovationItem At(float x, float y, const char* name, RevealStyle reveal, int z = 2) {
    RenovationItem it;
    it.pos = {x, y};
    it.z = z;
    it.marker = MarkerPlace::PictureCentre;
    it.name = name;
    // Every item of areas 2 and 3 costs 1200, so the price is not a parameter here; the full-room
    // rows pass the same number themselves.
    it.price = 1200;
    it.reveal = reveal;
    return it;
}
// Takes the item by value, like the wrappers below, so the change lands on a copy and calls can be
// nested. Around At(112, 134, ...) it puts the picture's bottom centre, not its top centre, at
// (112, 134).
constexpr RenovationItem Bottom(RenovationItem it) {
    it.anchor = {0.5f, 0.f};
    return it;
}
constexpr RenovationItem Centred(RenovationItem it) {
    it.anchor = {0.5f, 0.5f};
    return it;
}
// Replaces the marker place that At or FullRoom chose and leaves the picture alone: area 3's Pond
// stays at (1034, 160) while its marker stands at (1128, 189).
constexpr RenovationItem MarkerAt(RenovationItem it, float x, float y) {
    it.marker = MarkerPlace::Fixed;
    it.markerPos = {x, y};
    return it;
}
// dx is a distance to the left, hence the sign change: 80 is stored as -80. The marker place stays
// PictureCentre, so the offset counts from there.
constexpr RenovationItem MarkerLeft(RenovationItem it, float dx) {
    it.markerDx = -dx;
    return it;
}
// Gives the new picture a position of its own: area 2's Tools keep pos at (8, 169) and put the new
// picture at (5, 169), 3 units to the left.
constexpr RenovationItem NewAt(RenovationItem it, float x, float y) {
    it.ownNewPos = true;
    it.newPos = {x, y};
    return it;
}
constexpr RenovationItem OldFadesLate(RenovationItem it) {
    it.oldFadeDelay = 0.5f;
    return it;
}
// Holds back the new picture rather than the old one's fade; the two delays are separate fields,
// so a row could carry both.
constexpr RenovationItem NewShowsLate(RenovationItem it) {
    it.newShowDelay = 1.0f;
    return it;
}
constexpr RenovationItem Looping(RenovationItem it) {
    it.looping = true;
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
    Grows(Placed(1138, 341, 2, "Carpet", 900, kFrames)),              // 8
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

// Each flat has its own array because the lengths differ. Read together they must name every item
// once: here 1 + 7 x 3 = 22, the size of kArea1Items.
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

// Area 2: the seaside spa. Its room has no picture: positions are offsets from the screen
// centre.
constexpr std::array<RenovationItem, 22> kArea2Items{{
    FullRoom("Floor", 1200, kNone),                                      // 1
    FullRoom("Floor", 1200, kOverlay),                                   // 2
    MarkerAt(FullRoom("Wall", 1200, kNone), -81, 275),                   // 3
    OldFadesLate(At(-79, -94, "Ramp Mat", kNone)),                       // 4
    NewShowsLate(At(234, 105, "Flower Pot", kNone, 3)),                  // 5
    At(38, 257, "Bathtub", kDrop),                                       // 6
    NewAt(At(8, 169, "Tools", Pieces(3, RevealStyle::kItemZ)), 5, 169),  // 7
    At(170, 103, "Floor Mat", kFrames),                                  // 8
    At(-288, 318, "Curtain", kNone),                                     // 9
    Bottom(At(112, 134, "Shelves", kDrop, 1)),                           // 10
    At(118, -5, "Carpet", kFrames),                                      // 11
    At(375, 49, "Spa Bed", Pieces(7, 5)),                                // 12
    At(353, 295, "Table", Pieces(4, 5)),                                 // 13
    MarkerLeft(At(568, 158, "Flower", kDrop, 3), 80),                    // 14
    At(-51, 312, "Wall Frame", kDrop),                                   // 15
    At(-300, 30, "Table", kDrop),                                        // 16
    At(-296, -159, "Wing Chair", Pieces(6, 5)),                          // 17
    At(-35, -46, "Lamp", Pieces(2, 10), 3),                              // 18
    At(339, 344, "Curtain", Pieces(2, 5)),                               // 19
    At(141, 232, "Table Lamp", kDrop),                                   // 20
    MarkerLeft(At(508, -39, "Flower", Pieces(2, 5)), 40),                // 21
    At(-443, -26, "Dressing", kDrop),                                    // 22
}};

// The split is uneven here: flat 2 has two items and flat 3 has four, so a flat's length has to
// come from its own list.
constexpr std::array<int, 1> kA2F0{1};
constexpr std::array<int, 3> kA2F1{2, 3, 4};
constexpr std::array<int, 2> kA2F2{5, 6};
constexpr std::array<int, 4> kA2F3{7, 8, 9, 10};
constexpr std::array<int, 3> kA2F4{11, 12, 13};
constexpr std::array<int, 3> kA2F5{14, 15, 16};
constexpr std::array<int, 3> kA2F6{17, 18, 19};
constexpr std::array<int, 3> kA2F7{20, 21, 22};
const std::array<Flat, 8> kArea2Flats{
    {{kA2F0}, {kA2F1}, {kA2F2}, {kA2F3}, {kA2F4}, {kA2F5}, {kA2F6}, {kA2F7}}};

// The curtain's valance hangs over everything once the floor is done.
constexpr std::array<RoomLayer, 1> kArea2Layers{{
    {LayerRole::Overlay, "PA2_CurtainUppart.png", 3, 22, false, 2},
}};

// The clean area 3 starts as: its item 1 is swept, never chosen.
constexpr RenovationItem Swept(RenovationItem it) {
    // Works with two other tables of area 3: the dust overlay in kArea3Layers and the particles in
    // kArea3Sweep.
    it.sweepsOverlay = true;
    it.doneOpacity = 254;
    return it;
}

// Area 3: the fairground. Room units of "PA3_Sky_BG.png".
constexpr std::array<RenovationItem, 24> kArea3Items{{
    Swept(MarkerAt(FullRoom("Clean", 1200, kNever), 817, 432)),              // 1
    MarkerAt(FullRoom("Floor", 1200, kNone), 305, 320),                      // 2
    Looping(MarkerAt(Centred(At(1034, 160, "Pond", kNone, 0)), 1128, 189)),  // 3
    // The sitting area stands at the room's top edge, where the coin counter (which never
    // slides away) would hide a marker on its centre: the marker sits on its lower half.
    MarkerAt(OldFadesLate(At(1092, 706, "Sitting Area", Pieces(3, 2))), 1092, 596),  // 4
    NewShowsLate(At(478, 667, "Rides", kDrop)),                                      // 5
    At(1225, 598, "Tent", kDrop),                                                    // 6
    Looping(At(894, 512, "Fountain", kNone, 3)),                                     // 7
    At(227, 532, "Ticket Stall", kDrop, 3),                                          // 8
    At(1016, 345, "Flower", kDrop),                                                  // 9
    Bottom(At(485, 306, "Food Truck", Pieces(2, 5, true))),                          // 10
    At(1242, 414, "Gate", kDrop, 3),                                                 // 11
    At(757, 611, "Kids Zone", kDrop),                                                // 12
    At(1111, 477, "Mat", Pieces(4, 5)),                                              // 13
    At(639, 292, "Table", Pieces(2, 5)),                                             // 14
    At(264, 353, "Pin Board", kDrop),                                                // 15
    At(674, 574, "Floor Lamp", Pieces(2, 5)),                                        // 16
    At(286, 601, "Candy Stall", kDrop),                                              // 17
    At(652, 444, "Chairs", Pieces(3, 5)),                                            // 18
    At(936, 679, "Tree", Pieces(2, 5), 3),                                           // 19
    MarkerAt(At(489, 616, "Balloon", Pieces(3, 5)), 396, 215),                       // 20
    At(751, 665, "Fence Plant", kDrop, 1),                                           // 21
    At(357, 444, "Game Station", kDrop),                                             // 22
    At(697, 540, "Food Stall", kDrop),                                               // 23
    At(760, 691, "Wall Lamp", kDrop),                                                // 24
}};

// Area 3 has nine flats and 24 items: 1 + 7 x 3 + 2. The last flat holds just items 23 and 24, so
// neither eight flats nor 22 items may be assumed for all areas.
constexpr std::array<int, 1> kA3F0{1};
constexpr std::array<int, 3> kA3F1{2, 3, 4};
constexpr std::array<int, 3> kA3F2{5, 6, 7};
constexpr std::array<int, 3> kA3F3{8, 9, 10};
constexpr std::array<int, 3> kA3F4{11, 12, 13};
constexpr std::array<int, 3> kA3F5{14, 15, 16};
constexpr std::array<int, 3> kA3F6{17, 18, 19};
constexpr std::array<int, 3> kA3F7{20, 21, 22};
constexpr std::array<int, 2> kA3F8{23, 24};
const std::array<Flat, 9> kArea3Flats{
    {{kA3F0}, {kA3F1}, {kA3F2}, {kA3F3}, {kA3F4}, {kA3F5}, {kA3F6}, {kA3F7}, {kA3F8}}};

// The dust lies over item 1 only; the upper part covers items 1 to 3 (and item 21, of a lower
// z) but not the items of its own z built after it.
constexpr std::array<RoomLayer, 2> kArea3Layers{{
    {LayerRole::Overlay, "PA3_Dust.png", 0, 1, true, 1},
    {LayerRole::Fixed, "PA3_CDUppart.png", 2, 3, true, 0},
}};

// Two particle files take turns, each at two points. Only MakeArea3 sets a sweep list.
constexpr std::array<SweepParticles, 4> kArea3Sweep{{
    {"dust_particle.plist", {858, 453}},
    {"dust_particles_Mop 2.plist", {1133, 500}},
    {"dust_particle.plist", {421, 540}},
    {"dust_particles_Mop 2.plist", {677, 487}},
}};

// Area 1's room copy over its two full-room items.
constexpr std::array<RoomLayer, 1> kArea1Layers{{
    {LayerRole::UpperCopy, "PA1_BGUpPart.png", 0, 2, true, 0},
}};

// The leading number is not unique: 1 and 2 appear twice, each time at another point, so an entry
// cannot be found by that number alone.
constexpr std::array<WaterDirt, 7> kArea1Dirt{{
    {1, {854, 474}, 1},
    {2, {1275, 596}, 1},
    {3, {1270, 453}, 2},
    {4, {740, 603}, 2},
    {5, {1112, 629}, 0},
    {1, {806, 550}, 0},
    {2, {1041, 467}, 0},
}};

// The flag goes with the direction: rows with false start at the right and end at the left (x from
// 1400 to 246), rows with true run the other way (160 to 1500). The third point repeats the start
// in every row but the second, which starts at x = 1500 and then lists 1400.
constexpr std::array<WaterFish, 7> kArea1Fish{{
    {1, 0, false, {1400, 496}, {246, 500}, 15, {1400, 496}, 15},
    {2, 1, false, {1500, 430}, {174, 628}, 22, {1400, 430}, 17},
    {3, 0, true, {160, 427}, {1500, 427}, 20, {160, 427}, 20},
    {4, 5, true, {160, 427}, {1500, 427}, 22, {160, 427}, 25},
    {5, 0, false, {1400, 666}, {211, 520}, 17, {1400, 666}, 17},
    {1, 5, true, {153, 644}, {1500, 492}, 20, {153, 644}, 20},
    {3, 3, true, {371, 293}, {1500, 528}, 18, {371, 293}, 18},
}};

// Fills a default AreaDescriptor without going through MakeLaterArea, so fields it leaves alone,
// such as readsTheme, hubExtras and refillHearts, follow the struct's defaults; changing a default
// changes this area.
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
    a.markerFits = true;
    a.placement = ItemPlacement::Centre;
    a.secondBuiltFirst = true;
    a.layers = kArea1Layers;
    a.items = kArea1Items;
    a.flats = kArea1Flats;
    // Patterns for printf-style formatting: item 5 gives "Item_5_done". Area 1's done and design
    // keys carry no area number, while the other areas' design keys do, which keeps their saved
    // values apart. Renaming a key would cut players off from what they have already saved.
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

// What areas 2 and 3 share: no own event buttons, tutorial or hub extras, no sound in their
// touch handling, the names written after the daily reward.
AreaDescriptor MakeLaterArea() {
    // A base that is not complete on its own: the caller adds number, prefix, tables and keys, and
    // may override what is set here, as MakeArea3 does with designSlidesIn and playHidden.
    AreaDescriptor a;
    a.markerScale = 1.f;
    a.markerFits = false;
    a.placement = ItemPlacement::AnchorPoint;
    a.secondBuiltFirst = false;
    a.homeAtCreation = {57, 61};
    a.homeHidden = {57, 61};
    a.playHidden = {1000, 50};
    a.designSlidesIn = true;
    a.tapSound = false;
    a.readsTheme = false;
    a.namesAfterDailyReward = true;
    a.hubExtras = false;
    a.nextBoxCoinLabel = {54, 18};
    a.nextBoxDiamondLabel = {97, 17};
    a.homePressDown = 0.9f;
    a.homePressUp = 1.0f;
    return a;
}

AreaDescriptor MakeArea2() {
    AreaDescriptor a = MakeLaterArea();
    a.number = 2;
    a.className = "PlayArea_2";
    a.prefix = "PA2";
    a.roomPicture = "";  // an empty container at the screen centre
    a.ambientParticles = "particle_texture.plist";
    a.ambientPos = {568, 200};
    a.layers = kArea2Layers;
    a.items = kArea2Items;
    a.flats = kArea2Flats;
    a.doneKey = Keys::ItemPA2_done;
    a.designKey = "Selected_PA2_Item_%d";
    a.lockKey = "PA2_Item_UnLocked_%d_%d";
    a.flatCounterKey = Keys::FlatDoneCNT_PA2;
    a.refillHearts = 3;
    return a;
}

AreaDescriptor MakeArea3() {
    AreaDescriptor a = MakeLaterArea();
    a.number = 3;
    a.className = "PlayArea_3";
    a.prefix = "PA3";
    a.roomPicture = "PA3_Sky_BG.png";
    a.roomFitScale = false;
    a.ambientParticles = "";
    a.layers = kArea3Layers;
    a.sweep = kArea3Sweep;
    a.items = kArea3Items;
    a.flats = kArea3Flats;
    a.doneKey = Keys::ItemPA3_done;
    a.designKey = "Selected_PA3_Item_%d";
    a.lockKey = "PA3_Item_UnLocked_%d_%d";
    a.flatCounterKey = Keys::FlatDoneCNT_PA3;
    // The design button stands in place from the start; the play button hides a little lower.
    a.designSlidesIn = false;
    a.playHidden = {1000, 55};
    a.refillHearts = 1;
    return a;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference can be held on to. C++
// initialises a local static once even when several threads arrive together.
const AreaDescriptor& Area1Descriptor() {
    static const AreaDescriptor area = MakeArea1();
    return area;
}

const AreaDescriptor& Area2Descriptor() {
    static const AreaDescriptor area = MakeArea2();
    return area;
}

const AreaDescriptor& Area3Descriptor() {
    static const AreaDescriptor area = MakeArea3();
    return area;
}

// Returns null for a number outside 1 to 3, so callers must test the result before using it. A new
// area needs a case here as well as its own descriptor function.
const AreaDescriptor* AreaDescriptorOf(int number) {
    switch (number) {
        case 1:
            return &Area1Descriptor();
        case 2:
            return &Area2Descriptor();
        case 3:
            return &Area3Descriptor();
        default:
            return nullptr;
    }
}

std::span<const WaterDirt> Area1WaterDirt() {
    return kArea1Dirt;
}
std::span<const WaterFish> Area1Fish() {
    return kArea1Fish;
}

// The old picture is number 0 of the item's series: area 2's item 7 gives "PA2_Item_7_0.png".
std::string ItemOldPicture(const AreaDescriptor& a, int n) {
    return std::string(a.prefix) + "_Item_" + std::to_string(n) + "_0.png";
}

// With v = 0 this gives the same name as ItemOldPicture, so a design number has to be 1 or more.
// No range is checked: a wrong n or v still yields a well-formed name.
std::string ItemDesignPicture(const AreaDescriptor& a, int n, int v) {
    return std::string(a.prefix) + "_Item_" + std::to_string(n) + "_" + std::to_string(v) + ".png";
}

std::string ItemIconPicture(const AreaDescriptor& a, int n) {
    return std::string(a.prefix) + "_Flat_Icon_" + std::to_string(n) + ".png";
}

// Here "LS_" goes before the area prefix: area 2, item 7, design 2 gives
// "LS_PA2_SmallTexture_7_2.png".
std::string ItemThumbnail(const AreaDescriptor& a, int n, int v) {
    return "LS_" + std::string(a.prefix) + "_SmallTexture_" + std::to_string(n) + "_" +
           std::to_string(v) + ".png";
}

// The numbers go in the order item, design, frame: area 3, item 7, design 2, frame 4 gives
// "PA3_Item_Ani_7_2_4.png".
std::string ItemLoopFrame(const AreaDescriptor& a, int n, int v, int frame) {
    return std::string(a.prefix) + "_Item_Ani_" + std::to_string(n) + "_" + std::to_string(v) +
           "_" + std::to_string(frame) + ".png";
}
