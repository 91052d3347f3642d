// Includes every plain value type of the engine: points, sizes, rectangles, colours, blend
// functions and 2-D affine transforms. Coordinates are design points with y pointing up.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/base/AffineTransform.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Color4F.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
