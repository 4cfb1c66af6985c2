// gallery <outdir> [--only NAME]
//
// Opens every screen and popup of the game in a scripted state through the headless driver,
// draws each with the desktop window's own renderer (SDL's offscreen driver, the software
// renderer) and writes one PNG per state and an index.html contact sheet into <outdir>.
// Each state starts from a fresh first run. Exits 1 when a state couldn't be set up, its shot
// couldn't be written, or the game asked for a picture the pack or the manifest lacks.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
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

namespace fs = std::filesystem;
using eng::testing::Driver;

namespace {

constexpr int kWidth = 1136, kHeight = 640;

struct Shot {
    std::string name;
    std::string caption;
    std::function<void(Driver&)> script;  // leaves the state to draw on screen
};

// A level screen for `level`, settled (its entrance over).
void RunLevel(Driver& d, int level, double settle = 6.0) {
    GameGlobals::SelectedPlayArea = level;
    d.run(Tile_PlayArea::createScene());
    d.advance(settle);
}

// Area 1 with its input on. Unless `firstVisit` is set, the player is past its first-run
// tutorial (the lesson of the first item and the zoom step).
PlayArea_1* RunArea(Driver& d, bool firstVisit = false) {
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
    Inventory::reloadAll();
    for (int n = 1; n <= done; ++n) Persist::WriteBool(Persist::Key(area.doneKey, n), true);
    GameGlobals::SelectedLevelScreen = number;
    d.run(number == 2 ? PlayArea_2::createScene() : PlayArea_3::createScene());
    d.advance(1.5);
    return d.findOf<AreaScreen>();
}

// The design layout of an area, with the current flat's markers.
void Design(Driver& d, AreaScreen* area) {
    if (area) d.tapNode(area->designButton());
    d.advance(0.8);
}

eng::Node* TopLayer(Driver& d) {
    eng::Scene* s = d.scene();
    return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
}

template <class T>
void OpenOn(Driver& d, eng::Node* opener, double settle, int z = kPopupDepth) {
    Screen::OpenPopup<T>(opener, z);
    d.advance(settle);
}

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
             if (auto* box = d.findOf<PlayArea_GiftOpen>()) box->VideoReward();
             d.advance(0.3);
         }},
        {"gift_box_owed", "Area 1 opening with a gift box still owed: the box comes again",
         [](Driver& d) {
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
        {"level_1", "Level 1", [](Driver& d) { RunLevel(d, 1); }},
        {"level_12", "Level 12", [](Driver& d) { RunLevel(d, 12); }},
        {"level_3_locked_booster", "Level 3: a tap on the locked shuffle",
         [](Driver& d) {
             RunLevel(d, 3);
             if (auto* level = d.findOf<Tile_PlayArea>()) {
                 const eng::Sprite* b = level->shuffleButton();
                 d.tap(level->boardNode()->convertToWorldSpace(b->getPosition()));
             }
             d.advance(0.6);
         }},
    };
    for (const LevelIntroduction& intro : LevelIntroductions()) {
        const char* feature = FeatureName(intro.feature);
        if (!feature) continue;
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
             OpenOn<Level_Failed>(d, TopLayer(d), 2.0);
         }},
        {"popup_level_frozen", "Level lost: no tile can be tapped",
         [](Driver& d) {
             RunLevel(d, 5, 1.0);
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
             OpenOn<MiniGame_LevelFailed>(d, TopLayer(d), 1.5);
         }},
        {"minigame_stage_reward", "Mini game, stage reward",
         [](Driver& d) {
             GameGlobals::SelectedLevelScreen = 1;
             d.run(MiniGame_PlayArea::createScene());
             d.advance(2.0);
             OpenOn<MiniGame_GiftOpen>(d, TopLayer(d), 3.0);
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
    std::unique_ptr<Driver> driver;
    std::shared_ptr<host::TestHost> host;
    FreshRun() {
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
        driver.reset();
        host::install(nullptr);
        GameGlobals::reset();
    }
};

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
    bool failed = false;
    std::vector<Shot> shots = Shots();
    std::vector<const Shot*> taken;
    {
        eng::sdl::TextureCache textures(window.renderer(), true);
        std::unique_ptr<eng::sdl::FontCache> fonts;
        uint64_t frame = 0;
        for (const Shot& shot : shots) {
            if (!only.empty() && shot.name != only) continue;
            FreshRun run;
            if (!fonts)
                fonts =
                    std::make_unique<eng::sdl::FontCache>(eng::AssetCatalog::instance().packDir());
            eng::sdl::LabelTextures labels(window.renderer(), *fonts);
            eng::sdl::SceneRenderer renderer(window.renderer(), textures, labels);
            renderer.setViewport(kWidth, kHeight);
            size_t missingBefore = textures.missingCount();
            shot.script(*run.driver);
            run.driver->step();
            if (!eng::Director::instance().getRunningScene()) {
                std::fprintf(stderr, "gallery: %s: no scene runs\n", shot.name.c_str());
                failed = true;
                continue;
            }
            renderer.drawFrame(++frame);
            fs::path png = outDir / (shot.name + ".png");
            if (!window.saveScreenshot(png.string())) {
                std::fprintf(stderr, "gallery: %s: can't write %s\n", shot.name.c_str(),
                             png.c_str());
                failed = true;
                continue;
            }
            SDL_RenderPresent(window.renderer());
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
            taken.push_back(&shot);
        }
    }
    window.close();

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
    if (!html) {
        std::fprintf(stderr, "gallery: can't write the contact sheet\n");
        failed = true;
    }
    std::printf("gallery: %zu shots and index.html in %s\n", taken.size(), outDir.c_str());
    return failed ? 1 : 0;
}
