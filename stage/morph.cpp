#include "stage/morph.h"

#include <algorithm>

#include "stage/convert.h"

namespace stage {

namespace {

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

uint8_t LerpByte(uint8_t a, uint8_t b, double t) {
  const double v = Lerp(a, b, t) + 0.5;
  return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

vec::Color Lerp(const vec::Color& a, const vec::Color& b, double t) {
  return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t),
          LerpByte(a.a, b.a, t)};
}

vec::Point Lerp(vec::Point a, vec::Point b, double t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}

vec::Matrix Lerp(const vec::Matrix& a, const vec::Matrix& b, double t) {
  return {Lerp(a.a, b.a, t), Lerp(a.b, b.b, t),   Lerp(a.c, b.c, t),
          Lerp(a.d, b.d, t), Lerp(a.tx, b.tx, t), Lerp(a.ty, b.ty, t)};
}

FillDef Lerp(const FillDef& a, const FillDef& b, double t) {
  FillDef out = a;
  out.color = Lerp(a.color, b.color, t);
  out.bitmapMatrix = Lerp(a.bitmapMatrix, b.bitmapMatrix, t);
  out.gradient.matrix = Lerp(a.gradient.matrix, b.gradient.matrix, t);
  const std::size_t n = std::min(a.gradient.stops.size(), b.gradient.stops.size());
  out.gradient.stops.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    out.gradient.stops[i].ratio = LerpByte(a.gradient.stops[i].ratio, b.gradient.stops[i].ratio, t);
    out.gradient.stops[i].color = Lerp(a.gradient.stops[i].color, b.gradient.stops[i].color, t);
  }
  return out;
}

LineDef Lerp(const LineDef& a, const LineDef& b, double t) {
  LineDef out = a;
  out.width = Lerp(a.width, b.width, t);
  out.color = Lerp(a.color, b.color, t);
  if (a.hasFill) out.fill = Lerp(a.fill, b.fill, t);
  return out;
}

// The start and end fills of one morph fill style.
void ToFillDefs(const swf::MorphFillStyle& style, FillDef& start, FillDef& end) {
  swf::FillStyle s, e;
  s.FillStyleType = e.FillStyleType = style.FillStyleType;
  s.Color = style.StartColor;
  e.Color = style.EndColor;
  s.GradientMatrix = style.StartGradientMatrix;
  e.GradientMatrix = style.EndGradientMatrix;
  s.Gradient.SpreadMode = e.Gradient.SpreadMode = style.SpreadMode;
  s.Gradient.InterpolationMode = e.Gradient.InterpolationMode = style.InterpolationMode;
  s.Gradient.FocalPoint = e.Gradient.FocalPoint = style.FocalPoint;
  for (const swf::MorphGradRecord& r : style.GradientRecords) {
    s.Gradient.GradientRecords.push_back({r.StartRatio, r.StartColor});
    e.Gradient.GradientRecords.push_back({r.EndRatio, r.EndColor});
  }
  s.BitmapId = e.BitmapId = style.BitmapId;
  s.BitmapMatrix = style.StartBitmapMatrix;
  e.BitmapMatrix = style.EndBitmapMatrix;
  start = ToFillDef(s);
  end = ToFillDef(e);
}

void ToLineDefs(const swf::MorphLineStyle& style, bool lineStyle2, LineDef& start, LineDef& end) {
  swf::LineStyle s;
  s.StartCapStyle = style.StartCapStyle;
  s.JoinStyle = style.JoinStyle;
  s.HasFillFlag = style.HasFillFlag;
  s.NoHScaleFlag = style.NoHScaleFlag;
  s.NoVScaleFlag = style.NoVScaleFlag;
  s.NoClose = style.NoClose;
  s.EndCapStyle = style.EndCapStyle;
  s.MiterLimitFactor = style.MiterLimitFactor;
  swf::LineStyle e = s;
  s.Width = style.StartWidth;
  e.Width = style.EndWidth;
  s.Color = style.StartColor;
  e.Color = style.EndColor;
  start = ToLineDef(s, lineStyle2);
  end = ToLineDef(e, lineStyle2);
  if (lineStyle2 && style.HasFillFlag) ToFillDefs(style.FillType, start.fill, end.fill);
}

}  // namespace

MorphDef ConvertMorph(const swf::DefineMorphShape& morph) {
  MorphDef out;
  const bool morph2 = morph.TagCode == 84;
  const std::size_t fills = morph.MorphFillStyles.size();
  const std::size_t lines = morph.MorphLineStyles.size();
  out.startFills.resize(fills);
  out.endFills.resize(fills);
  for (std::size_t i = 0; i < fills; ++i)
    ToFillDefs(morph.MorphFillStyles[i], out.startFills[i], out.endFills[i]);
  out.startLines.resize(lines);
  out.endLines.resize(lines);
  for (std::size_t i = 0; i < lines; ++i)
    ToLineDefs(morph.MorphLineStyles[i], morph2, out.startLines[i], out.endLines[i]);
  out.start = WalkShape(morph.StartEdges, fills, lines, false);
  out.end = WalkShape(morph.EndEdges, 0, 0, false);
  out.paired = out.start.size() == out.end.size();
  if (!out.paired) out.end.clear();
  return out;
}

ShapeGeometry MorphAt(const MorphDef& morph, uint16_t ratio) {
  const double t = morph.paired ? ratio / 65535.0 : 0.0;
  std::vector<PenEdge> edges = morph.start;
  std::vector<std::vector<FillDef>> fills(1);
  std::vector<std::vector<LineDef>> lines(1);
  fills[0].reserve(morph.startFills.size());
  for (std::size_t i = 0; i < morph.startFills.size(); ++i)
    fills[0].push_back(Lerp(morph.startFills[i], morph.endFills[i], t));
  for (std::size_t i = 0; i < morph.startLines.size(); ++i)
    lines[0].push_back(Lerp(morph.startLines[i], morph.endLines[i], t));
  if (morph.paired && t > 0.0) {
    for (std::size_t i = 0; i < edges.size(); ++i) {
      vec::StyledEdge& e = edges[i].edge;
      const vec::StyledEdge& b = morph.end[i].edge;
      e.from = Lerp(e.from, b.from, t);
      e.control = Lerp(e.control, b.control, t);
      e.to = Lerp(e.to, b.to, t);
      e.curved = e.curved || b.curved;
    }
  }
  return BuildGeometry(edges, std::move(fills), std::move(lines), vec::FillRule::EvenOdd);
}

}  // namespace stage
