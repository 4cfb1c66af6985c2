/*
 * Reads and writes the game's settings, tells the player when saving fails, and fills a new store
 * with its starting values. Each write sets its values in the store, flushes once and then calls
 * TellIfNotSaved, which shows a strip if the store has news about saving. KindOf is handed to the
 * store during static initialization, so the store can ask what kind of value a key holds. The
 * first-run blocks go through the same store, each guarded by a key that is committed along with
 * the block's values.
 */
#include "game/frame/PersistedKeys.h"

#include <limits>
#include <unordered_set>

#include "engine/action/Actions.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Label.h"
#include "engine/run/Director.h"
#include "engine/services/Log.h"
#include "engine/services/Settings.h"
#include "game/frame/Format.h"
#include "game/frame/Stamps.h"

namespace Persist {

// Reads from the store itself, so a value whose flush failed is still seen during this run.
int32_t ReadInt(const std::string& key) {
    return eng::SettingsStore::instance().getInteger(key);
}

bool ReadBool(const std::string& key) {
    return eng::SettingsStore::instance().getBool(key);
}

bool WriteInt(const std::string& key, int32_t value) {
    auto& store = eng::SettingsStore::instance();
    store.setInteger(key, value);
    const bool saved = store.flush();
    TellIfNotSaved();
    return saved;
}

bool WriteBool(const std::string& key, bool value) {
    auto& store = eng::SettingsStore::instance();
    store.setBool(key, value);
    const bool saved = store.flush();
    TellIfNotSaved();
    return saved;
}

// All values share one flush, for keys that must not be saved without each other. The result says
// whether that flush reached the file.
bool WriteTogether(std::initializer_list<IntValue> ints, std::initializer_list<BoolValue> bools) {
    auto& store = eng::SettingsStore::instance();
    for (const IntValue& v : ints) store.setInteger(v.key, v.value);
    for (const BoolValue& v : bools) store.setBool(v.key, v.value);
    const bool saved = store.flush();
    TellIfNotSaved();
    return saved;
}

bool WriteIntsTogether(std::initializer_list<IntValue> values) {
    return WriteTogether(values, {});
}

namespace {

constexpr const char* kNoticeName = "SaveNotice";
constexpr const char* kNoticeFont = "MOHRROUNDEDALT-BOLD.TTF";
constexpr float kNoticeSeconds = 6.0f;
constexpr float kNoticeWidth = 860.f;
constexpr float kNoticeHeight = 46.f;

constexpr const char* kSavedAgainText = "Progress is saved again";

const char* NoticeText(eng::SettingsStore::Trouble why) {
    switch (why) {
        case eng::SettingsStore::Trouble::InUse:
            return "Tilecove is already open: progress made here won't be saved";
        case eng::SettingsStore::Trouble::ReadOnly:
            return "Progress can't be saved: the save file can't be written";
        // Every other kind of trouble gets this general text.
        default:
            return "Progress can't be saved right now: play goes on, but it won't be kept";
    }
}

}  // namespace

// Null when the director has no notification node yet or when no strip is on show.
eng::Node* SaveNotice() {
    eng::Node* holder = eng::Director::instance().getNotificationNode();
    return holder ? holder->getChildByName(kNoticeName) : nullptr;
}

// Called after each flush. Trouble is asked about first, so its text wins over the saved-again
// one. With neither to tell, it returns before any node is made.
void TellIfNotSaved() {
    auto& store = eng::SettingsStore::instance();
    const char* text = nullptr;
    if (store.takeTroubleNotice()) {
        text = NoticeText(store.trouble());
        eng::logf(eng::LogLevel::Warning, "told the player: %s", text);
    } else if (store.takeSavedAgainNotice()) {
        text = kSavedAgainText;
        eng::logf(eng::LogLevel::Info, "told the player: %s", text);
    } else {
        return;
    }

    eng::Director& director = eng::Director::instance();
    eng::Node* holder = director.getNotificationNode();
    // The holder is made on first need and handed to the director, so later notices find it there.
    if (!holder) {
        holder = eng::Node::create();
        director.setNotificationNode(holder);
    }
    // A strip still on show is taken down first. Otherwise two would overlap and SaveNotice could
    // find the wrong one by name.
    if (eng::Node* old = holder->getChildByName(kNoticeName)) old->removeFromParent();

    // A dark strip along the bottom of the visible area, over every screen, for a few seconds;
    // it takes no touches.
    const eng::Size visible = director.getVisibleSize();
    eng::ColorLayer* strip =
        eng::ColorLayer::create({20, 16, 40, 215}, kNoticeWidth, kNoticeHeight);
    strip->setName(kNoticeName);
    // Centred across the visible width: at 1136 wide the left edge is at (1136 - 860) / 2 = 138.
    strip->setPosition((visible.width - kNoticeWidth) / 2, 10);
    // The fade below runs on the strip alone. Cascading carries it to the label, which would
    // otherwise stay opaque until the strip is removed.
    strip->setCascadeOpacityEnabled(true);
    eng::Label* label = eng::Label::createWithTTF(text, kNoticeFont, 22);
    label->setTextColor({255, 236, 160, 255});
    label->setPosition(kNoticeWidth / 2, kNoticeHeight / 2);
    strip->addChild(label);
    holder->addChild(strip);
    // The strip removes itself after 6.0 + 0.5 = 6.5 seconds, and SaveNotice returns null from
    // then on.
    strip->runAction(eng::Sequence::create({
        eng::DelayTime::create(kNoticeSeconds),
        eng::FadeOut::create(0.5f),
        eng::RemoveSelf::create(),
    }));
}

std::string Key(const char* format, int a) {
    return Format(format, a);
}

// The numbers fill the pattern from left to right; the unlock keys take the item first and then
// the style.
std::string Key(const char* format, int a, int b) {
    return Format(format, a, b);
}

namespace {

using Kind = eng::SettingsStore::ValueKind;

// One entry covers a whole group of numbered keys. A new key needs an entry here, or KindOf
// reports it as Unknown.
struct KnownKey {
    const char* pattern;  // "%d" stands for an item, style, level or area number
    Kind kind;
};

// Every key the game reads, with the kind of value it holds.
const KnownKey kKnownKeys[] = {
    {Keys::FirstTimeLaunchZQ, Kind::Boolean},
    {Keys::FirstTimeLaunchZQ2, Kind::Boolean},
    {Keys::FirstTimeLaunchZQ3, Kind::Boolean},
    {Keys::FirstTimeLaunchZQ4, Kind::Boolean},
    {Keys::FirstTimeComeMS, Kind::Boolean},
    {Keys::MusicONOFF, Kind::Integer},
    {Keys::SoudONOFF, Kind::Integer},
    {Keys::Total_Coin, Kind::Integer},
    {Keys::Total_Diamond, Kind::Integer},
    {Keys::Total_Life, Kind::Integer},
    {Keys::TotalHint, Kind::Integer},
    {Keys::TotalShuffle, Kind::Integer},
    {Keys::TotalUndo, Kind::Integer},
    {Keys::TotalThreeUndo, Kind::Integer},
    {Keys::Level_Open, Kind::Integer},
    {Keys::SelectedTheme, Kind::Integer},
    {Keys::Them2UnLock, Kind::Boolean},
    {Keys::Them3UnLock, Kind::Boolean},
    {Keys::MS_LevelOpen, Kind::Integer},
    {Keys::UnLockLevel_d_d, Kind::Integer},
    {Keys::FlatDoneCNT, Kind::Integer},
    {Keys::FlatDoneCNT_PA2, Kind::Integer},
    {Keys::FlatDoneCNT_PA3, Kind::Integer},
    {Keys::Item_done, Kind::Boolean},
    {Keys::Selected_Item, Kind::Integer},
    {Keys::ItemPA2_done, Kind::Boolean},
    {Keys::Selected_PA2_Item, Kind::Integer},
    {Keys::ItemPA3_done, Kind::Boolean},
    {Keys::Selected_PA3_Item, Kind::Integer},
    {Keys::PA1_Item_UnLocked, Kind::Boolean},
    {Keys::PA2_Item_UnLocked, Kind::Boolean},
    {Keys::PA3_Item_UnLocked, Kind::Boolean},
    {Keys::PA1_UpgradeCNT, Kind::Integer},
    {Keys::RND_Coin_Box, Kind::Integer},
    {Keys::RND_Diamond_Box, Kind::Integer},
    {Keys::RND_Booster_Type, Kind::Integer},
    {Keys::RND_Box_Doubled, Kind::Boolean},
    {Keys::KeyChestOwed, Kind::Boolean},
    {Keys::PAFirstTimeOpen, Kind::Integer},
    {Keys::FirstTimeLSIndication, Kind::Boolean},
    {Keys::FirstTimeLSIndication2, Kind::Boolean},
    {Keys::Tile_PlayAreaFirstIndication, Kind::Boolean},
    {Keys::Tile_PlayAreaFirstIndication_d, Kind::Boolean},
    {Keys::HintUnLock, Kind::Boolean},
    {Keys::UndoUnLock, Kind::Boolean},
    {Keys::ShuffleUnLock, Kind::Boolean},
    {Keys::ThreeUndoUnLock, Kind::Boolean},
    {Keys::FirstTimeSpinOpen, Kind::Boolean},
    {Keys::FirstTimeHalloweenOpen, Kind::Boolean},
    {Keys::FirstTimeCarnivalOpen, Kind::Boolean},
    {Keys::DailyRewardFirstTime, Kind::Boolean},
    {Keys::DailyRewardDate, Kind::Integer},
    {Keys::SelectedHalloween, Kind::Integer},
    {Keys::SelectedSequenceType, Kind::Integer},
    {Keys::SelectedSequenceNo, Kind::Integer},
    {Keys::TotalSpin, Kind::Integer},
    {Keys::MG_Level_Open, Kind::Integer},
    {Keys::MG_LevelNO, Kind::Integer},
    {Keys::FirstTimeIndiMGZQ, Kind::Boolean},
};

// Each family stands for four integer keys (date, hours, minutes, seconds). KindOf builds their
// names through DayTimeStamp, so they need no entries in the table above.
const char* const kStampFamilies[] = {Keys::GameStamp, Keys::LifeGameStamp, Keys::CoinStamp,
                                      Keys::SpinGameStamp};

// Whether `key` is `pattern` with each "%d" a number as the game writes it (1 to 9999, no
// leading zero).
bool Matches(const char* pattern, const std::string& key) {
    // k walks the key while p walks the pattern. For example, the pattern "X%d_%d" accepts "X3_12"
    // but refuses "X03_12" for its leading zero and "X3_" for its missing number.
    size_t k = 0;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            size_t digits = 0;
            while (k + digits < key.size() && key[k + digits] >= '0' && key[k + digits] <= '9')
                ++digits;
            // The test for no digits comes first, so key[k] is read only when there is a character
            // at k.
            if (digits == 0 || digits > 4 || key[k] == '0') return false;
            k += digits;
            // Steps over the '%'; the loop's own ++p then steps over the 'd'.
            ++p;
            continue;
        }
        if (k >= key.size() || key[k] != *p) return false;
        ++k;
    }
    // The key must be used up as well: "X3a" doesn't match "X%d".
    return k == key.size();
}

}  // namespace

