// The gallery's text check on small scenes made by hand: each row is a frame (its ground, its
// texts and pictures in drawing order) and what the check must find in it.
#include "tools/gallery/TextCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using textcheck::Box;
using textcheck::Frame;
using textcheck::Ground;
using textcheck::Picture;
using textcheck::Rgb;
using textcheck::Text;

// White on navy is the pair the cases expect to pass, and dark grey on grey, 100 against 128, is
// the pair they expect to fail for contrast.
constexpr Rgb kNavy{20, 30, 70}, kWhite{255, 255, 255}, kGrey{128, 128, 128},
    kDarkGrey{100, 100, 100}, kBlack{0, 0, 0};

Ground Flat(Rgb c, int w = 200, int h = 120) {
    Ground g;
    g.width = w;
    g.height = h;
    // The pixels are stored row by row, w * h of them. The cast comes before the multiplication,
    // so the product is worked out in size_t rather than int.
    g.pixels.assign(static_cast<size_t>(w) * h, c);
    return g;
}

// Vertical stripes: `every`-th column of `stripe`, the rest `base` (rays behind a reward).
Ground Striped(Rgb base, Rgb stripe, int every) {
    Ground g = Flat(base);
    // Stripes start at column 0, so for a box from x 10 to 90 a step of 3 brightens columns 12, 15
    // and so on to 87, 26 of 80, while a step of 10 brightens 8 of 80. The step must be positive,
    // or the inner loop would not advance.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; x += every)
            g.pixels[static_cast<size_t>(y) * g.width + x] = stripe;
    return g;
}

// The defaults make a label that passes by itself on navy: white, 20 px and in the top layer. A
// case then changes only the field it is about. The order is on the same scale as that of Pic, and
// the larger number is drawn later.
Text Label(const char* what, Box box, size_t order, Rgb fill = kWhite, float pixels = 20) {
    Text t;
    t.what = what;
    t.box = box;
    t.order = order;
    t.fill = fill;
    t.pixels = pixels;
    t.topLayer = true;
    return t;
}

Picture Pic(const char* what, Box box, size_t order) {
    Picture p;
    p.what = what;
    p.box = box;
    p.order = order;
    return p;
}

