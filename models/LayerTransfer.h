#pragma once
// From layer properties to surface impedances: a porous layer on a rigid wall
// or in front of another impedance, and the impedance of a light wall with its
// air cavity. All impedances are normalised; bands 1 to 27 are written.

#include "models/Bands.h"
#include "models/Construction.h"

namespace dz {

// Z := Zc·coth(G·d). A layer of zero thickness raises "Invalid floating point
// operation" (coth of zero).
void LayerOnRigidBacking(const TBandComplex& zc, const TBandComplex& g, const TPorousLayer& layer, TBandComplex& z);

// Z := the impedance seen through the layer when Z is behind it.
void LayerOnImpedance(const TBandComplex& zc, const TBandComplex& g, const TPorousLayer& layer, TBandComplex& z);

// Z := the light wall's mass and cavity stiffness with its damping. A cavity
// depth of zero raises "Floating point division by zero".
void LightWallImpedance(const TLightWall& wall, TBandComplex& z);

}  // namespace dz
