// The window as the user meets it: controls, wiring, boxes and the dialog.
// Runs on the offscreen platform.
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QScreen>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "window/form.h"
#include "window/grid_model.h"
#include "window/message_box.h"
#include "window/up_down.h"

using window::TForm1;

namespace {

struct SeenBox {
  QString name;   // "MessageBox" or "ErrorBox"
  QString title;
  QString text;
  bool hasIcon;
  QString valueShown;  // Edit1 while the box is open
};

// Answers every modal box while `action` runs: records it, then presses OK
// (or runs `onDialog` for the open dialog).
std::vector<SeenBox> answering(TForm1& form, const std::function<void()>& action,
                               const std::function<void(QFileDialog*)>& onDialog = {}) {
  std::vector<SeenBox> seen;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (onDialog) onDialog(dialog);
      else dialog->reject();
      return;
    }
    auto* box = qobject_cast<QDialog*>(modal);
    if (!box) return;
    auto* label = box->findChild<QLabel*>("text");
    seen.push_back({box->objectName(), box->windowTitle(), label ? label->text() : QString(),
                    box->findChild<QLabel*>("icon") != nullptr,
                    form.findChild<QLineEdit*>("Edit1")->text()});
    auto* ok = box->findChild<QPushButton*>();
    QVERIFY(ok && ok->text() == "OK");
    ok->click();
  });
  timer.start();
  action();
  return seen;
}

QRect scaled(const TForm1& form, int l, int t, int w, int h) {
  auto s = [&](int v) { return static_cast<int>(v * form.scale() + 0.5); };
  return {s(l), s(t), s(w), s(h)};
}