// The table is tried first and its first match decides, then the stamp fields are compared by
// their full names.
eng::SettingsStore::ValueKind KindOf(const std::string& key) {
    for (const KnownKey& known : kKnownKeys)
        if (Matches(known.pattern, key)) return known.kind;
    for (const char* family : kStampFamilies) {
        for (const std::string& field :
             {DayTimeStamp::DateKey(family), DayTimeStamp::HoursKey(family),
              DayTimeStamp::MinutesKey(family), DayTimeStamp::SecondsKey(family)})
            if (key == field) return Kind::Integer;
    }
    return Kind::Unknown;
}

namespace {
// The store learns the game's keys before it opens: what it rescues from a damaged file is kept
// only for these.
const bool kKeysRegistered = (eng::SettingsStore::setKnownKeys(&KindOf), true);
}  // namespace

// Only the lower end is corrected: 0 or a negative number becomes level 1, while 7 stays 7.
int LevelToPlay(int storedLevel) {
    return storedLevel < 1 ? 1 : storedLevel;
}

// The highest int stays as it is, since adding 1 to it would overflow.
int NextLevel(int level) {
    return level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
}

}  // namespace Persist

namespace FirstRun {

using Persist::Key;

// The styles block C marks true in the unlock keys after it has set all of them to false. The area
// must stay within 1 to 3, because it picks one of three key patterns there.
const LockedStyle kVideoLockedStyles[16] = {
    {1, 5, 3},  {1, 9, 1},  {1, 13, 2}, {1, 16, 3}, {1, 19, 3}, {2, 5, 1},  {2, 10, 2}, {2, 12, 2},
    {2, 16, 3}, {2, 22, 3}, {3, 5, 3},  {3, 6, 1},  {3, 10, 2}, {3, 13, 2}, {3, 22, 3}, {3, 14, 1},
};

namespace {

// With three areas, block C goes through 25 * 3 * 3 = 225 unlock keys.
constexpr int kItems = 25;
constexpr int kStyles = 3;

// The writes of one block, set in the store and committed together with the block's guard: a
// process stopped anywhere in a block leaves either the whole block or none of it. A key the
// store held before the block began keeps its value (a key the block itself set may be set
// again, as block C does).
struct BlockWrites {
    // The keys this block has set itself. Each block starts with an empty set, so a key set by an
    // earlier block counts as already held.
    std::unordered_set<std::string> ours;
    // Says whether the block may write the key. A key the store already held is refused each time
    // it comes up, so a block run again over an existing store doesn't reset the player's coins or
    // items.
    bool Fills(const std::string& key) {
        if (ours.count(key) == 0 && eng::SettingsStore::instance().hasKey(key)) return false;
        ours.insert(key);
        return true;
    }
    void Int(const std::string& key, int32_t value) {
        if (Fills(key)) eng::SettingsStore::instance().setInteger(key, value);
    }
    void Bool(const std::string& key, bool value) {
        if (Fills(key)) eng::SettingsStore::instance().setBool(key, value);
    }
};

// The starting holdings and settings: 12 single keys and 6 for each of the 25 items, 162 in all.
void blockA(BlockWrites& w) {
    w.Int(Keys::MusicONOFF, 1);
    w.Int(Keys::SoudONOFF, 1);
    w.Int(Keys::TotalHint, 2);
    w.Int(Keys::TotalShuffle, 2);
    w.Int(Keys::TotalUndo, 2);
    w.Int(Keys::TotalThreeUndo, 2);
    w.Int(Keys::Level_Open, 1);
    w.Int(Keys::SelectedTheme, 1);
    w.Int(Keys::FlatDoneCNT, 0);
    w.Int(Keys::Total_Coin, 650);
    w.Int(Keys::Total_Diamond, 20);
    w.Int(Keys::Total_Life, 5);
    for (int i = 1; i <= kItems; ++i) {
        w.Bool(Key(Keys::Item_done, i), false);
        w.Int(Key(Keys::Selected_Item, i), 1);
        w.Bool(Key(Keys::ItemPA2_done, i), false);
        w.Int(Key(Keys::Selected_PA2_Item, i), 1);
        w.Bool(Key(Keys::ItemPA3_done, i), false);
        w.Int(Key(Keys::Selected_PA3_Item, i), 1);
    }
}

void blockB(BlockWrites& w) {
    // The out-of-lives stamp, cleared.
    w.Int(DayTimeStamp::DateKey(Keys::GameStamp), 0);
    w.Int(DayTimeStamp::HoursKey(Keys::GameStamp), 0);
    w.Int(DayTimeStamp::MinutesKey(Keys::GameStamp), 0);
    w.Int(DayTimeStamp::SecondsKey(Keys::GameStamp), 0);
    // Block A has normally given Total_Life a value by now, so this write is skipped. It counts
    // only when the store holds no lives at all.
    w.Int(Keys::Total_Life, 5);
}

void blockC(BlockWrites& w) {
    w.Int(Keys::MG_Level_Open, 1);
    w.Int(Keys::MS_LevelOpen, 1);
    w.Int(Keys::MG_LevelNO, 1);
    w.Int(Keys::PA1_UpgradeCNT, 0);
    w.Int(Keys::RND_Coin_Box, 150);
    w.Int(Keys::RND_Diamond_Box, 20);
    w.Int(Keys::RND_Booster_Type, 1);
    for (int i = 1; i <= kItems; ++i) {
        for (int j = 1; j <= kStyles; ++j) {
            w.Bool(Key(Keys::PA1_Item_UnLocked, i, j), false);
            w.Bool(Key(Keys::PA2_Item_UnLocked, i, j), false);
            w.Bool(Key(Keys::PA3_Item_UnLocked, i, j), false);
        }
    }
    static const char* const kPatterns[] = {Keys::PA1_Item_UnLocked, Keys::PA2_Item_UnLocked,
                                            Keys::PA3_Item_UnLocked};
    // Has to follow the loop above, or its false would overwrite these. The second write gets
    // through because the first one put the key in ours; a key held before the block keeps its
    // value both times. Area 2 picks kPatterns[1].
    for (const LockedStyle& s : kVideoLockedStyles)
        w.Bool(Key(kPatterns[s.area - 1], s.item, s.style), true);
}

// With a guard of its own, this key also reaches a store in which blocks A to C ran earlier.
void blockD(BlockWrites& w) {
    w.Int(Keys::SelectedHalloween, 1);
}

}  // namespace

// The key that marks a block as done. RunBlock sets it and RunBlocks reads it, so both must get it
// from here.
const char* GuardKey(Block b) {
    switch (b) {
        case A:
            return Keys::FirstTimeLaunchZQ;
        case B:
            return Keys::FirstTimeLaunchZQ2;
        case C:
            return Keys::FirstTimeLaunchZQ3;
        case D:
            return Keys::FirstTimeLaunchZQ4;
    }
    return Keys::FirstTimeLaunchZQ;
}

// Runs the block without looking at its guard; RunBlocks does that check. A repeated run only
// fills in keys the store lacks.
bool RunBlock(Block b) {
    BlockWrites w;
    switch (b) {
        case A:
            blockA(w);
            break;
        case B:
            blockB(w);
            break;
        case C:
            blockC(w);
            break;
        case D:
            blockD(w);
            break;
    }
    // The guard goes with the block's keys, in one commit: a process stopped before it runs the
    // whole block again next time, one stopped after finds it whole.
    auto& store = eng::SettingsStore::instance();
    // Set directly and not through BlockWrites, which would leave a guard already stored as false
    // unchanged, and the block would run at every launch.
    store.setBool(GuardKey(b), true);
    const bool saved = store.flush();
    Persist::TellIfNotSaved();
    if (!saved) {
        eng::logf(eng::LogLevel::Warning,
                  "first-run block %c didn't reach the store's file; it holds for this run and "
                  "goes with the next save that works, else it runs again at the next launch",
                  "ABCD"[b]);
    }
    return saved;
}

// Runs the blocks not yet marked done, in order from A to D, and returns how many ran: 4 on an
// empty store, 3 when only A's guard is set. A block whose flush failed is counted too.
int RunBlocks() {
    int ran = 0;
    for (Block b : {A, B, C, D}) {
        if (Persist::ReadBool(GuardKey(b))) continue;
        // The result isn't needed here, as RunBlock has already logged a failed save and told the
        // player. The next blocks run all the same.
        RunBlock(b);
        ++ran;
    }
    return ran;
}

}  // namespace FirstRun
