/*
 * Builds two captioned tables once, in the constructor, and refills them at each present(), so one
 * dialog can show one result after another. The cell texts come ready formatted from teach's table
 * functions; the code here only lays them out.
 */
#include "window/sensitivity_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace window {
namespace {

QTableWidget* makeTable(QWidget* parent, QVBoxLayout* layout, const QString& name) {
  auto* label = new QLabel(name, parent);
  auto* table = new QTableWidget(parent);
  table->setObjectName(name);
  table->setAccessibleName(name);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(false);  // Tab goes on to the next control
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  label->setBuddy(table);
  layout->addWidget(label);
  layout->addWidget(table);
  return table;
}

// The header's length sets the number of columns, so each row of text must hold at least that many
// cells: rows[i][j] is read without a bounds check.
void fill(QTableWidget* table, const teach::TextTable& text) {
  // clear() deletes the old items and headings but keeps the table's dimensions, so both counts
  // are set anew: going from 5 rows to 3 drops the last two.
  table->clear();
  table->setColumnCount(static_cast<int>(text.header.size()));
  table->setRowCount(static_cast<int>(text.rows.size()));
  QStringList header;
  for (const auto& h : text.header) header << QString::fromStdString(h);
  table->setHorizontalHeaderLabels(header);
  for (int i = 0; i < table->rowCount(); ++i) {
    for (int j = 0; j < table->columnCount(); ++j) {
      auto* item = new QTableWidgetItem(QString::fromStdString(text.rows[i][j]));
      // The table takes ownership of the item and deletes it at the next clear().
      table->setItem(i, j, item);
    }
  }
  table->resizeColumnsToContents();
  if (table->rowCount() > 0) table->setCurrentCell(0, 0);
}

}  // namespace

SensitivityDialog::SensitivityDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("SensitivityDialog");
  setWindowTitle("Sensitivity");
  auto* layout = new QVBoxLayout(this);
  constraints_ = makeTable(this, layout, "Constraints");
  variables_ = makeTable(this, layout, "Variables");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText("Close");
  // A Close button has the reject role, so its click arrives as rejected; reject() hides the
  // dialog without deleting it.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(520, 480);
}

void SensitivityDialog::present(const teach::Sensitivity& s, const teach::NumberStyle& style) {
  fill(constraints_, teach::constraintsTable(s, style));
  fill(variables_, teach::variablesTable(s, style));
  open();  // modal to the window; Esc and "Close" close it
  activateWindow();
  constraints_->setFocus();
}

}  // namespace window
