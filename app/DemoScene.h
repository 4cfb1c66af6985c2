// A small scene that shows the window at work (pictures, text, actions, a progress bar,
// particles, a button and the back key) while the game's own start-up is not in the build.
#pragma once

namespace eng {
class Scene;
}

namespace tilecove_app {

eng::Scene* createDemoScene();

}  // namespace tilecove_app
