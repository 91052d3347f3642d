// The key codes the engine reports. The back key, Escape on the desktop, is 6. A game
// controller's buttons arrive as keys too: A as Enter, B as the back key, Start as the menu
// key, the D-pad as the arrows, and the codes below for the rest.
#pragma once

namespace lark {

enum KeyCode : int {
    KEY_CODE_NONE = 0,
    KEY_CODE_BACK = 6,  ///< Android's back key and the desktop's Escape
    KEY_CODE_BACKSPACE = 7,
    KEY_CODE_TAB = 8,
    KEY_CODE_ENTER = 10,
    KEY_CODE_SPACE = 32,
    KEY_CODE_0 = 48,  ///< digits are '0'..'9'
    KEY_CODE_9 = 57,
    KEY_CODE_A = 65,  ///< letters are 'A'..'Z' whatever the case typed
    KEY_CODE_Z = 90,
    KEY_CODE_LEFT = 100,
    KEY_CODE_RIGHT = 101,
    KEY_CODE_UP = 102,
    KEY_CODE_DOWN = 103,
    KEY_CODE_DELETE = 104,
    KEY_CODE_MENU = 105,
    KEY_CODE_PAD_PREVIOUS = 106,  ///< left shoulder
    KEY_CODE_PAD_NEXT = 107,      ///< right shoulder
    KEY_CODE_PAD_X = 108,
    KEY_CODE_PAD_Y = 109,
    KEY_CODE_PAD_TRIGGER = 110,  ///< the right trigger pulled past half way
    KEY_CODE_BACK_TAB = 111,     ///< Shift+Tab
};

}  // namespace lark
