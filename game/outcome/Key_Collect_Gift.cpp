#include "game/outcome/Key_Collect_Gift.h"

#include "game/outcome/Level_Completed.h"

Key_Collect_Gift::Key_Collect_Gift() : Screen(ScreenStyle::Full()) {}

bool Key_Collect_Gift::build() {
    // No chest yet: the win goes on as an ordinary one.
    OpenPopup<Level_Completed>(this, kPopupDepth);
    return true;
}
