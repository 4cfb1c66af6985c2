// The screen skeleton every screen and popup of the game is built on: factory, input gating,
// touch point, press animation with its tap sound, the three close variants and the close step,
// and the dim backdrop of popups. A screen class derives from Screen, passes its ScreenStyle to
// the constructor and adds only its own content in build().
//
//   class Quit_Level : public Screen {
//   public:
//       TILECOVE_SCREEN(Quit_Level)
//       Quit_Level() : Screen(ScreenStyle::Popup()) {}
//   protected:
//       bool build() override {
//           AddSprite(content(), "Quit_Panel.png", {0, 0});
//           AddButton(content(), "Quit_Continue.png", {0, -80}, [this] { /* input is on */ });
//           AddItem(content(), "Quit_Close.png", {200, 150},
//                   [this](eng::MenuItem* b) { PopOutClose(b); });
//           return true;
//       }
//   };
//   ...
//   Screen::OpenPopup<Quit_Level>(levelScreen);          // child at depth 1000
//   Router::Go(Destination::Area, 1, 0.5f);               // a full screen, by destination
//
// init() runs, in order: host multitouch off (ScreenStyle::multiTouchOff); for popups the dim
// backdrop "BlackBG.png" (a menu item: it takes every touch on it, so nothing below the popup is
// touched) and the content node at its design point, popping in from scale 0 with an
// ease-back-out; "Popup_Open.mp3" when asked; build(); then the input gating: a one-by-one touch
// listener (not swallowing), KeyBackOn after 2.0 s, touches off (the engine's one dispatcher:
// every touch and key of the game), Touch_Enable after 1.0 s; last the area gate (gatesArea).
//
// Leaving: every way off a screen runs its leave hook once (LeaveScreen), before whatever comes
// next is built. The factory of the next full screen (MakeScene) leaves every screen of the
// running scene; a screen taken out of the running scene (a close step, the level's RemoveView)
// leaves as it goes. The hook gives back what the screen set in process-wide state: the area
// gate of its style and the global node pointers it holds (HoldGlobal).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

// How a newly opened screen switches its input on.
enum class InputGating {
    Standard,        // touches off; Touch_Enable after 1.0 s; KeyBackOn after 2.0 s
    NoKeyBackOn,     // touches off; Touch_Enable after 1.0 s only (the privacy popup)
    TouchesOffOnly,  // touches off and nothing scheduled (the splash)
    KeyBackOnOnly,   // touches left as they are; KeyBackOn after 2.0 s (the banner-hide layer)
};

struct ScreenStyle {
    bool popup = false;         // a dim backdrop and a content node that pops in
    bool multiTouchOff = true;  // ask the host for single touches at creation
    uint8_t backdropOpacity = 200;
    eng::Vec2 contentPos{568, 320};  // design point of the content node (popups)
    float popInSeconds = 1.0f;       // the content's ease-back-out growth; 0: at full size at once
    bool openSound = false;          // play "Popup_Open.mp3" at creation
    InputGating gating = InputGating::Standard;
    // The screen stands over the area (the level, the daily cards): GameGlobals::isPlayAreaOpen,
    // which the area's touches, life panel, pan and zoom and event bar wait on, is set once the
    // screen is built and cleared when it leaves.
    bool gatesArea = false;

    // A full-screen scene (no backdrop, no content node unless the class sets one).
    static ScreenStyle Full() { return {}; }
    // A popup over a dim backdrop of the given opacity, content popping in over `popIn` s.
    static ScreenStyle Popup(uint8_t opacity = 200, float popIn = 1.0f, bool openSound = false) {
        ScreenStyle s;
        s.popup = true;
        s.backdropOpacity = opacity;
        s.popInSeconds = popIn;
        s.openSound = openSound;
        return s;
    }
};

// Asset names of the skeleton.
inline constexpr const char* kTapSound = "tap button.mp3";
inline constexpr const char* kPopupOpenSound = "Popup_Open.mp3";
inline constexpr const char* kPopupCloseSound = "Popup_Close.mp3";
inline constexpr const char* kBackdropPicture = "BlackBG.png";

// Depths at which openers add their popups.
inline constexpr int kPopupDepth = 1000;
inline constexpr int kNoticeDepth = 10000;

// Timer keys of the skeleton (on the screen node).
inline constexpr const char* kTouchEnableKey = "Touch_Enable";
inline constexpr const char* kKeyBackOnKey = "KeyBackOn";

class Screen : public eng::Layer {
  public:
    explicit Screen(ScreenStyle style = {});
    ~Screen() override;

    // The skeleton's set-up (see the top of this file), with build() after the panel.
    bool init() override;

    // --- input gating -------------------------------------------------------------------------
    // The layer's key input on.
    virtual void KeyBackOn();
    // The engine's event dispatch on, and the layer's key input on; nothing while any screen
    // holds input.
    virtual void Touch_Enable();
    // The engine's event dispatch off, and the layer's key input off.
    virtual void Touch_Disable();

