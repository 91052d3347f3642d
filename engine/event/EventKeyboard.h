// The key codes the engine reports. The back key, Escape on the desktop, is 6.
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
};

}  // namespace lark
