/*
 * Holds one optional picture and draws it afresh at each paint, keeping nothing else between
 * paints. setPicture swaps the picture and schedules the repaint; paint gets its mapping from
 * plane coordinates to pixels from layout, and pointAt uses the same mapping, so its answers agree
 * with the widget's drawing. The order of drawing in paint is the stacking order: what comes later
 * covers what came before.
 */
#include "window/graph_canvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

#include "graph/svg.h"

namespace window {
namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

// An arrow from `from` to `to` with its head at `to`.
void arrow(QPainter& p, const QPointF& from, const QPointF& to, double head = 9) {
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double length = std::hypot(d.x(), d.y());
  // A head needs a direction, and dividing by a length near zero gives none, so a very short arrow
  // keeps only its shaft.
  if (length < 1) return;
  const QPointF u = d / length;
  // n is u turned by a right angle. With the default head of 9 the two rear corners lie 9 pixels
  // behind the tip and 4.05 to either side.
  const QPointF n(-u.y(), u.x());
  QPolygonF tip;
  tip << to << to - u * head + n * head * 0.45 << to - u * head - n * head * 0.45;
  p.save();
  p.setBrush(p.pen().color());
  p.setPen(Qt::NoPen);
  p.drawPolygon(tip);
  p.restore();
}

}  // namespace

GraphCanvas::GraphCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName("graphCanvas");
  setAccessibleName("Graph");
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GraphCanvas::setPicture(std::optional<graph::Picture> picture, bool fractions) {
  picture_ = std::move(picture);
  // Reads picture_ because the parameter has already been moved from. Without a picture the
  // description is emptied, so that no old one is read out.
  setAccessibleDescription(picture_ ? qText(graph::pictureDescription(*picture_, fractions)) : QString());
  update();
}

// Leaves margins for the text around the plot: tick numbers on the left, the v name above, and two
// lines below for tick numbers and the u name. For an area 420 high at top 0 and a font height of
// 16, top is 24 and height 420 - 24 - 32 - 12 = 352. The minimum of 10 keeps the size positive in
// a tiny area.
graph::Canvas GraphCanvas::layout(const QRect& area, const QFontMetrics& metrics) const {
  graph::Canvas c;
  c.left = area.left() + metrics.horizontalAdvance("-0000") + 10;
  c.top = area.top() + metrics.height() + 8;
  c.width = std::max(10, area.width() - int(c.left - area.left()) - 24);
  c.height = std::max(10, area.height() - int(c.top - area.top()) - 2 * metrics.height() - 12);
  if (picture_) c.frame = picture_->frame;
  return c;
}

QPointF GraphCanvas::pointAt(const graph::Point& point) const {
  // With no picture there is no frame to map by, and the result is the point (0, 0).
  if (!picture_) return {};
  const graph::Canvas c = layout(rect(), fontMetrics());
  return {c.x(point.u), c.y(point.v)};
}

void GraphCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, rect());
}

