#pragma once
// The declaration of an option: its name, type, default, range and a
// one-line description. The table of every option (All) is the one place
// where an option is declared, in the order the option center holds the
// options and "print options" writes them:
//
// - the option center takes its options and their defaults from it;
// - the interpreter's option readers refuse a value outside an option's
//   range with the option's message, whichever command reads the option;
// - the set command converts a new value to the option's type;
// - the manual's list of options is compared with it.
//
// The names are the option center's static names (VORNOptionCenter::
// MISSION_TIME ...), which commands use. Rows are plain constant data,
// valid for the whole run; the table is checked at compile time (unique
// names, defaults within their ranges, one "%s" in each refusal message).

#include <span>
#include <string>

#include "support/core/DRUVConstant.h"

struct VORNOptionDefinition {
  // The type of the option center's value of the option.
  enum Type : int {
    BOOLEAN = DRUVConstant::TYPE_BOOL,
    INTEGER = DRUVConstant::TYPE_INT,
    REAL = DRUVConstant::TYPE_DOUBLE,
    STRING = DRUVConstant::TYPE_STRING,
  };
  // What the refusal message of a value outside the range shows for its
  // "%s".
  enum class Argument : int {
    // The text as the script wrote it on the command's element, else (a
    // value from the option center) the value: an integer with "%d", a
    // real with "%g", a string as it is (a missing string, which no word
    // admits, is refused with "Option NAME has no value" instead).
    TEXT_OR_VALUE,
    // The text as written, else the option's name.
    TEXT_OR_NAME,
    // "NAME must lie between MINIMUM and MAXIMUM: VALUE", the numbers
    // written as the value's type writes them.
    NAME_AND_BOUNDS,
  };

  const char* name = nullptr;
  Type type = STRING;
  // The default, in the field of the option's type.
  bool booleanDefault = false;
  int integerDefault = 0;
  double realDefault = 0;
  const char* stringDefault = nullptr;
  // The range, when refusal is set: [minimum, maximum] for an integer or a
  // real option (not a number lies outside); the admitted words of a
  // string option (null-ended; a missing string is none of them). Boolean
  // options have none.
  double minimum = 0;
  double maximum = 0;
  const char* const* words = nullptr;
  const char* refusal = nullptr;  // the message, with one "%s"; null: no range
  Argument argument = Argument::TEXT_OR_VALUE;
  const char* description = nullptr;

  // The rows of each type.
  static constexpr VORNOptionDefinition Boolean(const char* name, bool value,
                                                const char* description) {
    VORNOptionDefinition row;
    row.name = name;
    row.type = BOOLEAN;
    row.booleanDefault = value;
    row.description = description;
    return row;
  }
  static constexpr VORNOptionDefinition Integer(const char* name, int value,
                                                const char* description) {
    VORNOptionDefinition row;
    row.name = name;
    row.type = INTEGER;
    row.integerDefault = value;
    row.description = description;
    return row;
  }
  static constexpr VORNOptionDefinition Real(const char* name, double value,
                                             const char* description) {
    VORNOptionDefinition row;
    row.name = name;
    row.type = REAL;
    row.realDefault = value;
    row.description = description;
    return row;
  }
  static constexpr VORNOptionDefinition String(const char* name, const char* value,
                                               const char* description) {
    VORNOptionDefinition row;
    row.name = name;
    row.type = STRING;
    row.stringDefault = value;
    row.description = description;
    return row;
  }
  // The same row with a range of numbers, refused with the message.
  constexpr VORNOptionDefinition Within(double low, double high, const char* message,
                                        Argument shown) const {
    VORNOptionDefinition row = *this;
    row.minimum = low;
    row.maximum = high;
    row.refusal = message;
    row.argument = shown;
    return row;
  }
  // The same row admitting only the words, refused with the message.
  constexpr VORNOptionDefinition OneOf(const char* const* admitted, const char* message) const {
    VORNOptionDefinition row = *this;
    row.words = admitted;
    row.refusal = message;
    row.argument = Argument::TEXT_OR_VALUE;
    return row;
  }

  bool HasRange() const { return refusal != nullptr; }
  // Whether the number (of an integer or real option) or the word (of a
  // string option) lies in the range; always, without one.
  bool Admits(double value) const;
  bool Admits(const char* word) const;
  // What the refusal message shows for a number out of range: text is the
  // option's text on the element, null when the value came from the option
  // center.
  std::string RefusalArgument(const char* text, double value) const;

  // Every option, in table order.
  static std::span<const VORNOptionDefinition> All();
  // The option of that name, or null.
  static const VORNOptionDefinition* Find(const char* name);
};