void typeWyndor(sheet::Sheet& s) {
  sheet::ChangeMatrix(s, 3, 5);
  s.RadioGroup1.setItemIndex(1);
  const char* c[] = {"3", "5", "0", "0", "0"};
  const char* a[3][6] = {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}};
  for (int j = 1; j <= 5; ++j) s.StringGrid3.setCell(j, 0, c[j - 1]);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 5; ++j) s.StringGrid1.setCell(j, i, a[i - 1][j - 1]);
    s.StringGrid4.setCell(0, i, a[i - 1][5]);
    s.StringGrid2.setCell(0, i, std::to_string(i + 2));
  }
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsHaveTheirNamesPlacesCaptionsAndStates() {
    TForm1 form;
    QCOMPARE(form.windowTitle(), QString("Simplexová metóda"));
    QCOMPARE(form.size(), scaled(form, 0, 0, 668, 529).size());
    const struct {
      const char* name;
      QRect place;
      const char* caption;
      bool enabled;
    } controls[] = {
        {"StringGrid1", {61, 148, 416, 374}, nullptr, true},
        {"Button4", {199, 44, 107, 30}, "clear", false},
        {"Button1", {199, 12, 107, 30}, "Load problem", true},
        {"pocR", {141, 17, 33, 23}, nullptr, true},
        {"UpDownR", {174, 17, 16, 23}, nullptr, true},
        {"PocS", {141, 48, 33, 23}, nullptr, true},
        {"UpDownS", {174, 48, 16, 23}, nullptr, true},
        {"Button2", {313, 12, 107, 30}, "Save input", true},
        {"Button3", {539, 12, 122, 62}, nullptr, true},
        {"Memo1", {539, 148, 122, 374}, nullptr, false},
        {"StringGrid2", {4, 148, 52, 374}, nullptr, true},
        {"RadioGroup1", {424, 5, 105, 38}, nullptr, true},
        {"StringGrid3", {61, 98, 416, 46}, nullptr, true},
        {"Button5", {313, 44, 107, 30}, "Save solution", false},
        {"CheckBox1", {432, 47, 92, 25}, "Tables", false},
        {"StringGrid4", {482, 148, 52, 374}, nullptr, true},
        {"Edit1", {540, 98, 122, 27}, nullptr, true},
        {"Label1", {2, 8, 133, 34}, nullptr, true},
        {"Label2", {2, 48, 111, 51}, nullptr, true},
        {"Label3", {69, 79, 124, 34}, nullptr, true},
        {"Label4", {538, 131, 124, 34}, nullptr, true},
        {"Label5", {539, 79, 39, 19}, nullptr, true},
    };
    for (const auto& c : controls) {
      auto* w = form.findChild<QWidget*>(c.name);
      QVERIFY2(w, c.name);
      const QRect& p = c.place;
      QCOMPARE(w->geometry(), scaled(form, p.x(), p.y(), p.width(), p.height()));
      QCOMPARE(w->isEnabled(), c.enabled);
      if (auto* b = qobject_cast<QAbstractButton*>(w); b && c.caption) QCOMPARE(b->text(), QString(c.caption));
    }
    QCOMPARE(form.findChild<QPushButton*>("Button3")->findChild<QLabel*>("caption")->text(), QString("Simplex method"));
    QVERIFY(form.findChild<QPushButton*>("Button3")->findChild<QLabel*>("caption")->wordWrap());
    const char* labels[][2] = {{"Label1", "Number of constraints"}, {"Label2", "Number of variables"},
                               {"Label3", "Objective function"},    {"Label4", "Optimal solution"},
                               {"Label5", "Value"}};
    for (const auto& l : labels) QCOMPARE(form.findChild<QLabel*>(l[0])->text(), QString::fromUtf8(l[1]));
    auto* group = form.findChild<QGroupBox*>("RadioGroup1");
    QCOMPARE(group->title(), QString("Type of optimisation"));
    const auto items = group->findChildren<QRadioButton*>();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QString("min"));
    QCOMPARE(items[1]->text(), QString("max"));
    QVERIFY(items[0]->isChecked());
    QCOMPARE(form.findChild<QLineEdit*>("pocR")->text(), QString("5"));
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("5"));
    QCOMPARE(form.findChild<QLineEdit*>("Edit1")->text(), QString());
    QVERIFY(form.findChild<QPlainTextEdit*>("Memo1")->toPlainText().isEmpty());
  }

  void tabOrderFollowsTheTable() {
    TForm1 form;
    const char* order[] = {"StringGrid1", "Button4", "Button1", "pocR", "UpDownR", "PocS", "UpDownS",
                           "Button2", "Button3", "Memo1", "StringGrid2", "RadioGroup1Item0",
                           "RadioGroup1Item1", "StringGrid3",
                           "Button5", "CheckBox1", "StringGrid4", "Edit1"};
    QList<QWidget*> listed;
    for (const char* name : order) listed << form.findChild<QWidget*>(name);
    for (int k = 0; k + 1 < listed.size(); ++k) {
      QWidget* next = listed[k]->nextInFocusChain();
      while (!listed.contains(next)) next = next->nextInFocusChain();
      QCOMPARE(next->objectName(), listed[k + 1]->objectName());
    }
  }

  void gridsShowTheSheetWithHeaders() {
    TForm1 form;
    auto* grid1 = form.findChild<QTableView*>("StringGrid1");
    QCOMPARE(grid1->model()->columnCount(), 6);
    QCOMPARE(grid1->model()->rowCount(), 5);
    QCOMPARE(grid1->model()->headerData(3, Qt::Horizontal).toString(), QString("x3"));
    QCOMPARE(grid1->model()->index(0, 0).data().toString(), QString("0"));
    QCOMPARE(grid1->horizontalHeader()->sectionSize(1), static_cast<int>(30 * form.scale() + 0.5));
    QVERIFY(grid1->showGrid());
    QCOMPARE(grid1->selectionMode(), QAbstractItemView::ContiguousSelection);
    QVERIFY(grid1->tabKeyNavigation());
    auto* grid2 = form.findChild<QTableView*>("StringGrid2");
    QCOMPARE(grid2->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Báza"));
    auto* grid3 = form.findChild<QTableView*>("StringGrid3");
    QCOMPARE(grid3->model()->rowCount(), 1);
    QVERIFY(!grid3->horizontalHeader()->isVisible() || grid3->horizontalHeader()->isHidden());
    QCOMPARE(grid3->model()->index(0, 0).data().toString(), QString("1"));
  }

  void gridModelFollowsResizes() {
    sheet::TextGrid grid(3, 3);
    window::GridModel model(grid, true, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCell(1, 1, "a");
    grid.setRowCount(8);
    grid.setColCount(12);
    grid.setCell(11, 7, "b");
    grid.setRowCount(2);
    grid.setColCount(3);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.index(0, 1).data().toString(), QString("a"));
  }

  void arrowsResizeTheGridsAndStopAtTheLimits() {
    TForm1 form;
    form.show();
    auto* upS = form.findChild<window::UpDown*>("UpDownS");
    auto* downR = form.findChild<window::UpDown*>("UpDownR");
    upS->upButton()->click();
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("6"));
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->columnCount(), 7);
    QCOMPARE(form.findChild<QTableView*>("StringGrid3")->model()->columnCount(), 7);
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->headerData(6, Qt::Horizontal).toString(), QString("x6"));
    downR->downButton()->click();
    QCOMPARE(form.findChild<QTableView*>("StringGrid2")->model()->rowCount(), 4);
    QCOMPARE(form.findChild<QTableView*>("StringGrid4")->model()->rowCount(), 4);

    // Typing into a box resizes nothing; at the limit the arrow raises nothing.
    auto* pocS = form.findChild<QLineEdit*>("PocS");
    pocS->selectAll();
    QTest::keyClicks(pocS, "7");
    QCOMPARE(form.sheet().UpDownS.boxText(), std::string("7"));
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->columnCount(), 7);
    sheet::ChangeMatrix(form.sheet(), 20, 20);
    form.findChild<window::UpDown*>("UpDownR")->upButton()->click();
    QCOMPARE(form.findChild<QLineEdit*>("pocR")->text(), QString("20"));
    QCOMPARE(form.findChild<QTableView*>("StringGrid2")->model()->rowCount(), 20);
  }

  void keystrokesReachTheModelAtOnce() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* grid = form.findChild<QTableView*>("StringGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 2));  // cell (2, 2)
    QTest::keyClick(grid, Qt::Key_1);
    QCOMPARE(form.sheet().StringGrid1.cell(2, 2), std::string("1"));
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    QTest::keyClicks(editor, ",5");
    QCOMPARE(form.sheet().StringGrid1.cell(2, 2), std::string("1,5"));
    QTest::keyClick(editor, Qt::Key_Tab);  // Tab moves to the next cell
    QCOMPARE(grid->currentIndex().column(), 3);
    QCOMPARE(form.sheet().StringGrid1.cell(2, 2), std::string("1,5"));

    auto* value = form.findChild<QLineEdit*>("Edit1");
    QTest::keyClicks(value, "12");
    QCOMPARE(form.sheet().Edit1.text(), std::string("12"));
    form.findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[1]->click();
    QCOMPARE(form.sheet().RadioGroup1.itemIndex(), 1);
  }

  void solveShowsOneStepsBoxPerStepAfterTheGrids() {
    TForm1 form;
    form.show();
    typeWyndor(form.sheet());
    const auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{2});
    for (const auto& box : seen) {
      QCOMPARE(box.name, QString("MessageBox"));
      QCOMPARE(box.text, QString("Steps"));
      QCOMPARE(box.title, window::applicationTitle());
      QVERIFY(!box.hasIcon);
    }
    QCOMPARE(seen.back().valueShown, QString("36"));  // the grids held the step's tableau
    QVERIFY(seen.front().valueShown != QString("0"));
    const QString list = form.findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    QVERIFY(list.contains("x[1]=2") && list.contains("x[2]=6") && list.contains("x[3]=2"));
  }

  void aFailureIsOneStopBoxAndTheWindowGoesOn() {
    TForm1 form;
    form.show();
    typeWyndor(form.sheet());
    form.sheet().StringGrid1.setCell(2, 2, "two");
    auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].name, QString("ErrorBox"));
    QVERIFY(seen[0].hasIcon);
    QCOMPARE(seen[0].text, QString("'two' is not a valid floating point value."));
    QCOMPARE(seen[0].title, window::applicationTitle());

    form.sheet().StringGrid2.setCell(0, 1, "-1");
    form.sheet().StringGrid1.setCell(2, 2, "2");
    seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString("List index out of bounds (-1)"));  // no period after ")"

    form.findChild<window::UpDown*>("UpDownS")->upButton()->click();  // still working
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->columnCount(), 7);
  }

  void emptyBasisCellShowsTheSlovakMessage() {
    TForm1 form;
    form.show();
    const auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString::fromUtf8("Doplň indexy do bázy!"));
    QCOMPARE(seen[0].name, QString("MessageBox"));
  }

  void boxesCloseWithEnterAndEsc() {
    TForm1 form;
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
      bool closed = false;
      QTimer::singleShot(20, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box, static_cast<Qt::Key>(key));
      });
      window::showBox(&form, window::BoxKind::Message, "Steps");
      closed = true;
      QVERIFY(closed);
    }
  }

  void loadsThroughTheOpenDialog() {
    QTemporaryDir folder;
    const QString path = folder.filePath("problem.txt");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n");
    }
    TForm1 form;
    form.show();
    QString startFolder;
    answering(
        form, [&] { form.findChild<QPushButton*>("Button1")->click(); },
        [&](QFileDialog* dialog) {
          startFolder = dialog->directory().absolutePath();
          dialog->selectFile(path);
          QMetaObject::invokeMethod(dialog, "accept");
        });
    QCOMPARE(startFolder, QDir::currentPath());
    QCOMPARE(form.findChild<QLineEdit*>("pocR")->text(), QString("2"));
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("4"));
    QVERIFY(form.findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[1]->isChecked());
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->index(1, 1).data().toString(), QString("2"));
    QCOMPARE(form.findChild<QLineEdit*>("Edit1")->text(), QString("0"));

    // The next time the name box holds the path chosen last; a missing file is an error box.
    QString prefilled;
    const auto seen = answering(
        form, [&] { form.findChild<QPushButton*>("Button1")->click(); },
        [&](QFileDialog* dialog) {
          if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) prefilled = name->text();
          dialog->selectFile(folder.filePath("missing.txt"));
          QMetaObject::invokeMethod(dialog, "accept");
        });
    QCOMPARE(prefilled, path);
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString("File not found."));
  }

  void everyControlHasAnAccessibleName() {
    TForm1 form;
    const char* names[][2] = {
        {"pocR", "Number of constraints"}, {"UpDownR", "Number of constraints"},
        {"PocS", "Number of variables"},   {"UpDownS", "Number of variables"},
        {"StringGrid3", "Objective function"}, {"Edit1", "Value"}, {"Memo1", "Optimal solution"},
        {"StringGrid1", "Constraint coefficients"}, {"StringGrid2", "Basis"},
        {"StringGrid4", "Right-hand sides"}, {"RadioGroup1", "Type of optimisation"},
        {"Button3", "Simplex method"}};
    for (const auto& n : names) QCOMPARE(form.findChild<QWidget*>(n[0])->accessibleName(), QString(n[1]));
    auto* arrows = form.findChild<window::UpDown*>("UpDownR");
    QCOMPARE(arrows->upButton()->accessibleName(), QString("Increase number of constraints"));
    QCOMPARE(arrows->downButton()->accessibleName(), QString("Decrease number of constraints"));

    // What a screen reader is handed: names, the grids' cells and headers,
    // the list's lines although the list is disabled, the arrows' press action.
    auto accessible = [&](const char* name) {
      return QAccessible::queryAccessibleInterface(form.findChild<QWidget*>(name));
    };
    QCOMPARE(accessible("Button1")->text(QAccessible::Name), QString("Load problem"));
    QCOMPARE(accessible("CheckBox1")->text(QAccessible::Name), QString("Tables"));
    QAccessibleTableInterface* table = accessible("StringGrid1")->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QString("0"));
    QCOMPARE(table->columnDescription(2), QString("x2"));
    form.sheet().Memo1.append("x[1]=2");
    QAccessibleTextInterface* lines = accessible("Memo1")->textInterface();
    QVERIFY(lines);
    QCOMPARE(lines->text(0, lines->characterCount()), QString("x[1]=2"));
    QAccessibleInterface* up = QAccessible::queryAccessibleInterface(arrows->upButton());
    QVERIFY(up->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  }

  void longMessagesWrapAtHalfTheScreen() {
    TForm1 form;
    const QString text = QString("word ").repeated(400);
    int labelWidth = 0;
    int lineHeight = 0;
    int labelHeight = 0;
    QTimer::singleShot(20, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(box);
      auto* label = box->findChild<QLabel*>("text");
      labelWidth = label->width();
      labelHeight = label->height();
      lineHeight = label->fontMetrics().height();
      box->accept();
    });
    window::showBox(&form, window::BoxKind::Message, text);
    const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    QVERIFY2(labelWidth <= half && labelWidth > half * 9 / 10, qPrintable(QString::number(labelWidth)));
    QVERIFY(labelHeight > 3 * lineHeight);
  }

  void arrowKeysPressTheArrows() {
    TForm1 form;
    form.show();
    auto* arrows = form.findChild<window::UpDown*>("UpDownS");
    QTest::keyClick(arrows, Qt::Key_Up);
    QTRY_COMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("6"));
    QTest::keyClick(arrows, Qt::Key_Down);
    QTRY_COMPARE(form.findChild<QTableView*>("StringGrid1")->model()->columnCount(), 6);
  }

  void saveInputThroughTheSaveDialogAndLoadItBack() {
    QTemporaryDir folder;
    const QString path = folder.filePath("saved.txt");
    TForm1 form;
    form.show();
    typeWyndor(form.sheet());
    auto* save = form.findChild<QPushButton*>("Button2");
    QVERIFY(save->isEnabled());
    QString name, startFolder;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool confirms = false;
    answering(
        form, [&] { save->click(); },
        [&](QFileDialog* dialog) {
          name = dialog->objectName();
          startFolder = dialog->directory().absolutePath();
          mode = dialog->acceptMode();
          confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
          QVERIFY(dialog->nameFilters().join("").isEmpty() || dialog->nameFilters() == QStringList{"All Files (*)"});
          dialog->selectFile(path);
          QMetaObject::invokeMethod(dialog, "accept");
        });
    QCOMPARE(name, QString("SaveDialog1"));
    QCOMPARE(startFolder, QDir::currentPath());
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QVERIFY(confirms);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(), QByteArray("max\n"));

    // The next time the name box holds the last path; choosing it again asks before replacing it.
    form.sheet().StringGrid3.setCell(1, 0, "4");
    QString prefilled, question;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        question = box->text();
        box->button(QMessageBox::Yes)->click();
      } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && prefilled.isEmpty()) {
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) prefilled = edit->text();
        dialog->selectFile(path);
        // Queued: the question it asks must find this timer free to answer it.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      }
    });
    answer.start();
    save->click();
    answer.stop();
    QCOMPARE(prefilled, path);
    QVERIFY2(question.contains("saved.txt"), qPrintable(question));

    TForm1 other;
    other.show();
    other.openFile(QFile::encodeName(path).toStdString());
    for (int j = 1; j <= 5; ++j) {
      QCOMPARE(other.sheet().StringGrid3.cell(j, 0), form.sheet().StringGrid3.cell(j, 0));
      for (int i = 1; i <= 3; ++i) QCOMPARE(other.sheet().StringGrid1.cell(j, i), form.sheet().StringGrid1.cell(j, i));
    }
    QCOMPARE(other.sheet().StringGrid3.cell(1, 0), std::string("4"));
    QCOMPARE(other.findChild<QLineEdit*>("pocR")->text(), QString("3"));
  }

  void saveSolutionIsEnabledOnceASolveHasFinished() {
    QTemporaryDir folder;
    TForm1 form;
    form.show();
    auto* saveSolution = form.findChild<QPushButton*>("Button5");
    QVERIFY(!saveSolution->isEnabled());
    answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });  // empty basis: no solve
    QVERIFY(!saveSolution->isEnabled());
    typeWyndor(form.sheet());
    answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QVERIFY(saveSolution->isEnabled());
    const QString path = folder.filePath("solution.csv");
    answering(
        form, [&] { saveSolution->click(); },
        [&](QFileDialog* dialog) {
          QCOMPARE(dialog->objectName(), QString("SaveDialog1"));
          dialog->selectFile(path);
          QMetaObject::invokeMethod(dialog, "accept");
        });
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("Worked solution\r\n"));
    QVERIFY(text.contains("Value: z = 36"));
    QCOMPARE(text.count("\r\nPivot,"), 2);  // the two steps whose boxes the solve showed
  }

  void aFailedSaveIsOneErrorBox() {
    QTemporaryDir folder;
    TForm1 form;
    form.show();
    typeWyndor(form.sheet());
    form.sheet().StringGrid1.setCell(3, 2, "abc");
    auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button2")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].name, QString("ErrorBox"));
    QCOMPARE(seen[0].text, QString("Cell x3 of constraint 2 is not a number: 'abc'"));
    form.sheet().StringGrid1.setCell(3, 2, "1");
    seen = answering(
        form, [&] { form.findChild<QPushButton*>("Button2")->click(); },
        [&](QFileDialog* dialog) {
          dialog->selectFile(folder.filePath("missing/p.txt"));
          QMetaObject::invokeMethod(dialog, "accept");
        });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString("File not found."));
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
  }

  void aFileOnTheCommandLineLoadsAsLoadProblemWould() {
    QTemporaryDir folder;
    const QString path = folder.filePath("problem.txt");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n");
    }
    TForm1 form;
    form.show();
    form.openFile(QFile::encodeName(path).toStdString());
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("4"));
    QCOMPARE(form.findChild<QLineEdit*>("Edit1")->text(), QString("0"));
    const auto seen = answering(form, [&] { form.openFile(QFile::encodeName(folder.filePath("missing.txt")).toStdString()); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].name, QString("ErrorBox"));
    QCOMPARE(seen[0].text, QString("File not found."));
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("4"));
  }

  void titleAndSeparator() {
    QCOMPARE(window::titleFromProgramFile("Simplex"), QString("Simplex"));
    QCOMPARE(window::titleFromProgramFile("SIMPLEX.bin"), QString("Simplex"));
    QCOMPARE(window::titleFromProgramFile("my.app.exe"), QString("my"));
    QCOMPARE(window::decimalSeparator(QLocale(QLocale::Slovak)), std::string(","));
    QCOMPARE(window::decimalSeparator(QLocale(QLocale::English)), std::string("."));
    QCOMPARE(window::decimalSeparator(QLocale(QLocale::Arabic, QLocale::Egypt)), std::string("٫"));
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
