// One node an arrow could touch at a depth step: its depth and the tag it reports (< 0: none).
#pragma once

struct ZvTouchCandidate {
    int depthZ = 0;
    int tag = -1;
};