    // --- input holds ---------------------------------------------------------------------------
    // A hold switches every touch and key off and keeps them off: while any hold of any screen
    // lasts, nothing switches input on (Touch_Enable, an opening's timer, a press's step, a raw
    // switch of the dispatcher), so a re-enable that falls due meanwhile lets no touch through.
    // Holds are named per screen; a screen's holds end when it goes.
    //
    // Until ReleaseInput(name). Holding a name already held changes nothing.
    void HoldInput(const std::string& name);
    // For `seconds` (a name already held has its end moved); at the end the hold is released
    // and, with `thenEnable`, Touch_Enable runs (input comes on unless another hold lasts).
    void HoldInputFor(float seconds, const std::string& name, bool thenEnable = true);
    // Ends the hold. Input stays off until something switches it on.
    void ReleaseInput(const std::string& name);
    bool isHoldingInput(const std::string& name) const;
    // Runs `action` on `node` with input held until it ends; then the hold is released and
    // `then` runs (it switches input on, or leaves the screen).
    void RunHeld(eng::Node* node, std::shared_ptr<eng::Action> action, std::function<void()> then,
                 const std::string& name = "RunHeld");

    // The app is back from the background: what the screen shows of the clock (countdowns)
    // catches up with it. Runs on every screen of the running scene.
    virtual void AfterResume() {}

    // --- touches and keys -----------------------------------------------------------------------
    // Store the touch point: began in the layer's own space (returns true), moved and ended in
    // the content node's space (the layer's when there is none). Override to hit-test; call
    // these first to keep the touch point.
    virtual bool onTouchesBegan(eng::Touch& touch);
    virtual void onTouchesMoved(eng::Touch& touch);
    virtual void onTouchesEnded(eng::Touch& touch);
    // The touch was called off (a finger of a pinch lifting, the window losing focus): the
    // touch point is stored as at an end, and nothing is tapped. Override to end whatever the
    // touch began.
    virtual void onTouchesCancelled(eng::Touch& touch);
    // The back key (eng::kKeyBack) switches the layer's key input off; other keys: nothing.
    void onKeyReleased(int keyCode) override;

    eng::Vec2 touchPoint() const { return touchPoint_; }
    // The popup's panel (every picture and button of a popup is its child); null for screens
    // that set none.
    eng::Node* content() const { return content_; }
    // The dim backdrop (popups only).
    eng::MenuItemImage* backdrop() const { return backdrop_; }
    const ScreenStyle& style() const { return style_; }

    // --- press animation and closes -------------------------------------------------------------
    // Press animation: "tap button.mp3", touches and key input off, `button` scales to 0.9 of its
    // size in 0.1 s and back in 0.1 s, then `step` runs. The step switches input on again
    // (Touch_Enable) and does its work, or replaces the scene.
    void Press(eng::Node* button, std::function<void()> step);
    // Press, then Touch_Enable, then `work`: the common button action.
    void PressThen(eng::Node* button, std::function<void()> work);

    // Close variants: each starts with the tap sound and input off, then ends in `closeStep`
    // (CloseStep() when empty).
    // Panel close: the content node scales to 0 in 0.5 s (ease back-in).
    void PanelClose(std::function<void()> closeStep = {});
    // Pop-out close: the close button scales to 1.2 in 0.1 s, then to 0 in 0.1 s.
    void PopOutClose(eng::Node* closeButton, std::function<void()> closeStep = {});
    // Swell close: the close button wobbles while the content grows to 1.1 in 0.2 s,
    // "Popup_Close.mp3" plays, and the content shrinks to 0 in 0.2 s.
    void SwellClose(eng::Node* closeButton, std::function<void()> closeStep = {});
    // The close step: touches on, key input on, host multitouch on, and the popup removes itself
    // from its parent (optionally playing "Popup_Close.mp3" first).
    void CloseStep(bool closeSound = false);

    // --- the closing guard ---------------------------------------------------------------------
    // The first call marks the screen closing (or leaving) and returns true; every later call
    // returns false, so a second tap, a tap during the close or a late video reward starts
    // nothing more.
    bool BeginClose() {
        if (closing_) return false;
        closing_ = true;
        return true;
    }
    bool isClosing() const { return closing_; }

    // --- leaving -------------------------------------------------------------------------------
    // The leave hook (see the top of this file). The first call clears the area gate of a
    // gatesArea screen and the global pointers the screen holds; later calls do nothing.
    void LeaveScreen();
    bool hasLeft() const { return left_; }
    // Every screen of the running scene leaves, unless a scene replacement is already pending or
    // fading in (the next one would be dropped, and the running scene stays).
    static void LeaveRunningScene();

