// The player's aiming figures, fixed when a stage starts from the three attributes.
#pragma once

struct ZvAimFigures {
    float drawTime = 3.0f;       ///< seconds to full power
    float steadyTime = 3.0f;     ///< seconds for the aim mark to close
    float spreadWide = 150.0f;   ///< scatter radius of a wild aim, points
    float spreadNarrow = 10.0f;  ///< scatter radius left at perfect steadiness, points
    float reloadDelay = 1.4f;    ///< seconds between a shot and the next load
    float loadTime = 1.6f;       ///< seconds the load animation takes
};
