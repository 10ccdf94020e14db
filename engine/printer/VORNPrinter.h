#pragma once
// Writes the results of the engine to output streams: result tables and
// XML exports, through the XML writer it derives from.
//
// The printer belongs to an interpreter and reads the option center of that
// interpreter, which is created after the printer: UpdateOptionCenter fetches
// it once the interpreter is complete. Counted as "VORNPrinter".

#include "support/xml/DRUVXMLPrinter.h"

class DRUVConstant;
class DRUVStream;
class VORNInterpreter;
class VORNOptionCenter;

class VORNPrinter : public DRUVXMLPrinter {
 public:
  explicit VORNPrinter(VORNInterpreter* interpreter);
  ~VORNPrinter() override;

  VORNInterpreter* GetInterpreter() const { return interpreter_; }
  VORNOptionCenter* GetOptionCenter() const { return optionCenter_; }
  void UpdateOptionCenter();

  // One option as a set command holding one option element:
  //   <set >
  //     <option name="NAME" value="VALUE" />
  //   </set>
  // Booleans are written "on" or "off", numbers in the writer's forms,
  // strings as they are; a string option without value (nil) is written
  // without the value attribute, which reads back as nil.
  void PrintOption(const char* name, DRUVConstant* value, DRUVStream* stream);
  // Every option of the option center, in its order, in one set command.
  void PrintOptions(DRUVStream* stream);

 private:
  void _PrintOptionElement(const char* name, DRUVConstant* value, DRUVStream* stream);

  VORNInterpreter* interpreter_ = nullptr;    // not owned
  VORNOptionCenter* optionCenter_ = nullptr;  // not owned; set by UpdateOptionCenter
};
