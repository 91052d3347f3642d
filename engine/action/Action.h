// Includes the base classes of every action.
#pragma once

#include "engine/action/core/Action.h"
#include "engine/action/core/ActionInstant.h"
#include "engine/action/core/ActionInterval.h"
#include "engine/action/core/FiniteTimeAction.h"