// Colours come from this widget's palette even on another surface, while the text is measured in
// the painter's own font. The outer save and restore, also on the early return, hand the painter
// back as it came.
void GraphCanvas::paint(QPainter& p, const QRect& area) const {
  const QPalette& pal = palette();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(area, pal.color(QPalette::Base));
  if (!picture_) {
    p.restore();
    return;
  }
  const graph::Picture& pic = *picture_;
  const QFontMetrics metrics(p.font());
  const graph::Canvas c = layout(area, metrics);
  auto at = [&c](const graph::Point& pt) { return QPointF(c.x(pt.u), c.y(pt.v)); };
  const graph::Frame& f = pic.frame;
  const QRectF plot(c.left, c.top, c.width, c.height);
  const QColor text = pal.color(QPalette::Text);
  const QColor highlight = pal.color(QPalette::Highlight);

  // Ticks and their numbers.
  QColor grid = pal.color(QPalette::Mid);
  grid.setAlpha(90);
  p.setPen(QPen(grid, 1));
  for (const lp::Rational& t : f.uTicks()) p.drawLine(QPointF(c.x(t), plot.top()), QPointF(c.x(t), plot.bottom()));
  for (const lp::Rational& t : f.vTicks()) p.drawLine(QPointF(plot.left(), c.y(t)), QPointF(plot.right(), c.y(t)));
  p.setPen(text);
  for (const lp::Rational& t : f.uTicks()) {
    const QString label = qText(graph::exactText(t, false, "."));
    const double w = metrics.horizontalAdvance(label);
    p.drawText(QPointF(c.x(t) - w / 2, plot.bottom() + metrics.ascent() + 4), label);
  }
  for (const lp::Rational& t : f.vTicks()) {
    const QString label = qText(graph::exactText(t, false, "."));
    p.drawText(QPointF(plot.left() - metrics.horizontalAdvance(label) - 6, c.y(t) + metrics.ascent() / 2.0 - 1), label);
  }

  // The clip holds for everything up to the matching restore, so lines and markers cannot run into
  // the margins where the numbers stand.
  p.save();
  p.setClipRect(plot);
  // The region.
  if (!pic.shaded.empty()) {
    QPolygonF region;
    for (const graph::Point& pt : pic.shaded) region << at(pt);
    QColor fill = highlight;
    fill.setAlpha(70);
    p.setBrush(fill);
    p.setPen(QPen(highlight, 1));
    p.drawPolygon(region);
    p.setBrush(Qt::NoBrush);
  }
  // The axes.
  p.setPen(QPen(text, 1.5));
  arrow(p, QPointF(plot.left(), c.y(0)), QPointF(plot.right(), c.y(0)), 8);
  arrow(p, QPointF(c.x(0), plot.bottom()), QPointF(c.x(0), plot.top()), 8);
  // The rows' lines, their names off each other.
  graph::LabelPlaces labels;
  for (const graph::Line& line : pic.lines) {
    // A line without a segment gets neither a stroke nor a name.
    if (!line.segment) continue;
    const QPointF a = at((*line.segment)[0]);
    const QPointF b = at((*line.segment)[1]);
    if (line.proves) {
      p.setPen(QPen(pal.color(QPalette::LinkVisited), 3, Qt::DashLine));
    } else {
      p.setPen(QPen(text, 1.5));
    }
    p.drawLine(a, b);
    // The name goes to the upper end of the segment, since pixel y grows downwards; for a level
    // segment, to the right end.
    const QPointF end = (b.y() < a.y() || (b.y() == a.y() && b.x() > a.x())) ? b : a;
    const QString label = qText(pic.names[line.variable] + " = 0");
    const double w = metrics.horizontalAdvance(label);
    // A name that would pass the right edge goes to the left of the end instead. With the edge at
    // 496, an end at 470 and a name 40 wide, 516 is too far, so x becomes 426.
    const double x = end.x() + w + 6 > plot.right() ? end.x() - w - 4 : end.x() + 4;
    const double top = labels.place(x, end.y() + 2, w, metrics.height(), true);
    p.drawText(QPointF(x, top + metrics.ascent()), label);
  }
  // The level line and the direction that improves z.
  if (pic.level) {
    p.setPen(QPen(text, 1.5, Qt::DotLine));
    p.drawLine(at((*pic.level)[0]), at((*pic.level)[1]));
  }
  // Turns a direction of the plane into a pixel vector of length 1, so that arrows have a fixed
  // length whatever the frame's scale. In a plot of 400 by 300 over a frame of 10 by 10, (1, 1)
  // becomes (40, -30) and then (0.8, -0.6); the minus is there because pixel y grows downwards. A
  // zero direction gives a zero vector, for which arrow draws no head.
  auto direction = [&](const graph::Point& d) {
    const QPointF v(c.width * lp::Rational(d.u / (f.u1 - f.u0)).get_d(),
                    -c.height * lp::Rational(d.v / (f.v1 - f.v0)).get_d());
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF();
  };
  if (pic.improving && !pic.path.empty()) {
    const QPointF from = at(pic.path.back().at);
    p.setPen(QPen(pal.color(QPalette::Link), 2.5));
    arrow(p, from, from + direction(*pic.improving) * 40);
  }
  if (pic.unbounded && pic.unboundedFrom && pic.unboundedDirection) {
    const QPointF from = at(*pic.unboundedFrom);
    const QPointF to = from + direction(*pic.unboundedDirection) * 70;
    p.setPen(QPen(text, 2, Qt::DashLine));
    arrow(p, from, to);
    p.drawText(to + QPointF(4, -4), "unbounded");
  }
  // The path: the steps, then its points.
  p.setPen(QPen(highlight, 2));
  // Starts at the second point, so a path of one draws no arrow.
  for (std::size_t k = 1; k < pic.path.size(); ++k) {
    const QPointF a = at(pic.path[k - 1].at);
    const QPointF b = at(pic.path[k].at);
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // Points this close leave no room for an arrow between their markers; the test also keeps
    // repeated points from dividing by zero below.
    if (length < 14) continue;
    // Stops 7 pixels short of the point, so that the marker drawn later does not cover the head.
    arrow(p, a, b - d / length * 7);
  }
  for (const graph::PathPoint& point : pic.path) {
    const QPointF m = at(point.at);
    if (point.inside) {
      p.setPen(QPen(pal.color(QPalette::Base), 1.5));
      p.setBrush(highlight);
      p.drawEllipse(m, 5, 5);
    } else {
      QPolygonF diamond;
      diamond << m + QPointF(0, -6) << m + QPointF(6, 0) << m + QPointF(0, 6) << m + QPointF(-6, 0);
      p.setPen(QPen(text, 2));
      p.setBrush(pal.color(QPalette::Base));
      p.drawPolygon(diamond);
    }
  }
  // The last point of the path is the current one. A radius of 10 clears both kinds of marker,
  // which reach 5 and 6 pixels from the centre.
  if (!pic.path.empty()) {
    p.setPen(QPen(text, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at(pic.path.back().at), 10, 10);
  }
  // Ends the clip: the frame's stroke lies on the plot's edge and the names outside it, where they
  // would be cut.
  p.restore();

  // The frame and the axes' names.
  p.setPen(QPen(pal.color(QPalette::Mid), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(plot);
  p.setPen(text);
  QFont italic = p.font();
  italic.setItalic(true);
  p.setFont(italic);
  const QString uName = qText(pic.uName());
  // Sits one line below the tick numbers, inside the bottom margin that layout reserves.
  p.drawText(QPointF(plot.right() - metrics.horizontalAdvance(uName), plot.bottom() + 2 * metrics.height() + 6), uName);
  p.drawText(QPointF(area.left() + 4, plot.top() - 6), qText(pic.vName()));
  p.restore();
}

}  // namespace window
