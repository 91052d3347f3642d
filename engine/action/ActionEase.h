// Includes every easing action.
#pragma once

#include "engine/action/Action.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/EaseIn.h"
#include "engine/action/EaseInOut.h"
#include "engine/action/EaseOut.h"
#include "engine/action/core/ActionEase.h"
