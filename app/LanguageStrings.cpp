/*
 * Defines the shared message texts that the header declares extern; each starts as a null string
 * and changes whenever a language is applied.
 */
#include "app/LanguageStrings.h"

namespace dz {

QString MsgOpenArea;
QString MsgAbsorberModel;
QString MsgLightWall;
QString MsgConcrete;
QString MsgInsulation;
QString MsgEmpty;
QString MsgAlphaAxis;
QString MsgFrequencyAxis;
QString MsgNoValueFor;
QString MsgWouldYouLike;
QString MsgLWThickness;
QString MsgLWMass;
QString MsgSecondThickness;
QString MsgSecondFlowRes;
QString MsgFirstThickness;
QString MsgFirstFlowRes;
QString MsgClothFlowRes;
QString MsgNegativeValue;

}  // namespace dz
