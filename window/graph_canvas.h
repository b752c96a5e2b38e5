// The drawing of the graph window: the picture of a two-variable problem
// (graph/picture.h) painted with QPainter.
//
// Colours come from the palette, so that they follow the desktop's theme,
// high contrast included, and every kind of mark differs by more than its
// colour:
//   the region        Highlight, translucent, under everything
//   a row's line      Text, solid, named "x3 = 0"; a row proving the region
//                     empty is thicker and dashed, in LinkVisited
//   the level line    Text, dotted; the arrow that improves z in Link
//   the path          arrows in Highlight
//   a point inside    a filled circle (Highlight, ringed in Base)
//   a point outside   a hollow diamond (Base inside, Text outline)
//   the current point a ring around it, in Text
//   unbounded         a dashed arrow and the word "unbounded"
// Its accessible name is "Graph" and its description the picture in words
// (graph::pictureDescription).
#pragma once

#include <QWidget>
#include <optional>

#include "graph/canvas.h"
#include "graph/picture.h"

namespace window {

class GraphCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit GraphCanvas(QWidget* parent = nullptr);

  void setPicture(std::optional<graph::Picture> picture, bool fractions);
  [[nodiscard]] const std::optional<graph::Picture>& picture() const { return picture_; }

  // Paints the picture into `area` of any surface (the widget, an image).
  void paint(QPainter& painter, const QRect& area) const;
  // Where a point of the plane falls on the widget as it paints itself.
  [[nodiscard]] QPointF pointAt(const graph::Point& point) const;

  [[nodiscard]] QSize sizeHint() const override { return {520, 420}; }
  [[nodiscard]] QSize minimumSizeHint() const override { return {260, 210}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The plot area within `area` for a font of `metrics`.
  [[nodiscard]] graph::Canvas layout(const QRect& area, const QFontMetrics& metrics) const;

  std::optional<graph::Picture> picture_;
};

}  // namespace window
