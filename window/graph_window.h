// The graph window: the picture of a two-variable problem beside the main
// window, with the same content in two accessible tables.
//
//   "Vertices"  one row per tableau on the path: "Step", "Basis", the two
//               axis variables' names, "z"
//   "Region"    the region's vertices in order: "Vertex", the axis
//               variables' names, "z"
// Numbers are exact in both views (graph::exactText): fractions in the
// fractions view, else decimals where they are exact and fractions where
// they are not. "Save picture…" writes the picture as PNG when the name ends
// in ".png", else as SVG (graph/svg.h, the same file as `Simplex --graph`).
// Esc closes the window.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "graph/picture.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace window {

class GraphCanvas;

class GraphWindow : public QWidget {
  Q_OBJECT

 public:
  explicit GraphWindow(QWidget* parent);

  // Shows `picture`, or, with none, `reason` alone.
  void present(const std::optional<graph::Picture>& picture, const QString& reason, bool fractions,
               const std::string& separator);

  // Writes the picture to `path`: PNG for a name ending in ".png" (any
  // case), else SVG. Throws core::Error with the file's error, or
  // "There is no picture to save" when there is none.
  void savePicture(const QString& path) const;

  [[nodiscard]] GraphCanvas* canvas() const { return canvas_; }
  [[nodiscard]] QTableWidget* verticesTable() const { return vertices_; }
  [[nodiscard]] QTableWidget* regionTable() const { return region_; }
  [[nodiscard]] QLabel* note() const { return note_; }
  [[nodiscard]] QPushButton* saveButton() const { return save_; }

 private:
  void askAndSave();

  GraphCanvas* canvas_;
  QTableWidget* vertices_;
  QTableWidget* region_;
  QLabel* note_;
  QPushButton* save_;
  bool fractions_ = false;
  QString lastSaved_;
};

}  // namespace window
