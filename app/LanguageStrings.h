#pragma once
// Texts of the current interface language that handlers and reports put into
// messages, captions and labels. Empty until a language table has run.

#include <QString>

namespace dz {

extern QString MsgOpenArea;
extern QString MsgAbsorberModel;
extern QString MsgLightWall;
extern QString MsgConcrete;
extern QString MsgInsulation;
extern QString MsgEmpty;
extern QString MsgAlphaAxis;
extern QString MsgFrequencyAxis;
extern QString MsgNoValueFor;
extern QString MsgWouldYouLike;
extern QString MsgLWThickness;
extern QString MsgLWMass;
extern QString MsgSecondThickness;
extern QString MsgSecondFlowRes;
extern QString MsgFirstThickness;
extern QString MsgFirstFlowRes;
extern QString MsgClothFlowRes;
// A size or mass typed below zero; "%1" stands for the text typed.
extern QString MsgNegativeValue;

}  // namespace dz
