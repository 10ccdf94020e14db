// The system exports on systems made by hand, for what the system builder
// never makes: unnamed variables, equations without left member, module
// handles that are missing or lead back to a system being written. Systems
// built from trees are exported end to end (tests/e2e).

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "engine/mcs/VORNEquation.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNVariable.h"
#include "engine/printer/printer_test_support.h"
#include "support/core/DRUVFileStream.h"
#include "support/xml/DRUVXMLDocument.h"

namespace {

class VORNSystemExportTest : public PrinterTest {
 protected:
  // Equation `index` of the system: FANOUT := at least k of the literals,
  // each a variable index, negative for a negated one (~i for variable i).
  static void Equation(VORNSystem* system, int index, int fanout, int k,
                       std::initializer_list<int> literals) {
    VORNEquation* equation = system->GetEquation(index);
    if (fanout >= 0) equation->SetFanout(system->GetVariable(fanout));
    equation->CreateFaninTable(static_cast<int>(literals.size()));
    int i = 0;
    for (int literal : literals) {
      bool positive = literal >= 0;
      equation->SetFanin(i++, system->GetVariable(positive ? literal : ~literal), positive);
    }
    equation->SetMin(k);
  }

};

// Variables: x, an unnamed input (written 1, its number) and g := x or not
// #1. A second equation has no left member: the text formats write it with
// an empty name, the document leaves it out.
TEST_F(VORNSystemExportTest, UnnamedVariablesAndEquationsWithoutLeftMember) {
  auto* system = new VORNSystem(3, 2);
  system->SetName("h");
  system->SetVariable(0, "x");
  system->SetVariable(2, "g");
  Equation(system, 0, 2, 1, {0, ~1});
  Equation(system, 1, -1, 1, {0});
  system->BuildListsOfOccurrences();

  printer->PrintSystemAtExcelFormat(system, stream);
  EXPECT_EQ(Written(),
            "system\tg\n"
            "gates\t2\n"
            "basic-events\t2\n"
            "modules\t0\n"
            "g\t1\t2\tx\t-1\n"
            "\t1\t1\tx\n");

  printer->PrintSystemAtVarloFormat(system, stream);
  EXPECT_EQ(Written(),
            "g := @(1,[x,-1]);\n"
            " := @(1,[x]);\n");

  int error = 0;
  DRUVXMLDocument* document = nullptr;
  printer->UploadSystem(error, system, document);
  EXPECT_EQ(error, 0);
  printer->SetDepth(0);
  printer->PrintDocument(document, stream);
  delete document;
  EXPECT_EQ(Written(),
            "<?xml version=\"1.0\"?>\n"
            "<!DOCTYPE open-psa>\n"
            "<open-psa gates=\"2\" basic-events=\"2\" modules=\"0\" >\n"
            "  <define-gate name=\"g\" >\n"
            "    <atleast min=\"1\" >\n"
            "      <basic-event name=\"x\" />\n"
            "      <not >\n"
            "        <basic-event name=\"1\" />\n"
            "      </not>\n"
            "    </atleast>\n"
            "  </define-gate>\n"
            "</open-psa>\n");
  delete system;
}

// T's system has the modules E and F; E's system has T as a module, with a
// handle that leads back to T's system (no build makes such handles: they
// stand for stale ones), and F has no handle of the system's name. E's
// section is written once, and nothing loops.
TEST_F(VORNSystemExportTest, ModuleSectionsFollowOnlySystemHandlesNotBeingWritten) {
  VORNEvent* t = Define("T", Or({Ref("E"), Ref("F")}));
  VORNEvent* e = Define("E", Or({Ref("c")}));
  VORNEvent* f = Define("F", Or({Ref("d")}));
  f->NewHandle("other", new VORNSystem(0, 0));

  auto* top = new VORNSystem(3, 1);
  top->SetName("h");
  top->SetVariable(0, "E");
  top->SetVariable(1, "F");
  top->SetVariable(2, "T");
  top->GetVariable(0)->SetEvent(e);
  top->GetVariable(1)->SetEvent(f);
  top->GetVariable(2)->SetEvent(t);
  Equation(top, 0, 2, 1, {0, 1});
  top->BuildListsOfOccurrences();
  t->NewHandle("h", top);

  auto* module = new VORNSystem(2, 1);
  module->SetName("h");
  module->SetVariable(0, "T");
  module->SetVariable(1, "E");
  module->GetVariable(0)->SetEvent(t);
  module->GetVariable(1)->SetEvent(e);
  Equation(module, 0, 1, 1, {0});
  module->BuildListsOfOccurrences();
  e->NewHandle("h", module);

  printer->PrintSystemAtVarloFormat(top, stream);
  EXPECT_EQ(Written(),
            "T := @(1,[E,F]);\n"
            "/* Module E */\n"
            "E := @(1,[T]);\n");
}

}  // namespace
