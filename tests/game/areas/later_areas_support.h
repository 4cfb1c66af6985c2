// Shared set-up of the tests of areas 2 and 3: open either area (or area 1) and tap its design
// button, markers and price panels where a player would, whichever area it is.
#pragma once

#include <string>

#include "areas_test_support.h"
#include "game/areas/AreaData.h"
#include "game/areas/PlayArea_2.h"
#include "game/areas/PlayArea_3.h"
#include "game/areas/PlayArea_Done_Popup.h"

namespace areas_test {

class LaterAreaTest : public AreaTest {
  protected:
    // Opens area `number` and waits until its input is on and its hub is in place.
    AreaScreen* Open(int number, double settle = 1.1) {
        switch (number) {
            case 2:
                d().run(PlayArea_2::createScene());
                break;
            case 3:
                d().run(PlayArea_3::createScene());
                break;
            default:
                d().run(PlayArea_1::createScene());
                break;
        }
        d().advance(settle);
        return Current();
    }
    AreaScreen* Current() const { return driver->findOf<AreaScreen>(); }

    static const AreaDescriptor& Data(int number) { return *AreaDescriptorOf(number); }
    static std::string Done(int area, int n) { return Persist::Key(Data(area).doneKey, n); }
    static void MarkDone(int area, int from, int to) {
        for (int n = from; n <= to; ++n) Persist::WriteBool(Done(area, n), true);
    }

    // The design layout, then the item's marker, then its price panel (the purchase).
    void Buy(AreaScreen* area, int n) {
        if (!area->designMode()) {
            Tap(area->designButton());
            d().advance(0.6);
        }
        Tap(area->itemNodes(n).marker);
        Tap(area->itemNodes(n).price.panel);
    }
    // Buys item n and waits until the area takes touches again with the next markers up.
    void BuyAndSettle(AreaScreen* area, int n) {
        Buy(area, n);
        ConfirmDesign();
        d().advance(3.3);
    }
};

}  // namespace areas_test