// Rows fill this by position, so the four expected counts must stay in this order. Swapping two of
// them would still compile and test the wrong rule.
struct Case {
    const char* name;
    Frame frame;
    int overlaps, outside, lowContrast, covered;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    {
        // Boxes are given as left, top, right, bottom: the first label ends at x 60 and the second
        // starts at x 70.
        Frame f{{Label("Next", {10, 10, 60, 30}, 1), Label("Double", {70, 10, 130, 30}, 2)},
                {},
                Flat(kNavy)};
        cases.push_back({"two labels 10 px apart", f, 0, 0, 0, 0});
    }
    {
        // The boxes share x 10 to 80 and y 30 to 40, which must count as one overlap for the pair,
        // not one for each label.
        Frame f{{Label("+60", {10, 10, 80, 40}, 1), Label("Keep going", {10, 30, 150, 50}, 2)},
                {},
                Flat(kNavy)};
        cases.push_back({"a label over another", f, 1, 0, 0, 0});
    }
    {
        Text price = Label("Buy for 30", {20, 20, 140, 44}, 2);
        // The container is the button, the first entry in the frame's picture list. The label ends
        // at x 140 and the button at x 110, so 30 px stick out.
        price.container = 0;
        Frame f{{price}, {Pic("button", {20, 10, 110, 54}, 1)}, Flat(kNavy)};
        cases.push_back({"a long label on a short button", f, 0, 1, 0, 0});
    }
    {
        Text play = Label("Play", {30, 20, 80, 44}, 2);
        play.container = 0;
        Frame f{{play}, {Pic("button", {20, 10, 110, 54}, 1)}, Flat(kNavy)};
        cases.push_back({"a label inside its button", f, 0, 0, 0, 0});
    }
    {
        Frame f{{Label("650", {10, 10, 60, 34}, 1, kDarkGrey)}, {}, Flat(kGrey)};
        cases.push_back({"grey on grey", f, 0, 0, 1, 0});
    }
    {
        Text t = Label("650", {10, 10, 60, 34}, 1, kDarkGrey);
        // Fill and ground are those of the failing case before, so the outline alone turns the
        // result.
        t.outline = kWhite;
        t.outlinePixels = 2;
        Frame f{{t}, {}, Flat(kGrey)};
        cases.push_back({"grey on grey with a 2 px light outline", f, 0, 0, 0, 0});
    }
    {
        Text t = Label("650", {10, 10, 60, 34}, 1, kDarkGrey);
        t.outline = kWhite;
        t.outlinePixels = 1;
        Frame f{{t}, {}, Flat(kGrey)};
        cases.push_back({"an outline under 1.5 px does not count", f, 0, 0, 1, 0});
    }
    {
        Text t = Label("650", {10, 10, 60, 34}, 1, kDarkGrey);
        // At 3 px this outline is wide enough, so only its colour, equal to the ground, can make
        // it fail.
        t.outline = kGrey;
        t.outlinePixels = 3;
        Frame f{{t}, {}, Flat(kGrey)};
        cases.push_back({"an outline as faint as the ground does not count", f, 0, 0, 1, 0});
    }
    {
        Frame f{{Label("x300", {10, 10, 90, 40}, 1, kWhite)}, {}, Striped(kNavy, kWhite, 3)};
        cases.push_back({"white on rays bright over a third of the box", f, 0, 0, 1, 0});
    }
    {
        Frame f{{Label("x300", {10, 10, 90, 40}, 1, kWhite)}, {}, Striped(kNavy, kWhite, 10)};
        cases.push_back({"white on a few thin bright lines", f, 0, 0, 0, 0});
    }
    {
        // White on navy has ample contrast, so the size alone causes the finding, and it is
        // counted under low contrast.
        Frame f{{Label("Halloween", {10, 10, 90, 21}, 1, kWhite, 11)}, {}, Flat(kNavy)};
        cases.push_back({"text of 11 px", f, 0, 0, 1, 0});
    }
    {
        // The wheel has the higher order and hides x 60 to 160, y 20 to 40 of the label: 2000 of
        // its 3600 square pixels.
        Frame f{{Label("Lucky Wheel", {40, 10, 160, 40}, 1)},
                {Pic("wheel", {60, 20, 180, 110}, 2)},
                Flat(kNavy)};
        cases.push_back({"a label under a later picture", f, 0, 0, 0, 1});
    }
    {
        Text t = Label("Lucky Wheel", {40, 10, 160, 40}, 1);
        t.topLayer = false;
        Frame f{{t}, {Pic("wheel", {60, 20, 180, 110}, 2)}, Flat(kNavy)};
        cases.push_back({"a lower layer's label under a later picture", f, 0, 0, 0, 0});
    }
    {
        // A ring: its box spans the label, its pixels don't.
        Picture ring = Pic("ring", {0, 0, 200, 120}, 2);
        // The label spans x 40 to 100 and y 40 to 70, where this function returns false at every
        // point, so the later order of the ring must not matter.
        ring.coversAt = [](float x, float y) { return x < 10 || x > 190 || y < 5 || y > 115; };
        Frame f{{Label("Tap", {40, 40, 100, 70}, 1)}, {ring}, Flat(kNavy)};
        cases.push_back({"a later picture clear where the label is", f, 0, 0, 0, 0});
    }
    {
        // The icons leave gaps of 6 px and 10 px. One is drawn before the label and one after, so
        // a later picture that doesn't touch the label must not count as covering it.
        Text count = Label("0/30", {60, 20, 110, 44}, 2);
        Frame f{{count},
                {Pic("counter icon", {10, 12, 54, 52}, 1), Pic("clock", {120, 12, 164, 52}, 3)},
                Flat(kNavy)};
        cases.push_back({"a label beside its icons", f, 0, 0, 0, 0});
    }
    {
        Text caption = Label("Spin", {10, 10, 60, 30}, 1, kWhite);
        caption.caption = true;
        // White on the navy ground would pass, so the expected finding has to come from this given
        // contrast and not from the frame's pixels.
        caption.captionContrast = 1.6;
        caption.captionGroundShare = 1;
        Frame f{{caption}, {}, Flat(kNavy)};
        cases.push_back({"a caption faint on its own picture", f, 0, 0, 1, 0});
    }
    {
        // The labels share x 50 to 52, and the later second piece lies over the end of the first
        // label. Both would matter between strangers; the matching groups set below must keep them
        // from being counted.
        Text a = Label("Halloween", {10, 10, 52, 40}, 1),
             b = Label("Halloween", {50, 10, 90, 40}, 2);
        a.caption = b.caption = true;
        a.captionContrast = b.captionContrast = 8;
        a.captionGroundShare = b.captionGroundShare = 1;
        a.group = b.group = "Halloween_Title_|Halloween";
        a.pictureGroup = b.pictureGroup = "Halloween_Title_";
        Picture pa = Pic("piece 1", {0, 0, 60, 50}, 1), pb = Pic("piece 2", {40, 0, 100, 50}, 2);
        pa.group = pb.group = "Halloween_Title_";
        Frame f{{a, b}, {pa, pb}, Flat(kNavy)};
        cases.push_back({"pieces of one title side by side", f, 0, 0, 0, 0});
    }
    return cases;
}

TEST(TextCheck, RulesOnSmallScenes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Fresh totals for each row keep the counts of one case out of the next. The expectations
        // don't stop the test, so a failing row still lets the others run, and its trace name and
        // messages tell which it was.
        textcheck::Totals totals;
        std::vector<textcheck::Finding> found = textcheck::Check(c.frame);
        totals.add(found);
        std::string messages;
        for (const textcheck::Finding& f : found) messages += f.message + "\n";
        EXPECT_EQ(totals.overlaps, c.overlaps) << messages;
        EXPECT_EQ(totals.outside, c.outside) << messages;
        EXPECT_EQ(totals.lowContrast, c.lowContrast) << messages;
        EXPECT_EQ(totals.covered, c.covered) << messages;
    }
}

TEST(TextCheck, SummaryLineCountsEveryShot) {
    textcheck::Totals totals;
    // A shot without findings still counts as a shot, which is why the line below says 2 shots for
    // 2 findings that both come from the second call.
    totals.add({});
    totals.add({{textcheck::Fault::Overlap, "a"}, {textcheck::Fault::Covered, "b"}});
    EXPECT_EQ(totals.line(),
              "text check: 2 shots, 1 overlaps, 0 outside, 0 low contrast, 1 covered");
    EXPECT_EQ(totals.findings(), 2);
    // With relative luminance 1 for white and 0 for black, the ratio is (1 + 0.05) / (0 + 0.05) =
    // 21, the largest there is.
    EXPECT_NEAR(textcheck::Contrast(kWhite, kBlack), 21.0, 1e-6);
}

}  // namespace
