// A horizontal (or radial) progress bar over a picture, filled to a percentage.
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace eng {

class ProgressBar : public Node {
  public:
    enum class Type { Bar, Radial };
    static ProgressBar* create(const std::string& picture) {
        return makeNode<ProgressBar>(picture);
    }
    bool init(const std::string& picture);
    Kind kind() const override { return Kind::ProgressBar; }

    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Where the bar grows from: (0, y) from the left, (1, y) from the right.
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 getMidpoint() const { return midpoint_; }
    // (1, 0): grows horizontally only.
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    Vec2 getBarChangeRate() const { return changeRate_; }
    const std::string& getPicture() const { return picture_; }

  private:
    std::string picture_;
    float percentage_ = 0.f;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.f, 0.5f};
    Vec2 changeRate_{1.f, 0.f};
};

}  // namespace eng
