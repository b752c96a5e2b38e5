// Models of the sheet's other controls: the spinners with their number boxes,
// the type choice, the value box and the solution list.
//
// Each model holds what the logic sees of its control and tells one listener
// when it changes, so that a window can show it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sheet {

// A model with one change callback.
class Observable {
 public:
  void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 protected:
  void changed() const {
    if (onChange_) onChange_();
  }

 private:
  std::function<void()> onChange_;
};

// An up-down spinner with its attached number box.
//
// The position always lies within the limits. The box shows the position, but
// the user may type into it: when the position is read, a whole number within
// the limits in the box counts as the position (and is kept), while any other
// text leaves the last valid position. Typing alone resizes nothing.
class Spinner : public Observable {
 public:
  Spinner(int min, int max, int position);

  // The position, taking a valid number typed into the box.
  [[nodiscard]] int position();
  // Clamps to the limits. Setting the position last stored changes nothing, so
  // a number typed into the box since then stays in force.
  void setPosition(int position);
  // What position() would give, keeping the box's text untaken.
  [[nodiscard]] int positionToRead() const;
  // The position last stored, without taking the box's text (for snapshots).
  [[nodiscard]] int storedPosition() const { return position_; }
  [[nodiscard]] int min() const { return min_; }
  [[nodiscard]] int max() const { return max_; }

  // The text of the attached box.
  [[nodiscard]] const std::string& boxText() const { return boxText_; }
  // What the user types into the box.
  void setBoxText(std::string text);

  // The arrows: move the position by one from the position read now. Returns
  // whether the position changed (an arrow past a limit changes nothing).
  bool stepUp();
  bool stepDown();

 private:
  bool moveTo(int position);

  int min_;
  int max_;
  int position_;
  std::string boxText_;
};

// The type of optimisation: the selected item, 0 "min" or 1 "max".
class Choice : public Observable {
 public:
  explicit Choice(std::vector<std::string> items) : items_(std::move(items)) {}
  [[nodiscard]] const std::vector<std::string>& items() const { return items_; }
  [[nodiscard]] int itemIndex() const { return index_; }
  void setItemIndex(int index);

 private:
  std::vector<std::string> items_;
  int index_ = -1;
};

// A one-line text box.
class LineEdit : public Observable {
 public:
  [[nodiscard]] const std::string& text() const { return text_; }
  void setText(std::string text);
  void clear() { setText({}); }

 private:
  std::string text_;
};

// A read-only list of lines.
class TextList : public Observable {
 public:
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  void clear();
  void append(std::string line);

 private:
  std::vector<std::string> lines_;
};

}  // namespace sheet
