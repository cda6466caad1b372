/*
 * Draws the radio's icons as vectors, picked by name. `drawRadioIcon` looks the name up in a table
 * of drawing functions, sets the common pen and an empty brush, runs the function and restores the
 * painter. The shapes are laid out around (12, 12) in a square of 24 units with y growing
 * downwards, and nothing here scales them, so the painter must already be set up for that square.
 * Strokes use the pen as it stands, while solid parts go through `fill`, which leaves the pen and
 * brush as they were.
 */
#include "radio/radio_icon_shapes.h"

#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

#include <QHash>
#include <QPainterPath>
#include <QPolygonF>

namespace tarvio::radio {

namespace {

// Each shape draws with the painter's pen (a 2-unit round line in the icon's colour) and no
// brush; `c` is the colour for fills.
using Shape = void (*)(QPainter& p, const QColor& c);

// Without a pen the area keeps its exact size; a stroke would add one unit all round. The save and
// restore let a shape go on drawing lines after a filled part.
void fill(QPainter& p, const QColor& c, const QPainterPath& path) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(path);
  p.restore();
}

void dot(QPainter& p, const QColor& c, QPointF at, double r) {
  QPainterPath path;
  path.addEllipse(at, r, r);
  fill(p, c, path);
}

// Stays open: the last point is not joined to the first. Use `closedPath` for an outline.
void polyline(QPainter& p, std::initializer_list<QPointF> points) {
  p.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

QPainterPath closedPath(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  // Adding a polygon does not close it; closing gives the stroke a proper join at the first point
  // instead of two loose ends.
  path.closeSubpath();
  return path;
}

// A star of `points` points around a centre, alternating outer and inner radius.
QPainterPath starPath(QPointF centre, double outer, double inner, int points) {
  QPainterPath star;
  for (int i = 0; i < 2 * points; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    // Starts at minus a quarter turn, which is straight up because y grows downwards. Five points
    // make ten corners 36 degrees apart, the even ones on the outer radius and the odd ones on the
    // inner.
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
    const QPointF at(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    if (i == 0) {
      star.moveTo(at);
    } else {
      star.lineTo(at);
    }
  }
  star.closeSubpath();
  return star;
}

void noteShape(QPainter& p, const QColor& c) {
  p.drawLine(QPointF(15, 16), QPointF(15, 4));
  QPainterPath flag(QPointF(15, 4));
  flag.cubicTo(16.5, 6.5, 20, 6.5, 19.5, 10);
  p.drawPath(flag);
  QPainterPath head;
  // The head reaches x = 15.1 (11.5 + 3.6), so it just meets the stem at x = 15.
  head.addEllipse(QPointF(11.5, 16.5), 3.6, 3);
  fill(p, c, head);
}

// The right half mirrors the left about x = 12 (3.5 and 20.5, 4.8 and 19.2), so a change to one
// side needs the same on the other. Both variants are stroked, which keeps the filled heart and
// the outline the same size.
void heartShape(QPainter& p, const QColor& c, bool filled) {
  QPainterPath heart(QPointF(12, 20));
  heart.cubicTo(4, 14.5, 2.5, 10.5, 3.5, 7.5);
  heart.cubicTo(4.8, 3.8, 10, 3.5, 12, 7.5);
  heart.cubicTo(14, 3.5, 19.2, 3.8, 20.5, 7.5);
  heart.cubicTo(21.5, 10.5, 20, 14.5, 12, 20);
  if (filled) p.setBrush(c);
  p.drawPath(heart);
  p.setBrush(Qt::NoBrush);
}

void boltShape(QPainter& p, const QColor& c) {
  // Filled and stroked at once, unlike `fill`: the round pen softens the corners and thickens the
  // bolt by one unit.
  p.setBrush(c);
  p.drawPath(
      closedPath({{13, 2.5}, {5.5, 13.5}, {11.5, 13.5}, {10.5, 21.5}, {18.5, 10}, {12.5, 10}}));
  p.setBrush(Qt::NoBrush);
}

// Shared by the two clock icons, whose circles are both centred on (13, 12); moving a circle means
// moving the hands too.
void clockHands(QPainter& p) { polyline(p, {{13, 8}, {13, 12.5}, {16, 14.5}}); }

// Built on the first call and kept from then on. The entries are plain function pointers, so the
// lambdas must not capture anything; a shape with an extra argument, like the heart, needs a
// wrapping lambda.
const QHash<QString, Shape>& shapes() {
  static const QHash<QString, Shape> table{
      {QStringLiteral("equalizer"),
       [](QPainter& p, const QColor&) {
         // Each bar stands on y = 20 and `top` is its upper end, so a smaller value is a taller
         // bar: 5 gives 15 units, 12 gives 8.
         for (const auto& [x, top] :
              {std::pair{6.0, 10.0}, {10.0, 5.0}, {14.0, 8.0}, {18.0, 12.0}}) {
           p.drawLine(QPointF(x, 20), QPointF(x, top));
         }
       }},
      {QStringLiteral("waves"),
       [](QPainter& p, const QColor&) {
         for (const double y : {8.0, 12.0, 16.0}) {
           QPainterPath wave(QPointF(3, y));
           // The control points on either side of x = 12 lie on one straight line through it, so
           // the crest runs into the trough without a kink.
           wave.cubicTo(6, y - 3, 9, y - 3, 12, y);
           wave.cubicTo(15, y + 3, 18, y + 3, 21, y);
           p.drawPath(wave);
         }
       }},
      {QStringLiteral("radio_checked"),
       [](QPainter& p, const QColor& c) {
         p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
         dot(p, c, {12, 12}, 4);
       }},
      {QStringLiteral("disc"),
       [](QPainter& p, const QColor&) {
         p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
         p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
       }},
      {QStringLiteral("sparkles"),
       [](QPainter& p, const QColor& c) {
         for (const auto& [cx, cy, r] :
              {std::tuple{10.0, 12.0, 6.0}, {18.0, 6.0, 3.0}, {18.0, 18.0, 2.5}}) {
           // Each side curves with its control point at the star's centre, which pulls it inwards
           // and leaves four sharp tips. With radius 6 around (10, 12) the tips are at (10, 6),
           // (16, 12), (10, 18) and (4, 12).
           QPainterPath star(QPointF(cx, cy - r));
           star.quadTo(cx, cy, cx + r, cy);
           star.quadTo(cx, cy, cx, cy + r);
           star.quadTo(cx, cy, cx - r, cy);
           star.quadTo(cx, cy, cx, cy - r);
           fill(p, c, star);
         }
       }},
      {QStringLiteral("blur"),
       [](QPainter& p, const QColor& c) {
         for (int row = 0; row < 4; ++row) {
           for (int col = 0; col < 4; ++col) {
             // The twelve dots on the border are small and the four in the middle large, so the
             // grid seems to fade outwards. Centres run from 6 to 18 in steps of 4.
             const double edge = (row == 0 || row == 3 || col == 0 || col == 3) ? 1.0 : 1.8;
             dot(p, c, QPointF(6 + 4 * col, 6 + 4 * row), edge);
           }
         }
       }},
      {QStringLiteral("ring"),
       [](QPainter& p, const QColor& c) {
         // Replaces the common pen with a wider one and leaves it set; `drawRadioIcon` restores
         // the painter afterwards.
         p.setPen(QPen(c, 2.6));
         p.drawEllipse(QPointF(12, 12), 7.5, 7.5);
       }},
      {QStringLiteral("bolt"), boltShape},
      {QStringLiteral("electric_bolt"), boltShape},
      {QStringLiteral("tune"),
       [](QPainter& p, const QColor& c) {
         for (const auto& [y, knob] : {std::pair{6.0, 16.0}, {12.0, 8.0}, {18.0, 14.0}}) {
           p.drawLine(QPointF(3, y), QPointF(21, y));
           dot(p, c, QPointF(knob, y), 2.2);
         }
       }},
      {QStringLiteral("fullscreen"),
       [](QPainter& p, const QColor&) {
         for (const auto& [x, y, dx, dy] : {std::tuple{4.0, 4.0, 1.0, 1.0},
                                            {20.0, 4.0, -1.0, 1.0},
                                            {4.0, 20.0, 1.0, -1.0},
                                            {20.0, 20.0, -1.0, -1.0}}) {
           // `dx` and `dy` point from the corner into the square. For (20, 4) with -1 and 1 the
           // line runs (20, 9), (20, 4), (15, 4).
           polyline(p, {{x, y + 5 * dy}, {x, y}, {x + 5 * dx, y}});
         }
       }},
      {QStringLiteral("play"),
       [](QPainter& p, const QColor& c) {
         fill(p, c, closedPath({{8, 5}, {19, 12}, {8, 19}}));
       }},
      {QStringLiteral("pause"),
       [](QPainter& p, const QColor& c) {
         QPainterPath bars;
         bars.addRoundedRect(QRectF(6.5, 5, 4, 14), 1, 1);
         bars.addRoundedRect(QRectF(13.5, 5, 4, 14), 1, 1);
         fill(p, c, bars);
       }},
      {QStringLiteral("stop"),
       [](QPainter& p, const QColor& c) {
         QPainterPath square;
         square.addRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
         fill(p, c, square);
       }},
      {QStringLiteral("close"),
       [](QPainter& p, const QColor&) {
         p.drawLine(QPointF(6, 6), QPointF(18, 18));
         p.drawLine(QPointF(18, 6), QPointF(6, 18));
       }},
      {QStringLiteral("back"),
       [](QPainter& p, const QColor&) {
         p.drawLine(QPointF(19, 12), QPointF(5, 12));
         polyline(p, {{11, 6}, {5, 12}, {11, 18}});
       }},
      {QStringLiteral("heart"), [](QPainter& p, const QColor& c) { heartShape(p, c, true); }},
      {QStringLiteral("favorite"), [](QPainter& p, const QColor& c) { heartShape(p, c, true); }},
      {QStringLiteral("heart_outline"),
       [](QPainter& p, const QColor& c) { heartShape(p, c, false); }},
      {QStringLiteral("palette"),
       [](QPainter& p, const QColor& c) {
         p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
         for (const auto& [x, y] : {std::pair{8.5, 10.0}, {12.0, 7.5}, {15.5, 10.0}}) {
           dot(p, c, QPointF(x, y), 1.3);
         }
       }},
      {QStringLiteral("sort"),
       [](QPainter& p, const QColor&) {
         for (const auto& [y, length] : {std::pair{7.0, 16.0}, {12.0, 11.0}, {17.0, 6.0}}) {
           p.drawLine(QPointF(4, y), QPointF(4 + length, y));
         }
       }},
      {QStringLiteral("refresh"),
       [](QPainter& p, const QColor&) {
         QPainterPath arc;
         // Moving to the arc's start first matters: `arcTo` otherwise draws a line from the path's
         // current point. Angles run counter-clockwise from three o'clock, so 300 degrees from 60
         // end at three o'clock and leave the gap at the upper right, with the arrowhead by the
         // arc's start.
         arc.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 60);
         arc.arcTo(QRectF(4.5, 4.5, 15, 15), 60, 300);
         p.drawPath(arc);
         polyline(p, {{15.5, 2.5}, {16, 6.2}, {12.3, 6.8}});
       }},
      {QStringLiteral("radio"),
       [](QPainter& p, const QColor&) {
         p.drawRoundedRect(QRectF(3, 8, 18, 12.5), 2, 2);
         p.drawLine(QPointF(7, 8), QPointF(17, 3.5));
         p.drawEllipse(QPointF(15.5, 14.25), 2.8, 2.8);
         p.drawLine(QPointF(6.5, 12), QPointF(10.5, 12));
         p.drawLine(QPointF(6.5, 16.5), QPointF(10.5, 16.5));
       }},
      // The mode chips.
      {QStringLiteral("trending_up"),
       [](QPainter& p, const QColor&) {
         polyline(p, {{3, 17}, {9, 11}, {13, 15}, {21, 7}});
         // The middle point repeats the end of the line above, so the arrowhead sits on its tip;
         // move both together.
         polyline(p, {{15, 7}, {21, 7}, {21, 13}});
       }},
      {QStringLiteral("flag"),
       [](QPainter& p, const QColor& c) {
         p.drawLine(QPointF(5, 21), QPointF(5, 3));
         fill(p, c, closedPath({{5, 4}, {19, 4}, {16, 8.5}, {19, 13}, {5, 13}}));
       }},
      {QStringLiteral("library_music"),
       [](QPainter& p, const QColor& c) {
         p.drawRoundedRect(QRectF(7, 3, 14, 14), 2, 2);
         // Only the left and lower edges of the sheet behind are drawn, so no line crosses the
         // card in front.
         polyline(p, {{3, 7}, {3, 21}, {17, 21}});
         p.drawLine(QPointF(15, 13), QPointF(15, 6.5));
         p.drawLine(QPointF(15, 6.5), QPointF(17.5, 6.5));
         dot(p, c, {13, 13}, 2.2);
       }},
      {QStringLiteral("lyrics"),
       [](QPainter& p, const QColor&) {
         QPainterPath bubble;
         bubble.addRoundedRect(QRectF(3, 3.5, 18, 13), 2.5, 2.5);
         p.drawPath(bubble);
         // The tail starts and ends at y = 16.5, the bubble's lower edge (3.5 + 13), and is left
         // open there because the bubble's own line closes it.
         polyline(p, {{7, 16.5}, {7, 21}, {11.5, 16.5}});
         for (const auto& [y, length] : {std::pair{8.0, 10.0}, {12.0, 6.0}}) {
           p.drawLine(QPointF(7, y), QPointF(7 + length, y));
         }
       }},
      {QStringLiteral("history"),
       [](QPainter& p, const QColor&) {
         QPainterPath arc;
         arc.arcMoveTo(QRectF(4.5, 3.5, 17, 17), 190);
         // The negative sweep runs clockwise: from 190 degrees, 330 back ends at 220, leaving a
         // 30-degree gap at the lower left. The arrowhead's tip at (4.7, 13.6) lies on the arc's
         // start.
         arc.arcTo(QRectF(4.5, 3.5, 17, 17), 190, -330);
         p.drawPath(arc);
         polyline(p, {{2, 10}, {4.7, 13.6}, {8, 11}});
         clockHands(p);
       }},
      // The genres.
      {QStringLiteral("music_note"), noteShape},
      {QStringLiteral("audiotrack"), noteShape},
      {QStringLiteral("newspaper"),
       [](QPainter& p, const QColor& c) {
         p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
         QPainterPath picture;
         picture.addRect(QRectF(6, 8, 5, 4.5));
         fill(p, c, picture);
         p.drawLine(QPointF(13.5, 9), QPointF(18, 9));
         p.drawLine(QPointF(13.5, 12.5), QPointF(18, 12.5));
         p.drawLine(QPointF(6, 16), QPointF(18, 16));
       }},
      {QStringLiteral("star"),
       [](QPainter& p, const QColor& c) {
         // The centre is below 12 because a five-pointed star reaches its full 9.5 upwards but
         // only about 7.7 downwards. From 12.8 it spans about 3.3 to 20.5, which looks centred.
         fill(p, c, starPath({12, 12.8}, 9.5, 4, 5));
       }},
      {QStringLiteral("piano"),
       [](QPainter& p, const QColor& c) {
         p.drawRoundedRect(QRectF(3, 4, 18, 16), 1.5, 1.5);
         // The dividers begin at y = 13, exactly where the black keys end (4 + 9), and share their
         // x values, so each black key sits on a divider.
         for (const double x : {7.5, 12.0, 16.5}) p.drawLine(QPointF(x, 13), QPointF(x, 20));
         QPainterPath keys;
         for (const double x : {7.5, 12.0, 16.5}) keys.addRect(QRectF(x - 1.4, 4, 2.8, 9));
         fill(p, c, keys);
       }},
      {QStringLiteral("nightlife"),
       [](QPainter& p, const QColor& c) {
         p.drawPath(closedPath({{3, 5}, {13, 5}, {8, 11}}));
         p.drawLine(QPointF(8, 11), QPointF(8, 19));
         p.drawLine(QPointF(5, 19.5), QPointF(11, 19.5));
         p.drawLine(QPointF(19, 17), QPointF(19, 5));
         p.drawLine(QPointF(19, 5), QPointF(21.5, 6.5));
         dot(p, c, {17, 17}, 2.3);
       }},
      {QStringLiteral("speaker"),
       [](QPainter& p, const QColor& c) {
         p.drawRoundedRect(QRectF(5.5, 2.5, 13, 19), 2, 2);
         p.drawEllipse(QPointF(12, 14.5), 3.8, 3.8);
         dot(p, c, {12, 7}, 1.4);
       }},
      {QStringLiteral("mic"),
       [](QPainter& p, const QColor& c) {
         QPainterPath capsule;
         // The corner radius is half the width of 6, which makes both ends of the capsule full
         // half circles.
         capsule.addRoundedRect(QRectF(9, 2.5, 6, 11.5), 3, 3);
         fill(p, c, capsule);
         QPainterPath cradle(QPointF(6, 11));
         cradle.cubicTo(6, 18.5, 18, 18.5, 18, 11);
         p.drawPath(cradle);
         // The cradle's lowest point is at about y = 16.6, so the stand starting at 17.2 lies
         // within its two-unit stroke and no gap shows.
         p.drawLine(QPointF(12, 17.2), QPointF(12, 21));
         p.drawLine(QPointF(9, 21), QPointF(15, 21));
       }},
      {QStringLiteral("sports_soccer"),
       [](QPainter& p, const QColor& c) {
         p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
         // The ratio 0.81 is close to the cosine of 36 degrees, which puts the inner corners on
         // the straight lines between the outer ones: the star becomes a regular pentagon.
         const QPainterPath patch = starPath({12, 12}, 3.4, 3.4 * 0.81, 5);
         fill(p, c, patch);
         for (int i = 0; i < 5; ++i) {
           // Steps of 72 degrees from the top hit the pentagon's five corners, so each seam runs
           // from a corner out to the ball's edge.
           const double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
           p.drawLine(QPointF(12 + 3.4 * std::cos(angle), 12 + 3.4 * std::sin(angle)),
                      QPointF(12 + 8.5 * std::cos(angle), 12 + 8.5 * std::sin(angle)));
         }
       }},
      {QStringLiteral("landscape"),
       [](QPainter& p, const QColor& c) {
         fill(p, c, closedPath({{2, 19}, {9, 8}, {13, 14}, {16, 10.5}, {22, 19}}));
       }},
      {QStringLiteral("church"),
       [](QPainter& p, const QColor&) {
         p.drawLine(QPointF(12, 2), QPointF(12, 7));
         p.drawLine(QPointF(10, 4), QPointF(14, 4));
         polyline(p, {{5.5, 11.5}, {12, 7}, {18.5, 11.5}});
         p.drawRect(QRectF(6.5, 11, 11, 10));
         // The door ends at y = 21 (15.5 + 5.5), the same ground line as the walls (11 + 10).
         p.drawRect(QRectF(10.5, 15.5, 3, 5.5));
       }},
      {QStringLiteral("child_care"),
       [](QPainter& p, const QColor& c) {
         p.drawEllipse(QPointF(12, 12.5), 8.5, 8.5);
         dot(p, c, {9, 11}, 1.3);
         dot(p, c, {15, 11}, 1.3);
         QPainterPath smile(QPointF(8.5, 15));
         // The control points have a larger y than the ends, so the curve sags and the mouth
         // smiles.
         smile.cubicTo(10, 17.5, 14, 17.5, 15.5, 15);
         p.drawPath(smile);
         QPainterPath curl(QPointF(12, 4));
         curl.cubicTo(10, 2.5, 9.5, 5.5, 11.5, 6);
         p.drawPath(curl);
       }},
      {QStringLiteral("history_toggle_off"),
       [](QPainter& p, const QColor& c) {
         QPen dashed(c, 2, Qt::CustomDashLine, Qt::RoundCap);
         // Dash lengths count in pen widths, so with a pen of 2 the dash is 2.4 units and the gap
         // 4.4. The round caps add one unit at each end, leaving a visible gap of about 2.4.
         dashed.setDashPattern({1.2, 2.2});
         p.setPen(dashed);
         p.drawEllipse(QPointF(13, 12), 8.5, 8.5);
         // Back to a solid line before the hands, which would otherwise be dashed as well.
         p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         clockHands(p);
       }},
      {QStringLiteral("celebration"),
       [](QPainter& p, const QColor& c) {
         p.drawPath(closedPath({{3, 21}, {7.5, 9}, {15, 16.5}}));
         p.drawLine(QPointF(13.5, 3.5), QPointF(14.5, 7.5));
         p.drawLine(QPointF(16.5, 10), QPointF(21, 8.5));
         dot(p, c, {18.5, 4.5}, 1.4);
         dot(p, c, {10, 4.5}, 1.2);
         dot(p, c, {20, 14}, 1.2);
       }},
      {QStringLiteral("spa"),
       [](QPainter& p, const QColor&) {
         QPainterPath centre(QPointF(12, 19));
         centre.cubicTo(8.5, 15, 8.5, 8.5, 12, 4.5);
         centre.cubicTo(15.5, 8.5, 15.5, 15, 12, 19);
         p.drawPath(centre);
         // The side leaves mirror each other about x = 12 and stay open: they stop near the centre
         // leaf, so they seem to grow from behind it.
         QPainterPath left(QPointF(12, 19));
         left.cubicTo(6, 19, 3, 15, 2.5, 10.5);
         left.cubicTo(5.5, 10.5, 8, 11.5, 9.3, 13);
         p.drawPath(left);
         QPainterPath right(QPointF(12, 19));
         right.cubicTo(18, 19, 21, 15, 21.5, 10.5);
         right.cubicTo(18.5, 10.5, 16, 11.5, 14.7, 13);
         p.drawPath(right);
       }},
      {QStringLiteral("theater_comedy"),
       [](QPainter& p, const QColor& c) {
         QPainterPath mask(QPointF(4, 4.5));
         mask.cubicTo(9, 3, 15, 3, 20, 4.5);
         mask.cubicTo(20.5, 13, 17, 20.5, 12, 20.5);
         // Ends on the starting point (4, 4.5), so the outline is complete without closing the
         // path.
         mask.cubicTo(7, 20.5, 3.5, 13, 4, 4.5);
         p.drawPath(mask);
         QPainterPath eyes;
         eyes.addEllipse(QPointF(9, 9.5), 1.8, 1.2);
         eyes.addEllipse(QPointF(15, 9.5), 1.8, 1.2);
         fill(p, c, eyes);
         QPainterPath smile(QPointF(8, 13.5));
         smile.cubicTo(9.5, 17, 14.5, 17, 16, 13.5);
         p.drawPath(smile);
       }},
  };
  return table;
}

}  // namespace

// An unknown name returns false before the painter is touched, so the caller can draw something
// else instead. A new icon needs only an entry in the table.
bool drawRadioIcon(QPainter& painter, const QString& kind, const QColor& color) {
  const auto shape = shapes().constFind(kind);
  if (shape == shapes().cend()) return false;
  // Some shapes change the pen and leave it so; this pair of save and restore is what hands the
  // caller's painter back unchanged.
  painter.save();
  painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  (*shape)(painter, color);
  painter.restore();
  return true;
}

}  // namespace tarvio::radio
