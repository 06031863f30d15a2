// The land's and the water's characters: hills, the town with its radio
// mast, the lighthouse, the water and what the water reflects, the boat.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "tools/make_showcase/scenery.h"
#include "tools/make_showcase/styles.h"

namespace showcase {

namespace {

constexpr double kGround = 440;  // below the horizon: the water covers the seam

// The town's blocks left to right: right edge and height above the horizon.
struct Block {
  double right, height;
};
constexpr Block kBlocks[] = {{44, 120},  {82, 170},  {132, 95}, {166, 210},
                             {214, 140}, {278, 110}, {318, 70}, {352, 48}};
constexpr int kRoofBlock = 5;  // the one with a pitched roof
constexpr double kRoofRise = 30;
constexpr int kMastBlock = 3;

double BlockLeft(int i) { return i == 0 ? 0 : kBlocks[i - 1].right; }
double BlockTop(int i) { return kHorizon + 6 - kBlocks[i].height; }

}  // namespace

// Land from x0 to the stage's right edge: up from the ground to y = ridge(x),
// along it in `steps` curves, and down again.
Bytes Ridge(uint16_t id, const swf::FillStyle& style, double x0,
            const std::function<double(double)>& ridge, int steps) {
  swf::ShapeWithStyle s;
  const int fill = AddFill(s, style);
  Pen pen(s);
  pen.Move(x0, kGround, -1, fill).Line(x0, ridge(x0));
  CurveAlong(pen, ridge, x0, kStageWidth, steps);
  pen.Line(kStageWidth, kGround).Line(x0, kGround);
  return ShapeTag3(id, std::move(s), pen.Bounds(0));
}

Bytes FarHills(uint16_t id) {
  auto ridge = [](double x) {
    return 378 + 16 * std::sin(x * 0.011 + 1.0) + 10 * std::sin(x * 0.031 + 0.4) -
           26 * std::exp(-std::pow((x - 470) / 70, 2));
  };
  return Ridge(id, Linear(0, 330, 0, kHorizon, {Stop(0, 0x3a2c62), Stop(255, 0x1e1840)}), 0, ridge,
               20);
}

Bytes Headland(uint16_t id) {
  auto ridge = [](double x) {
    const double t = std::clamp((x - 540) / 160, 0.0, 1.0);
    return kHorizon + 4 - 126 * t * t * (3 - 2 * t) + 3 * std::sin(x * 0.09);
  };
  return Ridge(id, MakeSolidFillStyle(Rgb(0x141129)), 520, ridge, 14);
}

Bytes Town(uint16_t id) {
  swf::ShapeWithStyle s;
  const int fill = AddFill(s, MakeSolidFillStyle(Rgb(0x0f0c21)));
  Pen pen(s);
  // One outline along the roofs, so that no two blocks overlap.
  pen.Move(0, kGround, -1, fill).Line(0, BlockTop(0));
  for (int i = 0; i < static_cast<int>(std::size(kBlocks)); ++i) {
    const double top = BlockTop(i), left = BlockLeft(i), right = kBlocks[i].right;
    pen.Line(left, top);
    if (i == kRoofBlock) pen.Line((left + right) / 2, top - kRoofRise);
    pen.Line(right, top);
  }
  pen.Line(kBlocks[std::size(kBlocks) - 1].right, kGround).Line(0, kGround);
  return ShapeTag3(id, std::move(s), pen.Bounds(0));
}

Bytes Windows(uint16_t id) {
  swf::ShapeWithStyle s;
  const int fills[] = {AddFill(s, MakeSolidFillStyle(Rgb(0xffd37a, 230))),
                       AddFill(s, MakeSolidFillStyle(Rgb(0xffeab0, 200))),
                       AddFill(s, MakeSolidFillStyle(Rgb(0x9cc8ff, 170)))};
  Pen pen(s);
  Random rnd(7);
  for (int i = 0; i < static_cast<int>(std::size(kBlocks)); ++i) {
    const double left = BlockLeft(i) + 5, right = kBlocks[i].right - 5;
    for (double y = BlockTop(i) + 7; y + 6 < kHorizon - 4; y += 12) {
      for (double x = left; x + 4 <= right; x += 9) {
        if (rnd.Next() > 0.34) continue;
        const double r = rnd.Next();
        pen.Polygon({x, y, x + 4, y, x + 4, y + 6, x, y + 6}, -1,
                    fills[r < 0.6    ? 0
                          : r < 0.88 ? 1
                                     : 2]);
      }
    }
  }
  return ShapeTag3(id, std::move(s), pen.Bounds(0));
}

Bytes RadioMast(uint16_t id) {
  const double cx = (BlockLeft(kMastBlock) + kBlocks[kMastBlock].right) / 2;
  const double bottom = BlockTop(kMastBlock), top = bottom - 100;
  swf::ShapeWithStyle s;
  // Mitred joins limited at 3: the lattice's corners sharpen as it narrows
  // and the sharpest are cut square.
  const int lattice = AddLine(s, Stroke(1.5, Rgb(0x4a4270), swf::kCapNone, swf::kJoinMiter, 3.0));
  const int aerial = AddLine(s, Stroke(2.5, Rgb(0x4a4270), swf::kCapSquare, swf::kJoinMiter));
  Pen pen(s);
  auto half = [&](double y) { return 8 - 5 * (bottom - y) / (bottom - top); };
  pen.Move(cx - half(bottom), bottom, 0, 0, lattice)
      .Line(cx - half(top), top)
      .Line(cx + half(top), top)
      .Line(cx + half(bottom), bottom);
  pen.Move(cx - half(bottom), bottom);
  int side = 1;
  for (double y = bottom, step = 16; y - step >= top; y -= step, step *= 0.84, side = -side) {
    pen.Line(cx + side * half(y - step), y - step);
  }
  pen.Move(cx, top, -1, -1, aerial).Line(cx, top - 34);
  return ShapeTag4(id, std::move(s), pen.Bounds(4));
}

Bytes Beacon(uint16_t id) {
  const double cx = (BlockLeft(kMastBlock) + kBlocks[kMastBlock].right) / 2;
  const double y = BlockTop(kMastBlock) - 100 - 37;
  return FilledEllipse(
      id,
      Radial(cx, y, 16, {Stop(0, 0xff4040, 220), Stop(60, 0xff3030, 120), Stop(255, 0xff2020, 0)}),
      cx, y, 16, 16);
}

double CatRoofX() { return (BlockLeft(kRoofBlock) + kBlocks[kRoofBlock].right) / 2 + 14; }
double CatRoofY() { return BlockTop(kRoofBlock) - kRoofRise + 14 * kRoofRise / 32 + 1; }
double RoofSlope() {
  return std::atan2(kRoofRise, (kBlocks[kRoofBlock].right - BlockLeft(kRoofBlock)) / 2);
}

Bytes BitmapCard(uint16_t id, uint16_t bitmapId, int width, int height, double scale,
                 bool smoothed) {
  swf::ShapeWithStyle s;
  const double w = width * scale, h = height * scale;
  const int fill = AddFill(s, MakeBitmapFillStyle(bitmapId, BitmapMatrix(-w / 2, -h, scale, 0),
                                                  smoothed ? swf::kFillClippedBitmap
                                                           : swf::kFillNonSmoothedClippedBitmap));
  Pen pen(s);
  pen.Polygon({-w / 2, -h, w / 2, -h, w / 2, 0, -w / 2, 0}, -1, fill);
  return ShapeTag3(id, std::move(s), pen.Bounds(0));
}

Bytes Lighthouse(uint16_t id) {
  const double x = kLampX, base = 312, top = 228;
  swf::ShapeWithStyle s;
  // Red and white bands: a hard-stepped gradient repeated up the tower,
  // darker on the side away from the moon.
  auto bands = [&](uint32_t red, uint32_t white) {
    return Linear(0, top, 0, top + 22,
                  {Stop(0, red), Stop(127, red), Stop(128, white), Stop(255, white)}, 2);
  };
  const int lit = AddFill(s, bands(0xc8283a, 0xefe8dc));
  const int shade = AddFill(s, bands(0x7a1826, 0x9a94a0));
  const int iron = AddFill(s, MakeSolidFillStyle(Rgb(0x2a2236)));
  const int lamp = AddFill(s, MakeSolidFillStyle(Rgb(0xfff1b8)));
  const int roofLine = AddLine(s, Stroke(3, Rgb(0x2a2236), swf::kCapRound, swf::kJoinMiter, 2.0));
  Pen pen(s);
  pen.Polygon({x - 11, top, x, top, x, base, x - 18, base}, -1, lit);
  pen.Polygon({x, top, x + 11, top, x + 18, base, x, base}, -1, shade);
  pen.Polygon({x - 15, top - 6, x + 15, top - 6, x + 15, top, x - 15, top}, -1, iron);
  pen.Polygon({x - 9, kLampY - 9, x + 9, kLampY - 9, x + 9, top - 6, x - 9, top - 6}, -1, lamp);
  // The roof: its apex within the miter limit, its eaves beyond it.
  pen.Polygon({x - 13, kLampY - 9, x, kLampY - 24, x + 13, kLampY - 9}, -1, iron, roofLine);
  return ShapeTag4(id, std::move(s), pen.Bounds(4));
}

Bytes LampGlow(uint16_t id) {
  return FilledEllipse(
      id,
      Radial(kLampX, kLampY, 64,
             {Stop(0, 0xfff2c0, 170), Stop(90, 0xffe6a0, 60), Stop(255, 0xffe0a0, 0)}),
      kLampX, kLampY, 64, 64);
}

Bytes Beam(uint16_t id) {
  return FilledPolygon(id, Linear(0, 0, -520, 0, {Stop(0, 0xfff6d0, 120), Stop(255, 0xfff6d0, 0)}),
                       {0, -4, 0, 4, -520, 52, -520, -52});
}

Bytes Water(uint16_t id) {
  return FilledPolygon(
      id,
      Linear(0, kHorizon, 0, kStageHeight,
             {Stop(0, 0x4a3068), Stop(30, 0x1e2050), Stop(255, 0x04081a)}),
      {0, kHorizon, kStageWidth, kHorizon, kStageWidth, kStageHeight, 0, kStageHeight});
}

Bytes Ripples(uint16_t id) {
  // Drawn from above the horizon so it may slide down one period; the
  // water's clip layer trims it.
  return FilledPolygon(
      id, Linear(0, kHorizon, 0, kHorizon + 9, {Stop(0, 0xb4c4ff, 0), Stop(255, 0xb4c4ff, 30)}, 1),
      {0, kHorizon - 20, kStageWidth, kHorizon - 20, kStageWidth, kStageHeight, 0, kStageHeight});
}

Bytes WaterMask(uint16_t id) {
  return FilledPolygon(
      id, MakeSolidFillStyle(Rgb(0xffffff)),
      {0, kHorizon, kStageWidth, kHorizon, kStageWidth, kStageHeight, 0, kStageHeight});
}

Bytes MoonPath(uint16_t id) {
  // Centred on the horizon: the clip layer keeps only its lower half.
  return FilledEllipse(
      id,
      MakeGradientFillStyle(
          swf::kFillRadialGradient, RadialGradientMatrix(kMoonX, kHorizon, 60, 190),
          {Stop(0, 0xffeebb, 110), Stop(120, 0xffe4b0, 40), Stop(255, 0xffe0b0, 0)}),
      kMoonX, kHorizon, 60, 190);
}

Bytes Shimmer(uint16_t id) {
  // About the point below the moon on the horizon, widening towards the viewer.
  swf::ShapeWithStyle s;
  const int fill = AddFill(s, MakeSolidFillStyle(Rgb(0xfff2c8, 150)));
  const int faint = AddFill(s, MakeSolidFillStyle(Rgb(0xfff2c8, 80)));
  Pen pen(s);
  Random rnd(99);
  for (int k = 0; k < 16; ++k) {
    const double t = k / 15.0;
    const double y = 4 + 160 * std::pow(t, 1.3);
    const double half = 5 + 34 * t * rnd.Range(0.5, 1.0);
    pen.Ellipse(rnd.Range(-10, 10) * (0.3 + t), y, half, 1.0 + 1.2 * t, -1,
                k % 3 == 2 ? faint : fill);
  }
  return ShapeTag3(id, std::move(s), pen.Bounds(0));
}

Bytes TownReflection(uint16_t id) {
  swf::ShapeWithStyle s;
  const int fill = AddFill(s, MakeSolidFillStyle(Rgb(0xffd37a, 60)));
  Pen pen(s);
  Random rnd(31);
  for (double x = 8; x < 350; x += rnd.Range(7, 16)) {
    pen.Ellipse(x, kHorizon + rnd.Range(10, 24), rnd.Range(1.2, 2.4), rnd.Range(8, 22), -1, fill);
  }
  return ShapeTag3(id, std::move(s), pen.Bounds(0));
}

Bytes Boat(uint16_t id) {
  swf::ShapeWithStyle s;
  const int hull = AddFill(s, MakeSolidFillStyle(Rgb(0x1a1628)));
  const int sail = AddFill(s, Linear(-30, -60, 26, -8, {Stop(0, 0xf4ecdc), Stop(255, 0x9890ac)}));
  const int lantern = AddFill(s, MakeSolidFillStyle(Rgb(0xffd070)));
  const int edge = AddLine(s, Stroke(1.6, Rgb(0xd8d0c0), swf::kCapRound, swf::kJoinBevel));
  const int mast = AddLine(s, Stroke(2.4, Rgb(0x2a2438), swf::kCapSquare, swf::kJoinMiter));
  const int rig = AddLine(s, Stroke(0, Rgb(0xa8a2c0, 200)));
  Pen pen(s);
  pen.Move(-34, -2, -1, hull, 0).Line(34, -2).Line(26, 8).Curve(0, 12, -26, 8).Line(-34, -2);
  pen.Polygon({0, -58, 26, -8, 0, -8}, -1, sail, edge);
  pen.Polygon({-4, -54, -4, -8, -30, -8}, -1, sail, edge);
  pen.Ellipse(-30, -7, 2, 2, -1, lantern, 0);
  pen.Move(-2, -2, 0, 0, mast).Line(-2, -64);
  pen.Move(34, -2, -1, -1, rig).Line(-2, -64).Line(-34, -2);
  return ShapeTag4(id, std::move(s), pen.Bounds(3));
}

Bytes LanternGlow(uint16_t id) {
  return FilledEllipse(id, Radial(-30, -7, 20, {Stop(0, 0xffd070, 190), Stop(255, 0xffb040, 0)}),
                       -30, -7, 20, 20);
}

}  // namespace showcase
