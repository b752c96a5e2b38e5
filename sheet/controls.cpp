/*
 * Setters store the new value before they notify the listener, which can thus read the new state;
 * setting an equal value is silent. Text typed into a spinner's box stays apart from the stored
 * position until position() or an arrow takes it.
 */
#include "sheet/controls.h"

#include <algorithm>

#include "number_text/number_text.h"

namespace sheet {

// Needs min <= max for std::clamp; boxText_ is built from position_, so position_ must stay
// declared before it.
Spinner::Spinner(int min, int max, int position)
    : min_(min), max_(max), position_(std::clamp(position, min, max)),
      boxText_(number_text::intToText(position_)) {}

int Spinner::position() {
  position_ = positionToRead();
  return position_;
}

int Spinner::positionToRead() const {
  const auto typed = number_text::tryTextToInt(boxText_);
  return typed && *typed >= min_ && *typed <= max_ ? *typed : position_;
}

void Spinner::setPosition(int position) { moveTo(position); }

bool Spinner::moveTo(int position) {
  const int clamped = std::clamp(position, min_, max_);
  if (clamped == position_) return false;
  position_ = clamped;
  boxText_ = number_text::intToText(position_);
  changed();
  return true;
}

void Spinner::setBoxText(std::string text) {
  if (text == boxText_) return;
  boxText_ = std::move(text);
  changed();
}

// With 5 stored and "7" typed, position() first stores 7, then moveTo(8) rewrites the box and
// notifies.
bool Spinner::stepUp() {
  const int from = position();
  return from < max_ && moveTo(from + 1);
}

bool Spinner::stepDown() {
  const int from = position();
  return from > min_ && moveTo(from - 1);
}

void Choice::setItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size()) || index == index_) return;
  index_ = index;
  changed();
}

void LineEdit::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void TextList::clear() {
  if (lines_.empty()) return;
  lines_.clear();
  changed();
}

void TextList::append(std::string line) {
  lines_.push_back(std::move(line));
  changed();
}

}  // namespace sheet
