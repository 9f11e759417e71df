/*
 * Looks up a transition's seconds from its stored speed: spNormal gives 1.
 */
#include "docengine/core/settings/SlideParams.h"

#include "docengine/core/settings/SlideTransitions.h"

namespace quib {

double TSlideParams::TransitionDuration() const { return SlideTransitionSecondsAt(FTransitionSpeed); }

}  // namespace quib