    // --- building helpers -----------------------------------------------------------------------
    // A sprite at a point of `parent`'s space (for the layer itself pass a design point through
    // FitPos; inside a content node points are offsets from its centre).
    static eng::Sprite* AddSprite(eng::Node* parent, const std::string& picture, eng::Vec2 pos,
                                  int z = 0);
    // A button that runs the press animation, switches input back on and then runs `work`.
    eng::MenuItemImage* AddButton(eng::Node* parent, const std::string& normal, eng::Vec2 pos,
                                  std::function<void()> work, const std::string& selected = "",
                                  int z = 0);
    // A bare menu button: `onRelease` runs on release over it, with no animation (use it for
    // close buttons and for steps that replace the scene: Press(item, step)).
    static eng::MenuItemImage* AddItem(eng::Node* parent, const std::string& normal, eng::Vec2 pos,
                                       std::function<void(eng::MenuItem*)> onRelease,
                                       const std::string& selected = "", int z = 0);
    // A full-screen dim backdrop: "BlackBG.png" as normal and selected picture, no action, at
    // the given opacity, in its own menu at `at` of `parent`. It spans the whole visible area
    // of the window, whatever its shape, and takes every touch that lands on it.
    static eng::MenuItemImage* MakeBackdrop(eng::Node* parent, uint8_t opacity, eng::Vec2 at,
                                            int z = 0);

    // How a full-screen node covers the visible area.
    enum class Cover {
        Stretch,  // exactly the visible area (a dim, a plain colour)
        Fill,     // the smallest size with the picture's own proportions that leaves no band
    };
    // Centres `node` (anchored at its middle, already a child of its parent) on the visible
    // area of the window and, where it falls short of it at the fit scale, scales it in its
    // parent's space to cover all of it: a window wider or taller than the design shows no band
    // beside a background, and a cover takes every touch on the screen. A node that covers the
    // area at the fit scale (the design's own shape, a larger picture) keeps the fit scale.
    static void CoverVisibleArea(eng::Node* node, Cover how);
    // The middle of the visible area in world space.
    static eng::Vec2 VisibleCentre();

    // --- factories ---------------------------------------------------------------------------
    // A new scene named `name` holding a new T (none when T's init fails).
    template <class T>
    static eng::Scene* MakeScene(const char* name) {
        ApplyPendingFit();  // a full screen is built for the window's size now
        LeaveRunningScene();
        eng::Scene* scene = eng::Scene::create();
        scene->setName(name);
        if (T* layer = T::create()) scene->addChild(layer);
        return scene;
    }
    // Builds a popup T and adds it to `opener` at depth `z`; returns it (null if init failed).
    template <class T>
    static T* OpenPopup(eng::Node* opener, int z = kPopupDepth) {
        T* popup = T::create();
        if (popup && opener) opener->addChild(popup, z);
        return popup;
    }

    // Fits the screen to a window size that changed since the last fit (GameApplication).
    static void ApplyPendingFit();

  protected:
    // The class's own pictures, labels and buttons, built during init(). Return false to fail the
    // creation (no screen is made).
    virtual bool build() { return true; }
    // For full screens that have a content node of their own (moved/ended touches go to its
    // space).
    void setContent(eng::Node* node) { content_ = node; }
    // `slot`, a process-wide pointer (GameGlobals::LB2, ...), points at `node`, a node of this
    // screen, until the screen leaves; then it is cleared unless it points elsewhere by then. A
    // screen released without ever having run (its scene dropped) clears its slots as it goes.
    void HoldGlobal(eng::Node*& slot, eng::Node* node);
    // Taken out of the running scene: the screen leaves.
    void onExit() override;

  private:
    bool onTouchBegan(eng::Touch& t) final { return onTouchesBegan(t); }
    void onTouchMoved(eng::Touch& t) final { onTouchesMoved(t); }
    void onTouchEnded(eng::Touch& t) final { onTouchesEnded(t); }
    void onTouchCancelled(eng::Touch& t) final { onTouchesCancelled(t); }
    void startInputGating();

    struct Hold {
        std::string name;
        uint64_t ticket;
    };
    std::vector<Hold> holds_;
    struct HeldGlobal {
        eng::Node** slot;
        eng::Node* node;
    };
    std::vector<HeldGlobal> globals_;
    void ReleaseGlobals();
    bool closing_ = false;
    bool left_ = false;
    ScreenStyle style_;
    eng::Vec2 touchPoint_{0, 0};
    eng::Node* content_ = nullptr;
    eng::MenuItemImage* backdrop_ = nullptr;
};

// The factory pair of a screen class: T::create() (popups, built by their opener) and
// T::createScene() (full screens; the scene is named after the class).
#define TILECOVE_SCREEN(T)               \
    static T* create() {                 \
        return ::eng::makeNode<T>();     \
    }                                    \
    static ::eng::Scene* createScene() { \
        return Screen::MakeScene<T>(#T); \
    }
