/*
 * Checks the porous-layer models, which turn a layer description into two arrays over the bands:
 * characteristic impedance Zc and propagation constant G. A table of reference values covers each
 * model in the list for two layers and four bands, with the models called by index. Further tests
 * look at what such a table can miss: untouched entries, bad indices, the values of X at which a
 * model changes its formula, and layer parameters that a model must ignore. One test goes
 * backwards and recovers the bulk modulus from the two outputs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "models/AcousticConstants.h"
#include "models/Construction.h"
#include "models/PorousModels.h"
#include "tests/models/ModelTestSupport.h"

namespace dz {
namespace {

using testing::RelNear;
using testing::TRefComplex;

// Sets tortuosity, porosity and both shape factors to four different values, none of them 1. A
// factor that is dropped or mixed up with another then changes the result instead of cancelling
// unnoticed.
TPorousLayer OddLayer() {
  TPorousLayer layer = InitPorousLayer(0.04, 20000.0);
  layer.Tortuosity = 1.3;
  layer.Porosity = 0.9;
  layer.ShapeFactor = 0.8;
  layer.ShapeFactor2 = 1.4;
  return layer;
}

// The values index the layers array in EachModelMatchesTheIndependentReference, so the order there
// must be kept the same.
enum TRefLayer { kInner, kOdd };

struct TModelCase {
  // Position in the PorousModels list, as RunPorousModel takes it. Reordering that list would pair
  // these rows with the wrong formulas.
  int Model;
  TRefLayer Layer;
  int Band;
  TRefComplex Zc;
  TRefComplex G;
};

// Computed independently from the model formulas in 40-digit arithmetic.
constexpr TModelCase kModelCases[] = {
    {0, kInner, 1, {3.8548927076097336, -3.6446577230386105}, {2.2931659175836866, 2.3218350414168476}},
    {0, kInner, 9, {1.7719225145601518, -1.2745962677078859}, {5.4264916104895877, 6.0435187005997352}},
    {0, kInner, 18, {1.164139908766537, -0.28329415455905047}, {8.9657658850887284, 27.385174458763521}},
    {0, kInner, 27, {1.092016757509859, -0.06233574417926802}, {17.374418996840248, 198.6185164243026}},
    {1, kInner, 1, {3.7945384477795659, -3.6216782493169056}, {2.2223176113874789, 2.2904665974835276}},
    {1, kInner, 9, {1.7269273381692946, -1.1910916396799327}, {5.0608282544929726, 6.3562035465775191}},
    {1, kInner, 18, {1.1542862840054057, -0.2650425883585517}, {11.098579335304536, 29.336359030217992}},
    {1, kInner, 27, {1.0321660304671257, -0.057963804586816533}, {24.561097315198119, 195.37398828749115}},
    {2, kInner, 1, {3.7945384477795659, -4.7854494877793146}, {2.2223176113874789, 2.2904665974835276}},
    {2, kInner, 9, {1.792558327060949, -1.4052815215060393}, {5.184762121362149, 6.476197740017967}},
    {2, kInner, 18, {1.1813981879813892, -0.36177007222685158}, {12.250298988270847, 29.840181457624825}},
    {2, kInner, 27, {1.0408175089671477, -0.091685981013490338}, {27.036660432067162, 196.88328971104204}},
    {3, kInner, 1, {1.8473042550517808, -6.0662634411995804}, {3.7506432057066131, 1.3564550103754861}},
    {3, kInner, 9, {1.4271289194052312, -1.4853775179268969}, {6.366006017083981, 5.2422631583920017}},
    {3, kInner, 18, {1.2000412021506523, -0.31268136797325057}, {11.437002167813681, 29.478912052694191}},
    {3, kInner, 27, {1.0928708136762889, -0.064648699547671481}, {20.686777803384304, 202.14878094654834}},
    {4, kInner, 1, {3.76208059657051, -3.6074272091862486}, {2.2319990756268578, 2.3096124103968356}},
    {4, kInner, 9, {1.6646075412839387, -1.2732686761711572}, {5.1599873384192882, 6.4166530777224933}},
    {4, kInner, 18, {1.1101737429960403, -0.254419540288879}, {9.5628458495294792, 30.573423922000865}},
    {4, kInner, 27, {1.0355826853643923, -0.063144233155090777}, {20.962238057815485, 214.29413562318345}},
    {5, kInner, 1, {4.2427881335795031, -4.0376528830611211}, {2.4883662618666468, 2.6147374498980831}},
    {5, kInner, 9, {1.7637839210278555, -1.5186487488850324}, {5.9899487866433064, 6.9566873131610329}},
    {5, kInner, 18, {0.95474608590894615, -0.35911042020171308}, {11.065988822795624, 29.419622745038434}},
    {5, kInner, 27, {0.88575035768622532, -0.048381626945443478}, {11.928881993385609, 218.34935540788398}},
    {6, kInner, 1, {4.5370583884013584, -4.4145173631552164}, {1.9405247146585036, 1.9943629645495913}},
    {6, kInner, 9, {1.9301662742197525, -1.6213711787235729}, {4.5614074668216282, 5.4300638435408833}},
    {6, kInner, 18, {1.1078770316534142, -0.36156962057124663}, {7.9470164521146828, 24.349686399537827}},
    {6, kInner, 27, {1.048301080428763, -0.047761524126430491}, {8.3992028694309866, 184.32264439280719}},
    {7, kInner, 1, {3.7988029560504475, -3.5812655139477484}, {2.2523200132145099, 2.28196340448934}},
    {7, kInner, 9, {1.7583214524108141, -1.2466755655216962}, {5.3030944455564238, 5.9527856992552576}},
    {7, kInner, 18, {1.1708636388275801, -0.2738466589646417}, {8.6664453219390905, 27.483743083019816}},
    {7, kInner, 27, {1.1007394205909218, -0.06112492926421057}, {17.029715994019576, 199.78748108824167}},
    {8, kInner, 1, {3.7589877756063667, -3.6102419930746905}, {2.2380503381451165, 2.3033796119761714}},
    {8, kInner, 9, {1.6531677544124253, -1.2786680700347514}, {5.2512491454662013, 6.3009907421808865}},
    {8, kInner, 18, {1.0983573459131111, -0.22518506444785218}, {9.9547725391492065, 28.274749868856211}},
    {8, kInner, 27, {1.0789623354630723, -0.043977195573389846}, {19.094781335552908, 200.21124913867135}},
    {0, kOdd, 1, {6.7512360269255052, -6.6197124999125762}, {3.894189910568727, 3.9109821565993018}},
    {0, kOdd, 9, {2.8180392458496255, -2.4885668505260123}, {9.6997946877123892, 9.9863726959236029}},
    {0, kOdd, 18, {1.4170182657147636, -0.69366361093974784}, {21.21080290858658, 32.424909388757756}},
    {0, kOdd, 27, {1.180520649593887, -0.12987288461109649}, {32.818729670487003, 206.89228590999553}},
    {1, kOdd, 1, {6.3176797047252516, -6.2153967910081427}, {3.7934563904843967, 3.8337779089054867}},
    {1, kOdd, 9, {2.6092038384910661, -2.350691842881059}, {9.3269144347108333, 9.979390743235915}},
    {1, kOdd, 18, {1.3404865913625091, -0.57095505676752845}, {21.23407463053942, 36.22521262142814}},
    {1, kOdd, 27, {1.0709855846358353, -0.12486569627654312}, {46.990894748111272, 208.41753148427642}},
    {2, kOdd, 1, {6.3176797047252516, -6.2153967910081427}, {3.7934563904843967, 3.8337779089054867}},
    {2, kOdd, 9, {2.6829500452122906, -2.8101145236832884}, {9.3269144347108333, 10.117749192356289}},
    {2, kOdd, 18, {1.3851881662726252, -0.72342467942588608}, {23.469581668293639, 36.971002075219001}},
    {2, kOdd, 27, {1.0866735307878882, -0.1833426988978252}, {51.797846783647345, 210.95541289751804}},
    {3, kOdd, 1, {2.248183045224219, -13.443665221364424}, {7.94505852168581, 1.9624130091641242}},
    {3, kOdd, 9, {1.6292132632969845, -3.2917986948489099}, {13.48523108734556, 6.8010550189352376}},
    {3, kOdd, 18, {1.2946852153544959, -0.69294445794121299}, {24.227218253570963, 33.917228409083046}},
    {3, kOdd, 27, {1.1368100942911435, -0.14327031493765869}, {43.821193128402278, 214.9393850918976}},
    {4, kOdd, 1, {6.4527522510986056, -6.3430336114782251}, {3.7087360389041559, 3.7620387236048974}},
    {4, kOdd, 9, {2.680059271934755, -2.3857970036228781}, {9.0004434211998107, 9.9258019791438849}},
    {4, kOdd, 18, {1.3642200117897032, -0.59566791694165646}, {18.96899895789821, 37.654001684379919}},
    {4, kOdd, 27, {1.2265573935692959, -0.10812273874193562}, {31.403965155823499, 251.98811998957149}},
    {5, kOdd, 1, {9.1017617024335471, -8.3456496945167091}, {3.480448239312922, 3.7957215251137978}},
    {5, kOdd, 9, {3.5928535994331019, -3.3222437008989928}, {8.8671991120757116, 9.5893319605306291}},
    {5, kOdd, 18, {1.5868645116974322, -0.96294312574550759}, {20.079244856272066, 33.088698368892207}},
    {5, kOdd, 27, {1.2684396872268327, -0.15058113110225024}, {25.120485225847892, 211.59292337164336}},
    {6, kOdd, 1, {8.0233930965324366, -7.9468264562525381}, {3.3093943924500679, 3.3412329343806106}},
    {6, kOdd, 9, {3.2545829588206127, -3.061091568389974}, {8.1585176351605128, 8.6740946305176483}},
    {6, kOdd, 18, {1.4230107546274141, -0.89613239517527578}, {18.659446087156197, 29.629749004797559}},
    {6, kOdd, 27, {1.1146038957517987, -0.14300774652093013}, {23.822925500926346, 185.66578018276643}},
    {7, kOdd, 1, {6.5266004246767124, -6.2881543358995124}, {3.7406176417845348, 3.7182374824916264}},
    {7, kOdd, 9, {2.8667233630867491, -2.3271333944548743}, {9.2354648700197149, 9.1622682831415534}},
    {7, kOdd, 18, {1.4943670619025642, -0.66038345925743623}, {17.638172979055474, 32.739756785123297}},
    {7, kOdd, 27, {1.3120122284736511, -0.10365937910290271}, {24.736428919196739, 225.64328569682708}},
    {8, kOdd, 1, {6.4600307748563837, -6.3359557528922008}, {3.7096202139249326, 3.7612488476903263}},
    {8, kOdd, 9, {2.6896152014033124, -2.3760784931636671}, {9.0449567020685469, 9.8793809482022075}},
    {8, kOdd, 18, {1.3929323779787998, -0.56624901770855123}, {19.754577354950942, 36.498451105080394}},
    {8, kOdd, 27, {1.3128518997851519, -0.084291706523298018}, {33.647249848222151, 235.3851790230609}},};

// The table has 9 models × 2 layers × 4 bands = 72 rows. Each row runs its model over the whole
// range but compares a single band, so a failure message names the exact model, layer and band.
TEST(PorousModels, EachModelMatchesTheIndependentReference) {
  const TPorousLayer layers[] = {InitPorousLayer(0.05, 7000.0), OddLayer()};
  for (const auto& c : kModelCases) {
    TBandComplex zc{};
    TBandComplex g{};
    RunPorousModel(c.Model, layers[c.Layer], zc, g);
    EXPECT_TRUE(RelNear(zc[c.Band], c.Zc)) << "model " << c.Model << " layer " << c.Layer << " band " << c.Band;
    EXPECT_TRUE(RelNear(g[c.Band], c.G)) << "model " << c.Model << " layer " << c.Layer << " band " << c.Band;
  }
}

TEST(PorousModels, FillBandsOneToTwentySevenAndLeaveIndexZero) {
  // The real part is negative, while the real parts in the reference table are all positive, so a
  // computed value is not mistaken for an entry that was left alone.
  const TComplex sentinel = TComplex::Create(-7.0, 7.0);
  for (const auto& entry : PorousModels) {
    TBandComplex zc;
    TBandComplex g;
    zc.fill(sentinel);
    g.fill(sentinel);
    // Calls the routine stored in the list directly, without the index lookup of RunPorousModel.
    entry.Routine(InitPorousLayer(0.05, 7000.0), zc, g);
    // Entry 0 belongs to no band, and the models must not even clear it. A caller that needs zero
    // there has to initialise the array itself.
    EXPECT_EQ(zc[0], sentinel) << entry.Caption;
    EXPECT_EQ(g[0], sentinel) << entry.Caption;
    for (int band = kFirstModelBand; band <= kLastBand; ++band) {
      EXPECT_NE(zc[band], sentinel) << entry.Caption << " band " << band;
      EXPECT_NE(g[band], sentinel) << entry.Caption << " band " << band;
    }
  }
}

TEST(PorousModels, IndexOutsideTheListIsAClearError) {
  TBandComplex zc{};
  TBandComplex g{};
  const TPorousLayer layer = InitPorousLayer(0.05, 7000.0);
  // The highest model index in the reference table is 8, so 9 is the first one past the end. The
  // -1 covers the lower bound, which a check against the count alone would miss with a signed
  // index.
  for (int index : {-1, 9, 100}) {
    EXPECT_THROW(RunPorousModel(index, layer, zc, g), std::out_of_range) << index;
  }
  for (int index = 0; index < kPorousModelCount; ++index) {
    // Models are selected by plain number, so each entry must sit at the position equal to its
    // enumeration value.
    EXPECT_EQ(static_cast<int>(PorousModels[index].Model), index);
  }
}

// Band 7 is 100 Hz, where X = 122/σ.
constexpr int kBand100Hz = 7;

// The two resistivities differ by 1 %, and 122/12323 = 0.0099 lies just under the limit while
// 122/12200 = 0.01 lies on it. Im Zc nevertheless moves by about 8 %, from -2.33 to -2.52, because
// the two rows use different formulas. The limit itself thus belongs to the power laws, and
// turning the comparison from inclusive to exclusive would fail the second row.
TEST(DelanyBazleyModel, SwitchesToThePowerLawsAtXOfOneHundredth) {
  struct Case {
    double Sigma;  // gives X just below 0.01, then exactly 0.01
    TRefComplex Zc;
    TRefComplex G;
  } cases[] = {
      {12323.0, {2.592589171773364, -2.3322345562079857}, {5.7850971637386732, 6.1958063144980845}},
      {12200.0, {2.5751026389375995, -2.5206889213001511}, {5.9613902437479785, 6.1892040974315448}},
  };
  for (const auto& c : cases) {
    TBandComplex zc{};
    TBandComplex g{};
    DelanyBazleyModel(InitPorousLayer(0.05, c.Sigma), zc, g);
    EXPECT_TRUE(RelNear(zc[kBand100Hz], c.Zc)) << c.Sigma;
    EXPECT_TRUE(RelNear(g[kBand100Hz], c.G)) << c.Sigma;
  }
}

TEST(MechelModel, ReplacesEachPartOnlyAboveItsOwnThreshold) {
  struct Case {
    double Sigma;
    TRefComplex Zc;  // Mechel
    TRefComplex G;
    // Where a part is not replaced, the number here equals the one in Zc or G above. Where it is,
    // the two differ by several percent or more.
    TRefComplex LowXZc;  // the low-X form before replacement
    TRefComplex LowXG;
    bool ReZc, ImZc, ReG, ImG;  // replaced
  } cases[] = {
      // X = 0.005: only Im Zc
      {24400.0, {3.5543736774568881, -4.369882346717512}, {8.2797013141031488, 8.5717046463138535},
       {3.5543736774568881, -3.3692114561180786}, {8.2797013141031488, 8.5717046463138535},
       false, true, false, false},
      // X = 0.007: both parts of Zc, neither of G
      {122.0 / 0.007, {3.1360664318901655, -3.4995373092642955}, {6.9493177517514316, 7.2947709976177229},
       {3.0361443393524376, -2.8171111935808057}, {6.9493177517514316, 7.2947709976177229},
       true, true, false, false},
      // X = 0.05: all four, Zc not recomputed from the new G
      {2440.0, {1.5213536221213185, -0.95580598213181893}, {2.4383404865317272, 3.3275120932723705},
       {1.4127371627045308, -0.84102786735257377}, {2.247474962047333, 3.1578173471413378},
       true, true, true, true},
  };
  for (const auto& c : cases) {
    TBandComplex zc{};
    TBandComplex g{};
    MechelModel(InitPorousLayer(0.05, c.Sigma), zc, g);
    const TComplex z = zc[kBand100Hz];
    const TComplex gg = g[kBand100Hz];
    EXPECT_TRUE(RelNear(z, c.Zc)) << c.Sigma;
    EXPECT_TRUE(RelNear(gg, c.G)) << c.Sigma;
    // A part counts as replaced when it is more than 1e-6 relative away from its low-X value. In
    // the second row Re Zc is 3.136 against 3.036, far beyond that, while Re G is the same number
    // in both columns. Comparing with the flag also catches a part that is replaced too early.
    EXPECT_EQ(!RelNear(z.Re, c.LowXZc.Re, 1e-6), c.ReZc) << c.Sigma;
    EXPECT_EQ(!RelNear(z.Im, c.LowXZc.Im, 1e-6), c.ImZc) << c.Sigma;
    EXPECT_EQ(!RelNear(gg.Re, c.LowXG.Re, 1e-6), c.ReG) << c.Sigma;
    EXPECT_EQ(!RelNear(gg.Im, c.LowXG.Im, 1e-6), c.ImG) << c.Sigma;
  }
}

// K recovered from a model's output: ρK = (Zc·φ·Z0)² and ρ/K = (G/jω)².
TComplex BulkModulusOf(const TPorousLayer& layer, int band, const TComplex& zc, const TComplex& g) {
  const double omega = AngularFrequency(BandFrequencies[band]);
  // Zc·φ·Z0 is the root of ρK and G/jω the root of ρ/K, so their quotient is K itself. The density
  // cancels, and no complex square root with its choice of sign is needed.
  return zc * (layer.Porosity * kPorousAirImpedance) * TComplex::Create(0.0, omega) / g;
}

TEST(PorousModels, RayleighAndBeranekUseTheSameBulkModulusInEveryBand) {
  TPorousLayer layer = InitPorousLayer(0.05, 7000.0);
  // Both models get this layer. Beranek must follow the factor, giving 1.3 × 101325 = 131722.5,
  // whereas Rayleigh must stay at 142057.65.
  layer.ShapeFactor2 = 1.3;  // Beranek's bulk-modulus factor
  struct Case {
    TPorousModelRoutine Routine;
    TComplex Modulus;
  } cases[] = {
      {RayleighModel, RayleighBulkModulus()},
      {BeranekModel, BeranekBulkModulus(layer)},
  };
  // The modulus functions are compared exactly first, so a failure in the loop below points to the
  // way the models use the modulus and not to its value.
  EXPECT_EQ(RayleighBulkModulus(), TComplex::Create(142057.65, 1.0));
  EXPECT_EQ(BeranekBulkModulus(layer), TComplex::Create(1.3 * 101325.0, 1.0));
  for (const auto& c : cases) {
    TBandComplex zc{};
    TBandComplex g{};
    c.Routine(layer, zc, g);
    for (int band = kFirstModelBand; band <= kLastBand; ++band) {
      const TComplex k = BulkModulusOf(layer, band, zc[band], g[band]);
      // The tolerance is wider than the default because each part is checked relative to itself.
      // The imaginary part is 1 beside a real part above 1e5, so a rounding error of 1e-16
      // relative to the whole is already about 1e-11 of the imaginary part, and several operations
      // add to it.
      EXPECT_TRUE(RelNear(k, {c.Modulus.Re, c.Modulus.Im}, 1e-6)) << band;
    }
  }
}

// Results are compared for exact equality and over the whole arrays. The three altered fields must
// therefore not enter the calculation at all; even a factor that cancels mathematically could fail
// through rounding.
TEST(PorousModels, RayleighAndAllardChampouxIgnoreTortuosityAndShapeFactors) {
  const TPorousLayer plain = InitPorousLayer(0.05, 7000.0);
  TPorousLayer shaped = plain;
  shaped.Tortuosity = 2.0;
  shaped.ShapeFactor = 0.5;
  shaped.ShapeFactor2 = 3.0;
  for (TPorousModelRoutine routine : {RayleighModel, AllardChampouxModel}) {
    TBandComplex zc1{}, g1{}, zc2{}, g2{};
    routine(plain, zc1, g1);
    routine(shaped, zc2, g2);
    EXPECT_EQ(zc1, zc2);
    EXPECT_EQ(g1, g2);
  }
}

}  // namespace
}  // namespace dz
