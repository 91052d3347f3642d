// The node an arrow touches among the candidates of a depth step, by its place in their list.
#pragma once

struct ZvTouchPick {
    int index = -1;  ///< position in the candidate list, -1 when nothing was touched
    int tag = -1;
};
