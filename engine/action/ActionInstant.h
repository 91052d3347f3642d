// Includes every instant action.
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/action/CallFunc.h"
#include "engine/action/CallFuncN.h"
#include "engine/action/Hide.h"
#include "engine/action/Place.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Show.h"
#include "engine/action/ToggleVisibility.h"
#include "engine/base/Types.h"
