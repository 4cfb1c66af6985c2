// The small statistics panel (F3): frame time, update time, draw time, nodes and draw calls,
// averaged over the last frames.
#pragma once

#include <SDL.h>

#include <vector>

namespace eng::sdl {

class StatsOverlay {
  public:
    StatsOverlay();
    void toggle() { visible_ = !visible_; }
    void setVisible(bool on) { visible_ = on; }
    bool isVisible() const { return visible_; }

    // One frame's figures (milliseconds).
    void record(double frameMs, double updateMs, double drawMs, int nodes, int drawCalls);
    // Draws the panel in the top-left corner of the drawing area; returns its draw calls.
    int draw(SDL_Renderer* renderer);

    double frameMs() const { return frameMs_; }
    double updateMs() const { return updateMs_; }
    double drawMs() const { return drawMs_; }
    int nodes() const { return nodes_; }
    int drawCalls() const { return drawCalls_; }
    // The panel's text as last drawn.
    const char* text() const { return text_; }

  private:
    bool visible_ = false;
    bool first_ = true;
    double frameMs_ = 0, updateMs_ = 0, drawMs_ = 0;
    int nodes_ = 0, drawCalls_ = 0;
    char text_[256] = {};
    std::vector<char> vertices_;
    std::vector<SDL_FRect> rects_;
};

}  // namespace eng::sdl
