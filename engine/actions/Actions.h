#pragma once
// Everything a scene needs to build actions.
#include "engine/actions/Action.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
