// The canvas's drawing contract, checked by the compiler: an output canvas
// that writes out every hook can be made, and one that leaves out any single
// hook cannot. Built with the tests; built again with
// QUIB_CANVAS_WITHOUT_ELLIPSE, where the build itself must fail (a CTest
// case expects the compiler to name the missing DoEllipse).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "docengine/core/document/QuibCanvas.h"

namespace quib::testing {
namespace {

// One layer per hook, each writing out its hook with an empty body.
#define QUIB_HOOK_LAYER(Layer, Declaration)  \
  template <class Base>                      \
  class Layer : public Base {                \
   public:                                   \
    using Base::Base;                        \
                                             \
   protected:                                \
    Declaration override {}                  \
  };
QUIB_HOOK_LAYER(WithPaintInteractiveObject, void DoPaintInteractiveObject(TQuibInteractiveOutput&))
QUIB_HOOK_LAYER(WithPaintGraphic, void DoPaintGraphic(TQuibResource*, TGraphic&, const TRect&))
QUIB_HOOK_LAYER(WithPaintLayer, void DoPaintLayer(TQuibLayer&))
QUIB_HOOK_LAYER(WithTextOut, void DoTextOut(std::int32_t, std::int32_t, std::u16string_view))
QUIB_HOOK_LAYER(WithArc, void DoArc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, std::int32_t))
QUIB_HOOK_LAYER(WithChord, void DoChord(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t, std::int32_t))
QUIB_HOOK_LAYER(WithPie, void DoPie(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, std::int32_t))
QUIB_HOOK_LAYER(WithEllipse, void DoEllipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t))
QUIB_HOOK_LAYER(WithRectangle, void DoRectangle(const TRect&))
QUIB_HOOK_LAYER(WithRoundRect, void DoRoundRect(const TRect&, std::int32_t, std::int32_t))
QUIB_HOOK_LAYER(WithFillRect, void DoFillRect(const TRect&))
QUIB_HOOK_LAYER(WithFrameRect, void DoFrameRect(const TRect&))
QUIB_HOOK_LAYER(WithMoveTo, void DoMoveTo(std::int32_t, std::int32_t))
QUIB_HOOK_LAYER(WithLineTo, void DoLineTo(std::int32_t, std::int32_t))
QUIB_HOOK_LAYER(WithPolyBezier, void DoPolyBezier(std::span<const TPoint>))
QUIB_HOOK_LAYER(WithPolygon, void DoPolygon(std::span<const TPoint>))
QUIB_HOOK_LAYER(WithPolyline, void DoPolyline(std::span<const TPoint>))
QUIB_HOOK_LAYER(WithBeginPath, void DoBeginPath())
QUIB_HOOK_LAYER(WithCloseFigure, void DoCloseFigure())
QUIB_HOOK_LAYER(WithEndPath, void DoEndPath(TPathEndMode))
QUIB_HOOK_LAYER(WithResetClippingPath, void DoResetClippingPath())
QUIB_HOOK_LAYER(WithSetLink,
                void DoSetLink(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::u16string_view))
#undef QUIB_HOOK_LAYER

// The canvas made of every layer but the one at position Omitted (none
// when Omitted is past the last).
template <std::size_t Omitted, std::size_t Position, class Base, template <class> class... Layers>
struct LayeredCanvas {
  using Type = Base;
};
template <std::size_t Omitted, std::size_t Position, class Base, template <class> class Layer,
          template <class> class... Rest>
struct LayeredCanvas<Omitted, Position, Base, Layer, Rest...> {
  using Inner = typename LayeredCanvas<Omitted, Position + 1, Base, Rest...>::Type;
  using Type = std::conditional_t<Position == Omitted, Inner, Layer<Inner>>;
};

template <std::size_t Omitted>
using CanvasWithout =
    typename LayeredCanvas<Omitted, 0, TQuibCanvas, WithPaintInteractiveObject, WithPaintGraphic, WithPaintLayer,
                           WithTextOut, WithArc, WithChord, WithPie, WithEllipse, WithRectangle, WithRoundRect,
                           WithFillRect, WithFrameRect, WithMoveTo, WithLineTo, WithPolyBezier, WithPolygon,
                           WithPolyline, WithBeginPath, WithCloseFigure, WithEndPath, WithResetClippingPath,
                           WithSetLink>::Type;
// The layers' count: one fewer leaves a hook out of the complete canvas,
// one more omits nothing, and either way an assertion below fails.
constexpr std::size_t HookCount = 22;

template <std::size_t... Omitted>
constexpr bool EachMissingHookLeavesTheCanvasAbstract(std::index_sequence<Omitted...>) {
  return (std::is_abstract_v<CanvasWithout<Omitted>> && ...);
}

static_assert(!std::is_abstract_v<CanvasWithout<HookCount>>, "a canvas with every hook written out can be made");
static_assert(EachMissingHookLeavesTheCanvasAbstract(std::make_index_sequence<HookCount>{}),
              "every drawing and painting hook is pure, so that no output canvas can forget one");

#ifdef QUIB_CANVAS_WITHOUT_ELLIPSE
// An output canvas that forgot DoEllipse (the eighth layer): making one
// must not compile.
[[maybe_unused]] void MakeCanvasWithoutEllipse(TQuib& aQuib) { CanvasWithout<7> canvas(aQuib); }
#endif

}  // namespace
}  // namespace quib::testing
